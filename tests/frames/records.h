// Game records whose frames the native painter must draw exactly as the
// Windows painter does: each is painted by both and compared pixel for
// pixel. Plain data, built the same by the native and the Windows build.
#pragma once

#include "game/model.h"

const int FRAME_RECORD_COUNT = 18;

// Fills `state` with record `index` and returns its name.
const char* MakeFrameRecord(int index, GameState& state);

// A fan of dotted lines, one in each 50 x 50 cell, from the cell's centre
// by every pair of the steps below: all eight octants, their borders, and
// slopes of one half and two whose error term meets zero on the way.
const int LINE_STEP_COUNT = 9;
const int LINE_STEPS[LINE_STEP_COUNT] = {-22, -11, -6, -3, 0, 3, 6, 11, 22};
const int LINE_FAN_COUNT = LINE_STEP_COUNT * LINE_STEP_COUNT;
const unsigned LINE_FAN_COLOUR = 0x00CCCCCC;

struct FanLine {
  int x0, y0, x1, y1;
};
// Line `index` of the fan: from its cell's centre by one pair of steps.
FanLine LineOfFan(int index);
