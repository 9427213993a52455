// The page's side of the game's seam and of the screens' shell: the frame
// on the canvas, the caption, the effects and the high scores, kept in
// localStorage as the Windows program keeps them in wallo.ini.
#include "canvas/shell.h"

#include "canvas/assets.h"
#include "canvas/glyphs.h"
#include "game/platform.h"
#include "profile/hiscores.h"
#include "texts/courses.h"
#include "web/page.h"

// The canvas's pixels: bytes red, green, blue, alpha. The page shows them
// straight from the module's memory, which never moves.
static uint8_t canvasPixels[CLIENT_HEIGHT][CLIENT_WIDTH][4];

extern "C" void PutCanvasArea(const uint8_t* rgba, int left, int top, int width, int height);

static void PresentArea(const Frame& frame, FrameArea area) {
  for (int y = area.top; y < area.bottom; ++y) {
    const uint32_t* in = &frame.pixels[y][area.left];
    uint8_t* out = canvasPixels[y][area.left];
    for (int x = area.left; x < area.right; ++x, out += 4) {
      uint32_t pixel = *in++;
      out[0] = static_cast<uint8_t>(pixel >> 16);
      out[1] = static_cast<uint8_t>(pixel >> 8);
      out[2] = static_cast<uint8_t>(pixel);
      out[3] = 0xFF;
    }
  }
  PutCanvasArea(&canvasPixels[0][0][0], area.left, area.top, area.right - area.left,
                area.bottom - area.top);
}

void PresentFrame(const Frame& frame, const FrameChanges& changes) {
  if (changes.whole) {
    PresentArea(frame, {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT});
    return;
  }
  for (int i = 0; i < changes.count; ++i) PresentArea(frame, changes.areas[i]);
}

void ShellSetTitle(const char* title) {
  char utf8[512];
  ShiftJisToUtf8(title, utf8, sizeof utf8);
  SetPageCaption(utf8);
}

void ShellSayWatching(const char* words) {
  char utf8[512];
  ShiftJisToUtf8(words, utf8, sizeof utf8);
  SetWatchingLine(utf8);
}

void HandOverEffects() {
  LoadEffectSound(EFFECT_THANKS, THANKS_FLAC, THANKS_FLAC_SIZE);
  LoadEffectSound(EFFECT_BOO, BOO_FLAC, BOO_FLAC_SIZE);
  LoadEffectSound(EFFECT_DEFLECT, DEFLECT_FLAC, DEFLECT_FLAC_SIZE);
  LoadEffectSound(EFFECT_GET, GET_FLAC, GET_FLAC_SIZE);
}

void PlayEffect(Effect effect) {
  PlayEffectWave(effect);
}

void ShellStopEffects() {
  StopEffectWave();
  StopTune();
}

static char storedText[HISCORE_TEXT_CAPACITY];
static char newText[HISCORE_TEXT_CAPACITY + 64];

uint32_t ShellReadHiScore(Course course) {
  long size = ReadStoredProfile(storedText, HISCORE_TEXT_CAPACITY);
  if (size < 0) return 0;
  size_t length = static_cast<size_t>(size) < HISCORE_TEXT_CAPACITY ? size : HISCORE_TEXT_CAPACITY;
  return ReadHiScoreText(storedText, length, HiScoreKeys[course]);
}

// A browser that refuses storage loses the score, quietly. The store is
// read again at the write, in the same step: another tab may have stored a
// higher score since this game began, and a high score only ever rises.
void ShellWriteHiScore(Course course, uint32_t hiScore) {
  long size = ReadStoredProfile(storedText, HISCORE_TEXT_CAPACITY);
  if (size < 0) size = 0;
  if (static_cast<size_t>(size) >= HISCORE_TEXT_CAPACITY) return;
  uint32_t stored = ReadHiScoreText(storedText, static_cast<size_t>(size), HiScoreKeys[course]);
  if (stored > 0 && stored >= hiScore) return;
  size_t newSize = WriteHiScoreText(storedText, static_cast<size_t>(size), HiScoreKeys[course],
                                    hiScore, newText, sizeof newText);
  if (newSize > 0) StoreProfile(newText, newSize);
}
