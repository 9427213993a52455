#include "canvas/screens.h"

#include <stdio.h>
#include <string.h>

#include "canvas/course_template.h"
#include "canvas/draw.h"
#include "canvas/shell.h"
#include "game/platform.h"
#include "replay/daily.h"
#include "replay/digest.h"
#include "replay/drive.h"
#include "replay/format.h"
#include "replay/recorder.h"
#include "texts/texts.h"

Screens screens;
const GameWindow PLAYFIELD_WINDOW = reinterpret_cast<GameWindow>(&screens);

// The rules' repaints mark the playfield's damage.
static void InvalidatePlayfieldArea(int left, int top, int right, int bottom) {
  MarkArea(screens.damage, {left, top, right, bottom});
}

static void InvalidatePlayfield() {
  MarkWhole(screens.damage);
}

// The score box at the end of a game, in the language shown.
static void ShowScore() {
  char report[BOX_TEXT_SIZE];
  snprintf(report, sizeof report, Texts().scoreReportFormat, game.score, game.hiScore);
  OpenInfoBox(screens.box, Texts().scoreBoxTitle, report);
}

// Whether the game's high score is yet to be written: never saved during
// the game, or risen since.
static bool HiScoreUnsaved() {
  return !screens.saved || game.hiScore > screens.savedHiScore;
}

// The game's replay is whole once its window has gone (no step comes
// after), so it is kept then: before the score box, which then offers it.
static void KeepReplay() {
  if (screens.watching || screens.replayKept) return;
  screens.replayKept = true;
  size_t size = 0;
  const uint8_t* replay = FinishRecording(&size);
  if (replay) ShellKeepReplay(replay, size, game.course, game.score);
}

static void Finish() {
  if (!screens.watching) {
    if (HiScoreUnsaved()) ShellWriteHiScore(game.course, game.hiScore);
    KeepReplay();
  } else {
    ShellSayWatching("");
  }
  ShellStopEffects();
  screens.screen = SCREEN_END;
  screens.watching = false;
}

// The game window goes: the clock and the music stop, and a game that was
// over shows its score box; the score is saved once the box has closed.
static void GameWindowGone() {
  ShellStopMusic();
  if (game.hiScore < game.score) game.hiScore = game.score;
  if (game.phase != PHASE_GAMEOVER) {
    Finish();
    return;
  }
  KeepReplay();
  if (screens.watching) screens.watchEnded = true;
  ShowScore();
  screens.changed = true;
}

static void ShowHiScores() {
  char report[BOX_TEXT_SIZE];
  snprintf(report, sizeof report, Texts().hiScoreReportFormat, ShellReadHiScore(COURSE_DIALUP),
           ShellReadHiScore(COURSE_ISDN), ShellReadHiScore(COURSE_ADSL),
           ShellReadHiScore(COURSE_FTTH));
  OpenInfoBox(screens.box, Texts().hiScoreBoxTitle, report);
}

// Where a replay parted from its file, in the language shown.
static void PartedWords(char (&text)[BOX_TEXT_SIZE]) {
  snprintf(text, sizeof text, Texts().replayPartedFormat,
           Texts().courseNames[screens.watched.course], screens.partedStep);
}

// The box that says so.
static void ShowParted() {
  char text[BOX_TEXT_SIZE];
  PartedWords(text);
  OpenInfoBox(screens.box, Texts().replayPartedTitle, text);
  screens.partedBoxOpen = true;
}

// The box open, again in the language shown, or with the high scores now
// stored.
static void ShowBoxAgain() {
  if (screens.partedBoxOpen) {
    ShowParted();
  } else if (screens.screen == SCREEN_PLAY) {
    ShowScore();
  } else {
    ShowHiScores();
  }
}

void StartScreens() {
  screens.screen = SCREEN_COURSE;
  screens.box.open = false;
  screens.watching = false;
  memset(screens.held, 0, sizeof screens.held);
  drive = GameDrive{0, InvalidatePlayfieldArea, InvalidatePlayfield, GameWindowGone};
  LoadPlayfieldPictures(screens.pictures);
  OpenCourseScreen(screens.course);
  ShellSetTitle(Texts().courseScreenCaption);
  screens.changed = true;
}

