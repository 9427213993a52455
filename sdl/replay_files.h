// Replay files on the command line: fendra --verify.
#pragma once

// Reads each file and plays it again headless; one line each on stdout,
// "FILE: dialup, 1234 steps, score 560, ok" or "FILE: " and what is wrong.
// Returns 0 when every file reproduces, 1 when a whole file does not, 2
// when one cannot be read or is damaged: the worst of them.
int VerifyReplayFiles(char** files, int count);
