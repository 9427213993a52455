// A recording stand-in for a front end under the screens: the shell's
// hooks and the two parts of the game's seam a front end defines (the
// clock and the effects).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "game/model.h"
#include "game/platform.h"

struct FakeShell {
  std::string title;
  uint32_t stored[COURSE_COUNT];  // what the high-score file holds
  int reads, writes;
  uint32_t now;  // MillisecondClock()
  int musicStarts, musicStops, effectStops;
  std::vector<Effect> effects;
  std::vector<uint8_t> replay;  // the last one kept
  Course replayCourse;
  uint32_t replayScore;
  int replaysKept;
  std::string watchingWords;  // what the shell was last told of a replay watched
};
extern FakeShell shell;

void ResetShell();
