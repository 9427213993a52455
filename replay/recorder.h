// Records a game as it is played: the inputs of every accepted step, a
// checkpoint every 100 steps, and at the end the replay file. Everything
// lives in fixed buffers made for the longest replay; a step only writes a
// byte or two into them and allocates nothing.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "game/model.h"

// From the game's start: its course, the seed of its draws and the high
// score the score line shows.
void StartRecording(Course course, uint32_t seed, uint32_t startHiScore);
// After each accepted step, with the inputs the rules read in it.
void RecordStep(uint8_t inputs);
// Whether this game is recorded whole: false before StartRecording and
// once a game has outlasted what a replay holds.
bool RecordingWhole();
uint32_t RecordedSteps();

// The replay of the game so far, made into a buffer of the recorder's own;
// null when the game was not recorded whole.
const uint8_t* FinishRecording(size_t* size);
