// A replay file: everything that decides a game (its course, the seed of
// its draws and the inputs of every accepted step), checkpoints of the
// game's state every 100 steps and a trailer with the outcome. All numbers
// little-endian, fixed widths, no padding (docs/replay-format.md):
//
//   0    4  magic "FNDR"
//   4    2  format version
//   6    2  rules version
//   8    1  course, 0 to 3
//   9    4  seed of the draws
//   13   4  high score when the game started (what the score line shows)
//   17   4  N, bytes of inputs
//   21   N  inputs, in runs
//   +0   4  C, checkpoints: one after every 100th step
//   +4  4C  checkpoints: the state's digest
//   +0   4  steps
//   +4   4  final score
//   +8   8  digest of every byte before it (FNV-1a, 64 bits)
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "game/model.h"

const uint8_t REPLAY_MAGIC[4] = {'F', 'N', 'D', 'R'};
const uint16_t REPLAY_FORMAT_VERSION = 1;

// One step's inputs: the arrows held and whether the window was in front.
const uint8_t INPUT_LEFT = 1, INPUT_UP = 2, INPUT_RIGHT = 4, INPUT_DOWN = 8;
const uint8_t INPUT_FOREGROUND = 16;
const uint8_t INPUT_BITS = 31;

// A run is one byte: the inputs in bits 0-4 and, in bits 5-7, the run's
// length less one; 7 there means a longer run, whose length less 8 follows
// as an unsigned LEB128 number. Neighbouring runs differ, and every length
// takes its shortest form, so a game has exactly one file.
const int RUN_SHIFT = 5;
const uint32_t SHORT_RUN_MAX = 7;

// Every 100th step leaves a checkpoint.
const uint32_t CHECKPOINT_STEPS = 100;

// No game outlasts its player: the rules end none by themselves, but a
// replay holds at most a day of play at 20 steps a second, and a file never
// more than that day's inputs can take (one byte a step at worst).
const uint32_t MAX_REPLAY_STEPS = 24 * 60 * 60 * 20;
const uint32_t REPLAY_HEADER_BYTES = 21;
const uint32_t REPLAY_FIXED_BYTES = REPLAY_HEADER_BYTES + 4 + 16;
const uint32_t MAX_REPLAY_CHECKPOINTS = MAX_REPLAY_STEPS / CHECKPOINT_STEPS;
const uint32_t MAX_REPLAY_BYTES =
    REPLAY_FIXED_BYTES + MAX_REPLAY_STEPS + 4 * MAX_REPLAY_CHECKPOINTS;

// The courses' keys in replay file names and the world table.
extern const char* const CourseKeys[COURSE_COUNT];

// A replay read from its bytes: views into them, nothing copied.
struct Replay {
  uint16_t formatVersion;
  uint16_t rulesVersion;
  Course course;
  uint32_t seed;
  uint32_t startHiScore;
  const uint8_t* inputs;
  uint32_t inputBytes;
  const uint8_t* checkpoints;  // checkpointCount little-endian digests
  uint32_t checkpointCount;
  uint32_t steps;
  uint32_t finalScore;
  uint64_t digest;
};

enum ReplayProblem {
  REPLAY_FINE,
  REPLAY_TOO_SHORT,
  REPLAY_TOO_LARGE,
  REPLAY_NOT_A_REPLAY,
  REPLAY_NEWER_FORMAT,
  REPLAY_NEWER_RULES,
  REPLAY_BAD_VERSION,
  REPLAY_BAD_LENGTHS,
  REPLAY_BAD_DIGEST,
  REPLAY_BAD_COURSE,
  REPLAY_TOO_MANY_STEPS,
  REPLAY_BAD_CHECKPOINTS,
  REPLAY_BAD_INPUTS,
  REPLAY_PROBLEM_COUNT
};

// Checks the whole file (its lengths and digest, then that its inputs
// make exactly its steps) before it hands out anything; reads no byte
// beyond `size`.
ReplayProblem ReadReplay(const uint8_t* bytes, size_t size, Replay* replay);
// What is wrong, in a few words ("its digest does not match"), in
// English: the world table's words, and the file format's.
const char* ReplayProblemText(ReplayProblem problem);
extern const char* const REPLAY_PROBLEM_WORDS[REPLAY_PROBLEM_COUNT];

// Writes the file's digest into its last 8 bytes, over every byte before.
void SealReplay(uint8_t* bytes, size_t size);

uint32_t CheckpointAt(const Replay& replay, uint32_t index);

// Walks a replay's inputs step by step.
struct InputCursor {
  const uint8_t* at;
  const uint8_t* end;
  uint8_t inputs;
  uint32_t left;  // steps still to come in the current run
};
InputCursor StartInputs(const Replay& replay);
// The next step's inputs; false past the last step.
bool NextInputs(InputCursor& cursor, uint8_t* inputs);

// Little-endian numbers in and out of byte buffers.
inline uint32_t ReadU32(const uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}
inline void WriteU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
