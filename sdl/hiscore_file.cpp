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
  DataFilePath("game/wallo.ini", old);
  long size = ReadWholeFile(old, fileText, HISCORE_TEXT_CAPACITY);
  if (size > 0 && static_cast<size_t>(size) < HISCORE_TEXT_CAPACITY) {
    const char* why;
    ReplaceFile(path, fileText, static_cast<size_t>(size), &why);
  }
}

static bool ProfilePath(char (&path)[PATH_SIZE]) {
  bool made = DataFilePath("wallo.ini", path);
  if (made) AdoptWineScores(path);
  return made;
}

uint32_t ShellReadHiScore(Course course) {
  char path[PATH_SIZE];
  ProfilePath(path);
  long size = ReadWholeFile(path, fileText, HISCORE_TEXT_CAPACITY);
  if (size < 0) return 0;
  return ReadHiScoreText(fileText, static_cast<size_t>(size), HiScoreKeys[course]);
}

// A score that cannot be saved is lost, and said so in one line: which
// file, why, and that the old scores are as they were.
void ShellWriteHiScore(Course course, uint32_t hiScore) {
  char path[PATH_SIZE];
  char reason[PATH_SIZE + 64];
  const char* why = nullptr;
  if (!ProfilePath(path)) {
    int error = errno;
    char folder[PATH_SIZE];
    FolderOf(path, folder);
    if (error == ENOTDIR) {
      snprintf(reason, sizeof reason, Said().notFolder, folder);
    } else {
      snprintf(reason, sizeof reason, Said().folderNotMade, folder, strerror(error));
    }
    why = reason;
  }
  long size = why ? -1 : ReadWholeFile(path, fileText, HISCORE_TEXT_CAPACITY);
  if (!why && size < 0 && errno != ENOENT) why = strerror(errno);
  if (size < 0) size = 0;
  if (!why && static_cast<size_t>(size) == HISCORE_TEXT_CAPACITY) why = Said().tooLarge;
  size_t newSize = why ? 0
                       : WriteHiScoreText(fileText, static_cast<size_t>(size), HiScoreKeys[course],
                                          hiScore, newText, sizeof newText);
  if (!why && newSize == 0) why = Said().tooLarge;
  if (!why) ReplaceFile(path, newText, newSize, &why);
  if (why) {
    fprintf(stderr, Said().scoreNotSaved, hiScore, path, why);
  }
}