static void OpenPlayfield() {
  ShellStartMusic();
  screens.screen = SCREEN_PLAY;
  screens.box.open = false;
  FillFrame(screens.field, WHITE_PIXEL);
  MarkWhole(screens.damage);
  screens.changed = true;
}

// The caption of the game window, or of the replay watched: the file's
// score while the game follows the file, where it parted once it has not;
// then whether it is paused or at its end, and the keys. The words go
// beside the caption too, for a front end that shows them apart.
static void SetPlayfieldTitle() {
  if (!screens.watching) {
    if (!screens.daily) return ShellSetTitle(Texts().courseCaptions[game.course]);
    char date[11], caption[200];
    FormatDay(screens.day, date);
    snprintf(caption, sizeof caption, Texts().dailyCaptionFormat, date,
             Texts().courseNames[game.course]);
    ShellSetTitle(caption);
    return;
  }
  const TextTable& texts = Texts();
  const char* course = texts.courseCaptions[screens.watched.course];
  char caption[200], full[320];
  if (screens.watchParted) {
    snprintf(caption, sizeof caption, texts.replayPartedCaptionFormat, course, screens.partedStep);
  } else {
    snprintf(caption, sizeof caption, texts.replayCaptionFormat, course,
             screens.watched.finalScore);
  }
  const char* state = screens.watchEnded    ? texts.watchEnded
                      : screens.watchPaused ? texts.watchPaused
                                            : nullptr;
  if (state) {
    snprintf(full, sizeof full, texts.watchStateFormat, caption, state);
    ShellSetTitle(full);
    ShellSayWatching(state);
  } else {
    ShellSetTitle(caption);
    char parted[BOX_TEXT_SIZE] = "";
    if (screens.watchParted) PartedWords(parted);
    ShellSayWatching(parted);
  }
}

void ScreensWatch(const Replay& replay) {
  screens.watching = true;
  screens.watched = replay;
  screens.watchedInputs = StartInputs(replay);
  screens.watchedSteps = 0;
  screens.watchPaused = false;
  screens.watchEnded = replay.steps == 0;
  screens.watchParted = false;
  screens.partedBoxOpen = false;
  screens.scoreBoxWaiting = false;
  StartGameRecord(replay.course, replay.startHiScore, replay.seed);
  SetPlayfieldTitle();
  OpenPlayfield();
}

// As the Windows program opens its game window on the chosen course. It
// plays one game a process, from a record that is zero when it starts; a
// front end that plays game after game (the page) starts each so too.
static void StartGame(Course course, uint32_t seed) {
  screens.saved = false;
  screens.watching = false;
  screens.replayKept = false;
  uint32_t hiScore = ShellReadHiScore(course);
  StartGameRecord(course, hiScore, seed);
  SetPlayfieldTitle();
  StartRecording(course, seed, hiScore);
  OpenPlayfield();
}

void ScreensPlayDaily(int32_t day) {
  DailyGame daily = GameOfDay(day);
  screens.daily = true;
  screens.day = day;
  screens.course.chosen = daily.course;
  StartGame(daily.course, daily.seed);
}

void ScreensSetLanguage(Language language) {
  SetLanguage(language);
  if (screens.screen == SCREEN_END) return;
  bool playing = screens.screen == SCREEN_PLAY;
  if (playing) {
    SetPlayfieldTitle();
  } else {
    ShellSetTitle(Texts().courseScreenCaption);
  }
  // An open box says the same again in the new language.
  if (screens.box.open) ShowBoxAgain();
  if (playing) MarkWhole(screens.damage);
  screens.changed = true;
}

static void Act(CourseAction action) {
  switch (action) {
    case COURSE_START:
      screens.daily = false;
      StartGame(screens.course.chosen, MillisecondClock());
      break;
    case COURSE_LEAVE:
      screens.screen = SCREEN_END;
      break;
    case COURSE_HISCORES:
      ShowHiScores();
      break;
    case COURSE_NOTHING:
      break;
  }
  screens.changed = true;
}

