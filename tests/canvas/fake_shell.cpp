/*
 * Calls leave counts, last arguments or a list of effects in the one global `shell`, and the clock
 * and high scores are answered from it.
 */
#include "tests/canvas/fake_shell.h"

#include "canvas/shell.h"
#include "game/platform.h"

FakeShell shell;

void ResetShell() {
  // The empty parentheses zero the counters, scores and clock too, which have no initialisers of
  // their own.
  shell = FakeShell();
}

void ShellSetTitle(const char* title) {
  shell.title = title;
}

uint32_t ShellReadHiScore(Course course) {
  ++shell.reads;
  return shell.stored[course];
}

void ShellWriteHiScore(Course course, uint32_t hiScore) {
  ++shell.writes;
  // Stored even when lower than before.
  shell.stored[course] = hiScore;
}

void ShellStartMusic() {
  ++shell.musicStarts;
}

void ShellStopMusic() {
  ++shell.musicStops;
}

void ShellStopEffects() {
  ++shell.effectStops;
}

void ShellKeepReplay(const uint8_t* bytes, size_t size, Course course, uint32_t score) {
  // Copied, so the caller's buffer may go afterwards.
  shell.replay.assign(bytes, bytes + size);
  shell.replayCourse = course;
  shell.replayScore = score;
  ++shell.replaysKept;
}

void ShellSayWatching(const char* words) {
  shell.watchingWords = words;
}

uint32_t MillisecondClock() {
  // Stands still until a test moves it.
  return shell.now;
}

void PlayEffect(Effect effect) {
  shell.effects.push_back(effect);
}
