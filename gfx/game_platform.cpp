// What the rules reach of Windows, defined with the real calls: the whole
// Windows side of game/platform.h.
#include <stdlib.h>
#include <windows.h>

#include "game/platform.h"
#include "gfx/game_window.h"
#include "sound/effects.h"

bool KeyHeld(int key) {
  return GetAsyncKeyState(key) < 0;
}

uint32_t MillisecondClock() {
  return timeGetTime();
}

bool IsForeground(GameWindow window) {
  return GetForegroundWindow() == window;
}

void InvalidateArea(GameWindow window, int left, int top, int right, int bottom) {
  RECT area = {left, top, right, bottom};
  InvalidateRect(window, &area, TRUE);
}

void InvalidateWhole(GameWindow window) {
  InvalidateRect(window, NULL, TRUE);
}

void DestroyGameWindow(GameWindow window) {
  DestroyWindow(window);
}

void PlayEffect(Effect effect) {
  PlaySoundA(MAKEINTRESOURCEA(EFFECT_WAVES[effect]), appInstance, EFFECT_FLAGS);
}

int RandomDraw() {
  return rand();
}
