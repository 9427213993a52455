// The high scores in the data folder's wallo.ini, in the Windows program's
// format, read afresh each time and rewritten one key at a time.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "canvas/shell.h"
#include "profile/hiscores.h"
#include "sdl/files.h"
#include "texts/courses.h"
#include "texts/terminal.h"

static char fileText[HISCORE_TEXT_CAPACITY];
static char newText[HISCORE_TEXT_CAPACITY + 64];

// The Wine package of earlier versions kept the scores in the game's
// folder under the data folder; the first start without a file of its own
// takes them over (the old file stays).
static void AdoptWineScores(const char* path) {
  char old[PATH_SIZE];
  if (access(path, F_OK) == 0 || errno != ENOENT) return;
  if (!DataFilePath("game/wallo.ini", old)) return;
  const char* why;
  long size = ReadWholeFile(old, fileText, HISCORE_TEXT_CAPACITY, &why);
  if (size > 0 && static_cast<size_t>(size) < HISCORE_TEXT_CAPACITY) {
    ReplaceFile(path, fileText, static_cast<size_t>(size), &why);
  }
}

// The file's path, or false with the reason in `reason` (the folder that
// cannot be made, a path too long).
static bool ProfilePath(char (&path)[PATH_SIZE], char (&reason)[REASON_SIZE]) {
  if (!DataFileToWrite("wallo.ini", path, reason)) return false;
  AdoptWineScores(path);
  return true;
}

// A file that cannot be read is said once, until it can be again.
static bool saidNotRead;

uint32_t ShellReadHiScore(Course course) {
  char path[PATH_SIZE];
  char reason[REASON_SIZE];
  if (!ProfilePath(path, reason)) return 0;
  const char* why;
  long size = ReadWholeFile(path, fileText, HISCORE_TEXT_CAPACITY, &why);
  bool failed = size < 0 && errno != ENOENT;
  if (failed && !saidNotRead) fprintf(stderr, Said().scoresNotRead, path, why);
  saidNotRead = failed;
  if (size < 0) return 0;
  return ReadHiScoreText(fileText, static_cast<size_t>(size), HiScoreKeys[course]);
}

// The file is read again at every write and keeps the larger score: a
// second copy of the game, ended later with an older high score, never
// lowers the first one's. A write that would change nothing leaves the
// file alone. A score that cannot be saved is lost, and said so in one
// line: which file, why, and that the old scores are as they were.
void ShellWriteHiScore(Course course, uint32_t hiScore) {
  char path[PATH_SIZE];
  char reason[REASON_SIZE];
  const char* why = nullptr;
  if (!ProfilePath(path, reason)) why = reason;
  long size = 0;
  if (!why) {
    size = ReadWholeFile(path, fileText, HISCORE_TEXT_CAPACITY, &why);
    if (size < 0 && errno == ENOENT) size = 0, why = nullptr;  // the first score
  }
  if (!why && static_cast<size_t>(size) == HISCORE_TEXT_CAPACITY) why = Said().tooLarge;
  size_t newSize = 0;
  if (!why) {
    const char* key = HiScoreKeys[course];
    size_t known = static_cast<size_t>(size);
    uint32_t stored = ReadHiScoreText(fileText, known, key);
    if (HasHiScoreText(fileText, known, key) && stored >= hiScore) return;
    newSize = WriteHiScoreText(fileText, known, key, hiScore, newText, sizeof newText);
    if (newSize == 0) why = Said().tooLarge;
  }
  if (!why) ReplaceFile(path, newText, newSize, &why);
  if (why) fprintf(stderr, Said().scoreNotSaved, hiScore, path[0] ? path : "wallo.ini", why);
}
