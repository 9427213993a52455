/*
 * Works in two steps: ReadPad reduces the buttons and the stick to six wanted keys, and ApplyPad
 * compares them with the held ones, so that a key kept down is not sent again.
 */
#include "canvas/pad.h"

#include "canvas/screens.h"

// The standard layout's buttons; past the stick's dead zone it leans.
const int PAD_BUTTON_A = 0, PAD_BUTTON_B = 1, PAD_BUTTON_START = 9;
const int PAD_BUTTON_UP = 12, PAD_BUTTON_DOWN = 13, PAD_BUTTON_LEFT = 14, PAD_BUTTON_RIGHT = 15;
const double STICK_DEAD_ZONE = 0.37;

void ReadPad(const bool* buttons, int buttonCount, const double* axes, int axisCount,
             bool wanted[PAD_KEY_COUNT]) {
  // A button the pad lacks counts as up, and a missing axis below as centred.
  auto button = [&](int index) { return index < buttonCount && buttons[index]; };
  double x = axisCount > 0 ? axes[0] : 0, y = axisCount > 1 ? axes[1] : 0;
  wanted[PAD_LEFT] = button(PAD_BUTTON_LEFT) || x < -STICK_DEAD_ZONE;
  wanted[PAD_RIGHT] = button(PAD_BUTTON_RIGHT) || x > STICK_DEAD_ZONE;
  wanted[PAD_UP] = button(PAD_BUTTON_UP) || y < -STICK_DEAD_ZONE;
  wanted[PAD_DOWN] = button(PAD_BUTTON_DOWN) || y > STICK_DEAD_ZONE;
  wanted[PAD_ENTER] = button(PAD_BUTTON_A) || button(PAD_BUTTON_START);
  wanted[PAD_ESCAPE] = button(PAD_BUTTON_B);
}

void ApplyPad(bool held[PAD_KEY_COUNT], const bool wanted[PAD_KEY_COUNT]) {
  // In the order of PadKey, whose values index it; the test below also needs the arrows to come
  // before PAD_ENTER.
  const UiKey keys[PAD_KEY_COUNT] = {UI_LEFT, UI_RIGHT, UI_UP, UI_DOWN, UI_ENTER, UI_ESCAPE};
  for (int key = 0; key < PAD_KEY_COUNT; ++key) {
    if (held[key] == wanted[key]) continue;
    held[key] = wanted[key];
    // Arrows are held; Enter and Escape act as they go down.
    if (key < PAD_ENTER || wanted[key]) ScreensKey(keys[key], 0, wanted[key]);
  }
}