static void BoxClosed() {
  screens.changed = true;
  if (screens.partedBoxOpen) {
    // The replay goes on as this build plays it, or shows its score box.
    screens.partedBoxOpen = false;
    if (screens.scoreBoxWaiting) ShowScore();
    screens.scoreBoxWaiting = false;
    return;
  }
  if (screens.screen == SCREEN_PLAY) Finish();
}

// Space pauses and goes on, Enter goes on; at the end Enter leaves, as
// Escape always does.
static void WatchKey(UiKey key) {
  bool leave = key == UI_ESCAPE || (key == UI_ENTER && screens.watchEnded);
  if (leave) {
    ShellStopMusic();
    Finish();
    screens.changed = true;
    return;
  }
  bool paused = screens.watchPaused;
  if (key == UI_SPACE && !screens.watchEnded) paused = !paused;
  if (key == UI_ENTER) paused = false;
  if (paused == screens.watchPaused) return;
  screens.watchPaused = paused;
  SetPlayfieldTitle();
}

void ScreensKey(UiKey key, char letter, bool down) {
  if (key <= UI_DOWN) {
    // Held keys are kept in the order of their codes: left, up, right, down.
    const int codeOrder[4] = {0, 2, 1, 3};
    screens.held[codeOrder[key]] = down;
  }
  if (!down || screens.screen == SCREEN_END) return;
  if (screens.box.open) {
    if (BoxKey(screens.box, key)) BoxClosed();
    return;
  }
  if (screens.watching) WatchKey(key);
  if (screens.screen == SCREEN_COURSE) Act(CourseKey(screens.course, key, letter));
}

void ScreensMouse(int x, int y, bool down) {
  if (screens.box.open) {
    if (BoxMouse(screens.box, x, y, down)) BoxClosed();
    screens.changed = true;
    return;
  }
  if (screens.screen == SCREEN_COURSE) Act(CourseMouse(screens.course, x, y, down));
}

void ScreensFocus(bool focused) {
  screens.focused = focused;
}

// Whether the game, at the step just played, has left the file: a
// checkpoint that differs, the game window gone before the last step, or
// another final score.
static bool PartsFromTheFile(bool windowGone) {
  const Replay& replay = screens.watched;
  uint32_t step = screens.watchedSteps;
  if (step % CHECKPOINT_STEPS == 0 &&
      CheckpointAt(replay, step / CHECKPOINT_STEPS - 1) != StateDigest(game)) {
    return true;
  }
  if (windowGone && step < replay.steps) return true;
  return step == replay.steps && game.score != replay.finalScore;
}

// Says at once where the replay parted: a box over the playfield (before
// the score box, when the game window went in that step), and the caption.
static void Part() {
  screens.watchParted = true;
  screens.partedStep = screens.watchedSteps;
  screens.scoreBoxWaiting = screens.box.open;
  ShowParted();
  screens.changed = true;
}

// A replay's steps, one a tick (eight while the right arrow is held), as
// the rules took them; at its last step it stands still.
static void WatchTick(uintptr_t timerId) {
  const int FAST_STEPS = 8;
  if (timerId != GAME_TIMER_ID || screens.watchPaused) return;
  int steps = screens.held[2] ? FAST_STEPS : 1;
  bool ended = screens.watchEnded, parted = screens.watchParted;
  for (int i = 0; i < steps && ScreensPlaying() && !screens.watchEnded; ++i) {
    if (!NextInputs(screens.watchedInputs, &drive.inputs)) break;
    ++screens.watchedSteps;
    DriveRecordedStep(PLAYFIELD_WINDOW);
    if (!screens.watching) return;  // the game window went, and so did the replay
    bool windowGone = screens.box.open;
    if (screens.watchedSteps == screens.watched.steps) screens.watchEnded = true;
    if (!screens.watchParted && PartsFromTheFile(windowGone)) Part();
  }
  if (ended != screens.watchEnded || parted != screens.watchParted) SetPlayfieldTitle();
}

