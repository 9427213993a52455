// Plays a replay again, headless and as fast as the machine allows, and
// says whether it comes out as it was recorded: every checkpoint, the end
// of the game and the final score.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "replay/format.h"

enum Reproduction {
  REPRODUCES,
  DIFFERS_AT_CHECKPOINT,  // `step`: the checkpoint's; the digests differ
  ENDS_EARLY,             // the game window went at `step`, before the last
  DIFFERS_IN_SCORE,       // the stored and the replayed final score differ
};

struct ReplayVerdict {
  ReplayProblem problem;  // REPLAY_FINE: the file is whole; then the rest
  Replay replay;
  Reproduction reproduction;
  uint32_t step;
  uint32_t stored, replayed;  // the digests or the scores that differ
};

// Reads the file whole, then replays it. The game record and the drive are
// the process's own: nothing else may play meanwhile.
ReplayVerdict VerifyReplay(const uint8_t* bytes, size_t size);

// How the verdict weighs in an exit status: 0 it reproduces, 1 a whole
// file does not, 2 the file is damaged or no replay.
int VerdictStatus(const ReplayVerdict& verdict);

// A verdict's words in one language, UTF-8.
struct VerdictWords {
  const char* const* courses;       // COURSE_COUNT names
  const char* const* problems;      // REPLAY_PROBLEM_COUNT, by ReplayProblem
  const char* reproduces;           // %s the course, %u steps, %u the score
  const char* differsAtCheckpoint;  // %u checkpoint, %u step, %08x stored, %08x replayed
  const char* endsEarly;            // %u the step it ends at, %u the last step
  const char* differsInScore;       // %u stored, %u replayed
};
// English, with the courses' keys: the world table's words.
extern const VerdictWords ENGLISH_VERDICT_WORDS;

// The verdict in one line (no line break): "dialup, 1234 steps, score 560,
// ok", where it first differs, or what is wrong with the file; in
// `words`, English by default.
void DescribeVerdict(const ReplayVerdict& verdict, const VerdictWords& words, char* line,
                     size_t capacity);
void DescribeVerdict(const ReplayVerdict& verdict, char* line, size_t capacity);
