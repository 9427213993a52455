// The high scores in the data folder's wallo.ini, in the Windows program's
// format, read afresh each time and rewritten one key at a time.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "app/courses.h"
#include "canvas/shell.h"
#include "profile/profile.h"
#include "sdl/files.h"

// The most of a file the program reads or rewrites; a larger one is read
// as far as this goes and never rewritten, so nothing of it is lost.
const size_t PROFILE_CAPACITY = 1 << 20;
static char fileText[PROFILE_CAPACITY];
static char newText[PROFILE_CAPACITY + 64];

// The Wine package of earlier versions kept the scores in the game's
// folder under the data folder; the first start without a file of its own
// takes them over (the old file stays).
static void AdoptWineScores(const char* path) {
  char old[PATH_SIZE];
  if (access(path, F_OK) == 0 || errno != ENOENT) return;
  DataFilePath("game/wallo.ini", old);
  long size = ReadWholeFile(old, fileText, PROFILE_CAPACITY);
  if (size > 0 && static_cast<size_t>(size) < PROFILE_CAPACITY) {
    ReplaceFile(path, fileText, static_cast<size_t>(size));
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
  long size = ReadWholeFile(path, fileText, PROFILE_CAPACITY);
  if (size < 0) return 0;
  return ProfileReadInt(fileText, static_cast<size_t>(size), "HISCORE", HiScoreKeys[course], 0);
}

void ShellWriteHiScore(Course course, uint32_t hiScore) {
  char path[PATH_SIZE];
  const char* why = nullptr;
  if (!ProfilePath(path)) why = strerror(errno);
  long size = why ? -1 : ReadWholeFile(path, fileText, PROFILE_CAPACITY);
  if (!why && size < 0 && errno != ENOENT) why = strerror(errno);
  if (size < 0) size = 0;
  if (!why && static_cast<size_t>(size) == PROFILE_CAPACITY) why = "the file is too large";
  char value[16];
  snprintf(value, sizeof value, "%u", hiScore);
  size_t newSize = why ? 0
                       : ProfileWriteString(fileText, static_cast<size_t>(size), "HISCORE",
                                            HiScoreKeys[course], value, newText, sizeof newText);
  if (!why && newSize == 0) why = "the file is too large";
  if (!why && !ReplaceFile(path, newText, newSize)) why = strerror(errno);
  if (why) fprintf(stderr, "fendra: the high score was not saved in %s: %s\n", path, why);
}
