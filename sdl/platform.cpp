// The SDL side of the game's seam and of the screens' shell: the clock,
// the effects, the title and the music. The rest of the seam (keys, focus,
// repaints, the end of the game) lives with the screens.
#include "game/platform.h"

#include <SDL.h>

#include "canvas/glyphs.h"
#include "canvas/shell.h"
#include "sdl/audio.h"
#include "sdl/files.h"
#include "sdl/replay_store.h"
#include "sdl/share.h"
#include "sdl/window.h"

uint32_t MillisecondClock() {
  return SDL_GetTicks();
}

void PlayEffect(Effect effect) {
  StartEffect(effect);
}

void ShellSetTitle(const char* title) {
  char utf8[512];
  ShiftJisToUtf8(title, utf8, sizeof utf8);
  SetWindowTitle(utf8);
}

// The caption says it all: a window has nowhere else to say it.
void ShellSayWatching(const char*) {}

void ShellStartMusic() {
  char tune[PATH_SIZE];
  TunePath(tune);
  StartSound(tune);
}

void ShellStopMusic() {
  StopTune();
}

void ShellKeepReplay(const uint8_t* bytes, size_t size, Course course, uint32_t score) {
  KeepReplay(bytes, size, course, score, time(nullptr));
  ShareIfDaily(bytes, size, score);
}

void ShellStopEffects() {
  StopEffect();
  StopSound();
}
