/*
 * Answers the game's platform calls from the one global `fake`: tests script its inputs before a
 * step and read its recordings afterwards, which pile up until cleared or replaced.
 */
#include "tests/native/fake_platform.h"

FakeSystem fake;

bool KeyHeld(int key) {
  return fake.held.count(key) != 0;
}
uint32_t MillisecondClock() {
  return fake.now;
}
bool IsForeground(GameWindow window) {
  return fake.foreground && window == FAKE_WINDOW;
}
void InvalidateArea(GameWindow, int left, int top, int right, int bottom) {
  fake.areas.push_back({left, top, right, bottom});
}
void InvalidateWhole(GameWindow) {
  ++fake.wholeRepaints;
}
void DestroyGameWindow(GameWindow) {
  ++fake.destroys;
}
void PlayEffect(Effect effect) {
  fake.effects.push_back(effect);
}
int RandomDraw() {
  // Counted before the queue is checked, so drawsTaken includes draws no test scripted.
  ++fake.drawsTaken;
  if (fake.draws.empty()) return 0;
  int value = fake.draws.front();
  fake.draws.pop_front();
  return value;
}