// The game window is in front while it has the focus and no box covers it.
void ScreensTimer(uintptr_t timerId) {
  if (!ScreensPlaying()) return;
  if (screens.watching) {
    WatchTick(timerId);
    return;
  }
  drive.inputs = screens.focused ? INPUT_FOREGROUND : 0;
  for (int i = 0; i < 4; ++i) {
    if (screens.held[i]) drive.inputs |= static_cast<uint8_t>(INPUT_LEFT << i);
  }
  DriveTick(PLAYFIELD_WINDOW, timerId);
}

void ScreensClose() {
  if (screens.box.open) {
    screens.box.open = false;
    BoxClosed();
  } else if (screens.screen == SCREEN_COURSE) {
    screens.screen = SCREEN_END;
  } else if (screens.screen == SCREEN_PLAY) {
    GameWindowGone();
  }
}

void ScreensEnd() {
  if (screens.screen == SCREEN_PLAY) {
    if (!screens.box.open) ShellStopMusic();  // under the score box it has stopped
    if (game.hiScore < game.score) game.hiScore = game.score;
    Finish();
  }
  screens.box.open = false;
  screens.screen = SCREEN_END;
}

void ScreensSave() {
  if (screens.screen != SCREEN_PLAY || screens.watching) return;
  if (game.hiScore < game.score) game.hiScore = game.score;
  if (!HiScoreUnsaved()) return;
  ShellWriteHiScore(game.course, game.hiScore);
  screens.saved = true;
  screens.savedHiScore = game.hiScore;
}

void ScreensHiScoresChanged() {
  if (screens.screen == SCREEN_END) return;
  if (screens.screen == SCREEN_PLAY && !screens.watching) {
    uint32_t stored = ShellReadHiScore(game.course);
    if (stored <= game.hiScore) return;
    game.hiScore = stored;
    // The store holds it already: the game's end need not write it again.
    screens.saved = true;
    screens.savedHiScore = stored;
    MarkWhole(screens.damage);
  }
  if (screens.box.open) ShowBoxAgain();
  screens.changed = true;
}

void ScreensLetGo() {
  memset(screens.held, 0, sizeof screens.held);
}

bool ScreensPlaying() {
  return screens.screen == SCREEN_PLAY && !screens.box.open;
}

// Behind other windows the game turns every timer message away, and a
// paused or finished replay takes no step.
bool ScreensClockMatters() {
  if (!ScreensPlaying()) return false;
  if (screens.watching) return !screens.watchPaused && !screens.watchEnded;
  return screens.focused;
}

// The repainted areas of the field into the presented frame, where the
// rest is already the field's (no box over it, nothing else changed).
static void CopyChangedField() {
  const FrameChanges& changes = screens.presentedChanges;
  for (int i = 0; i < changes.count; ++i) {
    FrameArea area = changes.areas[i];
    size_t bytes = (area.right - area.left) * sizeof(uint32_t);
    for (int y = area.top; y < area.bottom; ++y) {
      memcpy(&screens.presented.pixels[y][area.left], &screens.field.pixels[y][area.left], bytes);
    }
  }
}

// Whether `presented` is the field as it was, with nothing over it.
static bool presentedIsField;

bool ScreensPaint() {
  ClearChanges(screens.presentedChanges);
  switch (screens.screen) {
    case SCREEN_COURSE:
      if (!screens.changed) return false;
      PaintCourseScreen(screens.presented, screens.course);
      break;
    case SCREEN_PLAY: {
      bool repainted = RepaintMarked(screens.damage, screens.field, screens.scratch, game,
                                     screens.pictures, screens.presentedChanges);
      if (!repainted && !screens.changed) return false;
      if (presentedIsField && !screens.changed && !screens.box.open) {
        CopyChangedField();
        return true;
      }
      memcpy(screens.presented.pixels, screens.field.pixels, sizeof screens.field.pixels);
      break;
    }
    case SCREEN_END:
      return false;
  }
  PaintInfoBox(screens.presented, screens.box);
  presentedIsField = screens.screen == SCREEN_PLAY && !screens.box.open;
  ChangeWhole(screens.presentedChanges);
  screens.changed = false;
  return true;
}
