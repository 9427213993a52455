#include "sdl/replay_files.h"

#include <stdio.h>

#include "replay/verify.h"
#include "sdl/files.h"

// One byte more than the largest replay, to tell a larger file.
static char fileBytes[MAX_REPLAY_BYTES + 1];

bool LoadReplayFile(const char* path, Replay* replay) {
  const char* why = nullptr;
  long size = ReadWholeFile(path, fileBytes, sizeof fileBytes, &why);
  if (size < 0) {
    fprintf(stderr, "%s: cannot be read: %s\n", path, why);
    return false;
  }
  ReplayProblem problem =
      ReadReplay(reinterpret_cast<const uint8_t*>(fileBytes), static_cast<size_t>(size), replay);
  if (problem == REPLAY_FINE) return true;
  fprintf(stderr, "%s: %s\n", path, ReplayProblemText(problem));
  return false;
}

int VerifyReplayFiles(char** files, int count) {
  int worst = 0;
  for (int i = 0; i < count; ++i) {
    const char* why = nullptr;
    long size = ReadWholeFile(files[i], fileBytes, sizeof fileBytes, &why);
    int status;
    if (size < 0) {
      printf("%s: cannot be read: %s\n", files[i], why);
      status = 2;
    } else {
      ReplayVerdict verdict =
          VerifyReplay(reinterpret_cast<const uint8_t*>(fileBytes), static_cast<size_t>(size));
      char line[200];
      DescribeVerdict(verdict, line, sizeof line);
      printf("%s: %s\n", files[i], line);
      status = VerdictStatus(verdict);
    }
    if (status > worst) worst = status;
  }
  if (fflush(stdout) != 0 || ferror(stdout)) return 2;
  return worst;
}
