// A replay verified for the table: read whole, played again with this
// build's rules, within a step budget. The rules' game record is one a
// process, so verifications take turns.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

enum Judgement {
  JUDGED_GOOD,       // reproduces: `score` and `steps` are the game's own
  JUDGED_NO_REPLAY,  // 400: not a replay, or a damaged one
  JUDGED_TOO_LARGE,  // 413
  JUDGED_ELSEWHERE,  // 422: made with other rules, or does not reproduce
};

struct Verified {
  Judgement judgement;
  std::string reason;  // the reader's or the verifier's own words
  int course;
  uint32_t score;
  uint32_t steps;
  int rulesVersion;
  std::string digest;  // the file's, as 16 hex digits
  std::string game;    // GameKey's
  uint32_t seed;       // of the game's draws
};

Verified VerifyForTable(const uint8_t* bytes, size_t size);

// What makes a game that game: its rules version, course, seed and inputs
// (SHA-256, 64 hex digits), and nothing else a file holds, so that two
// files of one game (another high score written in, the digest sealed
// again) are one entry. Empty for bytes that are no replay.
std::string GameKey(const uint8_t* bytes, size_t size);
