// The page's replays on the module's side: a replay from a file or a link
// read and watched on the playfield, and the game's own handed to the page
// (web/replays.js keeps them and offers them).
#include <emscripten.h>

#include "canvas/screens.h"
#include "canvas/shell.h"
#include "replay/base64url.h"
#include "replay/format.h"
#include "texts/verdicts.h"
#include "web/page.h"

// The replay watched: its bytes stay here while it plays (the screens read
// them in place), so the largest replay must fit, and its link's text.
static uint8_t watchedBytes[MAX_REPLAY_BYTES];
static char linkText[(MAX_REPLAY_BYTES + 2) / 3 * 4 + 1];

// What FendraWatchReplay answers besides the reader's ReplayProblem.
enum { WATCH_GAME_IN_PLAY = -1, WATCH_NOT_A_LINK = -2 };

extern "C" void KeepPageReplay(const uint8_t* bytes, size_t size, int course, uint32_t score);

void ShellKeepReplay(const uint8_t* bytes, size_t size, Course course, uint32_t score) {
  KeepPageReplay(bytes, size, course, score);
}

extern "C" {

// Where the page puts a replay's bytes, or its link's text, before it asks
// for it to be watched.
EMSCRIPTEN_KEEPALIVE uint8_t* FendraReplayBytes() {
  return watchedBytes;
}
EMSCRIPTEN_KEEPALIVE size_t FendraReplayCapacity() {
  return sizeof watchedBytes;
}
EMSCRIPTEN_KEEPALIVE char* FendraLinkText() {
  return linkText;
}
EMSCRIPTEN_KEEPALIVE size_t FendraLinkCapacity() {
  return sizeof linkText;
}

// A game the player is playing, rather than a replay, the course screen or
// the score box of a game that is over.
static bool GameInPlay() {
  return screens.screen == SCREEN_PLAY && !screens.watching && !screens.box.open;
}

// Watches the `size` bytes put in FendraReplayBytes; REPLAY_FINE (0) when
// it plays, else what is wrong. A game in play is never cut short by one;
// a game's score box is closed first, which ends the game as closing it
// always does (its high score written).
EMSCRIPTEN_KEEPALIVE int FendraWatchReplay(size_t size) {
  if (GameInPlay()) return WATCH_GAME_IN_PLAY;
  static Replay replay;
  if (size > sizeof watchedBytes) return REPLAY_TOO_LARGE;
  ReplayProblem problem = ReadReplay(watchedBytes, size, &replay);
  if (problem != REPLAY_FINE) return problem;
  if (screens.screen == SCREEN_PLAY && screens.box.open && !screens.watching) ScreensClose();
  ScreensWatch(replay);
  WakePage();
  return REPLAY_FINE;
}

// The same for the `length` characters of a link's text put in
// FendraLinkText: base64url without padding as the page writes it, or
// padded, or in the standard alphabet.
EMSCRIPTEN_KEEPALIVE int FendraWatchReplayLink(size_t length) {
  if (GameInPlay()) return WATCH_GAME_IN_PLAY;
  if (length >= sizeof linkText) return REPLAY_TOO_LARGE;
  long size = DecodeReplayLink(linkText, length, watchedBytes, sizeof watchedBytes);
  if (size < 0) return WATCH_NOT_A_LINK;
  return FendraWatchReplay(static_cast<size_t>(size));
}

// Reads the `size` bytes put in FendraLinkText as a replay, without
// watching it (the replay watched keeps its own bytes): REPLAY_FINE, its
// course and score then given by the two below, or what is wrong.
static Replay checked;
EMSCRIPTEN_KEEPALIVE int FendraCheckReplay(size_t size) {
  if (size > sizeof linkText) return REPLAY_TOO_LARGE;
  return ReadReplay(reinterpret_cast<const uint8_t*>(linkText), size, &checked);
}
EMSCRIPTEN_KEEPALIVE int FendraCheckedCourse() {
  return checked.course;
}
EMSCRIPTEN_KEEPALIVE uint32_t FendraCheckedScore() {
  return checked.finalScore;
}

// The steps of the replay watched so far, for the page's tests.
EMSCRIPTEN_KEEPALIVE uint32_t FendraWatchedSteps() {
  return screens.watchedSteps;
}

// The reader's own words for a problem, in `language` (0 Japanese, 1
// English), UTF-8.
EMSCRIPTEN_KEEPALIVE const char* FendraReplayProblemText(int problem, int language) {
  if (problem < 0 || problem >= REPLAY_PROBLEM_COUNT) problem = REPLAY_NOT_A_REPLAY;
  if (language < 0 || language >= LANGUAGE_COUNT) language = LANGUAGE_ENGLISH;
  return VERDICT_WORDS[language]->problems[problem];
}

}  // extern "C"
