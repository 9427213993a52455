// Replay files on the command line: fendra --verify.
#pragma once

#include "replay/format.h"

// Reads each file and plays it again headless; one line each on stdout,
// "FILE: dialup, 1234 steps, score 560, ok" or "FILE: " and what is wrong.
// Returns 0 when every file reproduces, 1 when a whole file does not, 2
// when one cannot be read or is damaged: the worst of them.
int VerifyReplayFiles(char** files, int count);

// Reads a replay to watch (fendra --replay), whole; its bytes stay in a
// buffer of this file's until the next file is read. False, said on stderr
// as --verify says it, when it cannot be read or is damaged.
bool LoadReplayFile(const char* path, Replay* replay);
