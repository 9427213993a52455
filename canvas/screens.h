// The program as the player meets it, the same in every front end: the
// course screen (with its high-score box), one game on the playfield, the
// score box when the game was over, then the end. The front end feeds in
// keys, clicks, the focus, the 50 ms timer and the close button, and shows
// `presented` whenever a paint changed it. The rules play through the
// portable seam (replay/drive.h), which records every game.
#pragma once

#include "canvas/course_screen.h"
#include "canvas/damage.h"
#include "canvas/info_box.h"
#include "canvas/playfield.h"
#include "game/platform.h"
#include "replay/format.h"
#include "texts/texts.h"

enum ScreenId {
  SCREEN_COURSE,
  SCREEN_PLAY,
  SCREEN_END,  // the program ends
};

struct Screens {
  ScreenId screen;
  CourseScreen course;
  InfoBox box;
  bool focused;  // the window has the input focus
  bool held[4];  // the arrow keys, left, up, right, down
  bool changed;  // the presented frame needs painting again
  // The game's high score as last written, when the page saved it before
  // the game was over: the game's end writes only what rose since.
  bool saved;
  uint32_t savedHiScore;
  bool replayKept;  // the game's replay went to the front end
  // The game is today's game of `day` (replay/daily.h), not one of the
  // course screen's.
  bool daily;
  int32_t day;
  // A replay watched on the playfield instead of a game: its steps, where
  // it stands, whether it is paused or at its end (its last step played,
  // or its game over), and whether and where it parted from its file.
  bool watching;
  Replay watched;
  InputCursor watchedInputs;
  uint32_t watchedSteps;
  bool watchPaused;
  bool watchEnded;
  bool watchParted;
  uint32_t partedStep;
  // The box open says the replay parted (the score box may wait behind it).
  bool partedBoxOpen;
  bool scoreBoxWaiting;
  PlayfieldPictures pictures;
  Damage damage;
  Frame field;      // the game window's client area
  Frame scratch;    // where a repaint draws the whole playfield
  Frame presented;  // what the window shows: a screen and any box over it
  // What the last paint changed in `presented`, for a front end that sends
  // only that to the screen.
  FrameChanges presentedChanges;
};
extern Screens screens;

// The window that the game's seam names for the playfield.
extern const GameWindow PLAYFIELD_WINDOW;

// Opens the course screen.
void StartScreens();
// Plays a replay on the playfield at the game's own pace, its caption
// saying so: Space pauses (Space or Enter goes on), the right arrow held
// runs 8 steps a tick, Escape leaves, and Enter too at its end. Paused or
// at its end, the caption says so and names those keys. Every checkpoint
// is compared as it comes, and the final score at the end: where the game
// parts from the file, a box says so at once and the caption no longer
// gives the file's score. Its bytes stay where they are while it plays.
// It writes no high score, and is no game to keep.
void ScreensWatch(const Replay& replay);
// Starts the day's game at once (READY, then play): the day's course and
// seed, the day in the caption. It counts as a game of its course.
void ScreensPlayDaily(int32_t day);
void ScreensKey(UiKey key, char letter, bool down);
void ScreensMouse(int x, int y, bool down);
void ScreensFocus(bool focused);
void ScreensTimer(uintptr_t timerId);
// The window's close button: leaves the course screen, ends a game as
// closing the Windows program's game window does, or closes a box.
void ScreensClose();
// The program is told to end (a signal, the session's logout): it ends at
// once, saving what closing the game window would save, and waits for no
// box.
void ScreensEnd();
// The page may go at any moment (a closed tab, a reload, a phone putting
// it away): the high score the game has reached is written now, as the
// Windows program writes it when its window is destroyed. The game goes on
// if the page comes back; its end writes again only a score that rose.
void ScreensSave();
// Another copy of the game (another tab) stored a high score: where one is
// shown (the playfield, an open box) it shows the higher of the two.
void ScreensHiScoresChanged();
// Every arrow let go, as when the keys' releases can no longer arrive (the
// window lost the focus).
void ScreensLetGo();
// Shows every text in `language` from now on, the caption and an open box
// at once; the game itself goes on as it was.
void ScreensSetLanguage(Language language);
// Brings `presented` up to date; true when it changed, with the areas
// that did in `presentedChanges`.
bool ScreensPaint();
// Whether the game clock runs (the front end then sends timer events).
bool ScreensPlaying();
// Whether a timer event now could change anything: a game whose window has
// the focus, or a replay running (not paused, not at its end). Otherwise a
// front end may let its clock sleep until the next event.
bool ScreensClockMatters();
