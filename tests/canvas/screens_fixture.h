// The screens on a fresh course screen over the recording shell, with the
// window in front, as each test of the screens begins.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include "canvas/screens.h"
#include "tests/canvas/fake_shell.h"

const uintptr_t TIMER = 5115;

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShell();
    memset(&game, 0, sizeof game);
    SetLanguage(LANGUAGE_JAPANESE);
    StartScreens();
    ScreensFocus(true);
  }
  // One timer message 50 ms after the last.
  static void Tick() {
    shell.now += 50;
    ScreensTimer(TIMER);
  }
  static void Key(UiKey key, char letter = 0) { ScreensKey(key, letter, true); }
  static void Click(int x, int y) {
    ScreensMouse(x, y, true);
    ScreensMouse(x, y, false);
  }
};
