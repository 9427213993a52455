// The portable programs' side of the rules' seam: the rules read the
// arrows and the foreground from one byte of inputs, and draw from the
// Windows runtime's rand() sequence from a seed. A game is thus decided by
// its seed and each step's inputs, which is what a replay keeps; the
// screens play through here, and so do the replay's player and verifier.
#pragma once

#include <stdint.h>

#include "game/model.h"
#include "game/platform.h"

struct GameDrive {
  uint8_t inputs;  // INPUT_ bits (replay/format.h), read by the next step
  // What the rules' repaints and the end of the game window do here; null
  // does nothing.
  void (*invalidateArea)(int left, int top, int right, int bottom);
  void (*invalidateWhole)();
  void (*destroyWindow)();
};
extern GameDrive drive;

// The draws of the C runtime's rand() of the Windows program, so that the
// same seed gives the same game on every platform.
void SeedRandom(uint32_t seed);
// Where the draws stand, for a player that looks ahead on a copy of the
// game and then puts them back with SeedRandom.
uint32_t RandomState();

// A new game on `course`, as the Windows program opens its game window:
// from a record that is all zero but for the course and the high score the
// score line shows, its draws seeded with `seed`.
void StartGameRecord(Course course, uint32_t hiScore, uint32_t seed);

// One message of the game's timer, with the inputs in `drive`; true when
// the rules took it as a step. A step is recorded (replay/recorder.h), and
// the end of the game window runs only once the step is recorded.
bool DriveTick(GameWindow window, uintptr_t timerId);
// One recorded step, with its inputs in `drive`, as the rules took it:
// without the timer's gates, and nothing when the window was behind others.
// The end of the game window runs after it.
void DriveRecordedStep(GameWindow window);
