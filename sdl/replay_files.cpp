/*
 * Both entry points read a file whole into one static buffer and pass its bytes on: one parses a
 * replay to watch, the other checks each file in turn and folds the results into one exit status.
 */
#include "sdl/replay_files.h"

#include <stdio.h>

#include "replay/verify.h"
#include "sdl/files.h"
#include "texts/terminal.h"
#include "texts/verdicts.h"

// One byte more than the largest replay, to tell a larger file.
static char fileBytes[MAX_REPLAY_BYTES + 1];

// The verdicts in the language of the other messages.
static const VerdictWords& Words() {
  return *VERDICT_WORDS[SaidLanguage()];
}

bool LoadReplayFile(const char* path, Replay* replay) {
  const char* why = nullptr;
  long size = ReadWholeFile(path, fileBytes, sizeof fileBytes, &why);
  if (size < 0) {
    fprintf(stderr, Said().fileUnread, path, why);
    return false;
  }
  ReplayProblem problem =
      ReadReplay(reinterpret_cast<const uint8_t*>(fileBytes), static_cast<size_t>(size), replay);
  if (problem == REPLAY_FINE) return true;
  fprintf(stderr, "%s: %s\n", path, Words().problems[problem]);
  return false;
}

int VerifyReplayFiles(char** files, int count) {
  int worst = 0;
  for (int i = 0; i < count; ++i) {
    const char* why = nullptr;
    long size = ReadWholeFile(files[i], fileBytes, sizeof fileBytes, &why);
    int status;
    // An unreadable file gets its line on stdout among the verdicts, and the loop goes on.
    if (size < 0) {
      printf(Said().fileUnread, files[i], why);
      status = 2;
    } else {
      ReplayVerdict verdict =
          VerifyReplay(reinterpret_cast<const uint8_t*>(fileBytes), static_cast<size_t>(size));
      char line[400];
      DescribeVerdict(verdict, Words(), line, sizeof line);
      printf("%s: %s\n", files[i], line);
      status = VerdictStatus(verdict);
    }
    // Order does not matter: files giving 0, 2 and 1 return 2.
    if (status > worst) worst = status;
  }
  // Buffered output may fail only when flushed, so lost verdicts give 2 even if every file passed.
  if (fflush(stdout) != 0 || ferror(stdout)) return 2;
  return worst;
}
