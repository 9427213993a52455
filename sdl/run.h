// The whole program behind main(), so that a test can run it in-process.
#pragma once

// Returns the exit code: 0 after a game or leaving, 1 without a display,
// 2 for an unknown option.
int RunFendra(int argc, char** argv);
