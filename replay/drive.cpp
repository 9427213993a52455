/*
 * Answers the rules' calls for keys, foreground, draws and repaints from `drive` and one random
 * state, with no real window behind them. StartGameRecord comes first, then each step sets
 * `drive.inputs` and goes through DriveTick or DriveRecordedStep.
 */
#include "replay/drive.h"

#include "game/tick.h"
#include "replay/format.h"
#include "replay/recorder.h"

GameDrive drive;

static uint32_t randomState;
static bool windowToGo;  // the rules ended the game window in this step

void SeedRandom(uint32_t seed) {
  randomState = seed;
}

uint32_t RandomState() {
  return randomState;
}

int RandomDraw() {
  // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. From state 1 the next is
  // 2745024, whose bits 16 to 30 give 41.
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 0x7FFF);
}

bool KeyHeld(int key) {
  int bit = key - KEY_LEFT;  // left, up, right, down: INPUT_LEFT to INPUT_DOWN
  return bit >= 0 && bit < 4 && (drive.inputs & (1 << bit));
}

bool IsForeground(GameWindow) {
  return drive.inputs & INPUT_FOREGROUND;
}

void InvalidateArea(GameWindow, int left, int top, int right, int bottom) {
  if (drive.invalidateArea) drive.invalidateArea(left, top, right, bottom);
}

void InvalidateWhole(GameWindow) {
  if (drive.invalidateWhole) drive.invalidateWhole();
}

void DestroyGameWindow(GameWindow) {
  // Only noted here, so that the callback cannot run in the middle of a step.
  windowToGo = true;
}

void StartGameRecord(Course course, uint32_t hiScore, uint32_t seed) {
  game = GameState();
  game.course = course;
  game.hiScore = hiScore;
  SetStartingValues(game);
  SeedRandom(seed);
}

void DriveRecordedStep(GameWindow window) {
  windowToGo = false;
  // A step in the background still counts as one, though it moves nothing and takes no draw.
  if (drive.inputs & INPUT_FOREGROUND) GameStep(window);
  if (windowToGo && drive.destroyWindow) drive.destroyWindow();
}

bool DriveTick(GameWindow window, uintptr_t timerId) {
  uint32_t last = game.lastTickTime;
  windowToGo = false;
  GameTick(window, timerId);
  // A step takes a time at least 45 ms after the last one's.
  bool stepped = game.lastTickTime != last;
  if (stepped) RecordStep(drive.inputs);
  if (windowToGo && drive.destroyWindow) drive.destroyWindow();
  return stepped;
}
