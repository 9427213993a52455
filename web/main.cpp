// The page's program: the screens on one canvas, fed with the page's keys,
// clicks and focus, and stepped by a 50 ms clock read from the page's own
// time at animation frames. Frames are asked for only while something is
// due (a step, a pad to poll, the tune to decode): a still screen sleeps
// until an event wakes it, as the Linux program does, and a game sleeps
// between its steps.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <math.h>
#include <string.h>

#include "canvas/pad.h"
#include "canvas/screens.h"
#include "canvas/touch.h"
#include "game/model.h"
#include "replay/daily.h"
#include "texts/texts.h"
#include "web/page.h"

static const char CANVAS[] = "#screen";

// The game clock: the page time of the next 50 ms step, and the time the
// game reads while a step runs (the step's own, so steps are 50 ms apart
// however the animation frames fall).
static double nextStep;
static double stepTime = -1;
// Steps the game took (the timer's messages it did not turn away), for the
// page's tests and benchmarks.
static uint32_t stepsTaken;

extern "C" EMSCRIPTEN_KEEPALIVE uint32_t FendraStepsTaken() {
  return stepsTaken;
}

// The game's score and the high score it shows, for the same.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t FendraScore() {
  return game.score;
}
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t FendraHiScore() {
  return game.hiScore;
}

// The page's language switch: 0 Japanese, 1 English; at once, mid-game too.
extern "C" EMSCRIPTEN_KEEPALIVE void FendraSetLanguage(int language) {
  if (language == LANGUAGE_JAPANESE || language == LANGUAGE_ENGLISH) {
    ScreensSetLanguage(static_cast<Language>(language));
    WakePage();
  }
}

uint32_t MillisecondClock() {
  double now = stepTime >= 0 ? stepTime : emscripten_get_now();
  return static_cast<uint32_t>(static_cast<uint64_t>(now));
}

// A finger on the playfield, steering the bar before each step.
static TouchSteering steering;

// Steps that came due since the last frame. A page left in the background
// gets no frames; when it comes back the missed steps are dropped, as a
// Windows timer posts one message however many periods went by.
static void RunClock(double now) {
  if (!ScreensClockMatters()) {
    nextStep = now + GAME_TIMER_MS;
    return;
  }
  if (now < nextStep) return;
  if (now - nextStep > GAME_TIMER_MS) nextStep = now;
  stepTime = nextStep;
  SteerBar(steering);
  uint32_t before = game.lastTickTime;
  ScreensTimer(GAME_TIMER_ID);
  if (game.lastTickTime != before) ++stepsTaken;
  stepTime = -1;
  nextStep += GAME_TIMER_MS;
}

// Game pads, read at each animation frame: the first one connected plays.
// True while one is connected, for the Gamepad API tells of a press only
// to a page that asks.
static bool PollPads() {
  static bool held[PAD_KEY_COUNT];
  bool wanted[PAD_KEY_COUNT] = {};
  bool buttons[PAD_READ_MAX];
  double axes[PAD_READ_MAX];
  int buttonCount = 0, axisCount = 0;
  bool connected = ReadPagePad(buttons, &buttonCount, axes, &axisCount);
  if (connected) ReadPad(buttons, buttonCount, axes, axisCount, wanted);
  ApplyPad(held, wanted);
  return connected;
}

// The canvas is sent only the areas the painter changed, unless it holds
// nothing it can be trusted with (the first frame, a canvas the browser
// lost and gave back) or the page asks for whole frames.
static bool wholeFrameWanted = true;
static bool wholeFramesAlways;

static void PresentChanges() {
  // The page listens for game pads while the game waits for its player,
  // not while one is played: it is told whenever that changes.
  static bool playing;
  if (ScreensPlaying() != playing) {
    playing = !playing;
    SetPagePlaying(playing);
  }
  bool changed = ScreensPaint();
  if (!changed && !wholeFrameWanted) return;
  FrameChanges changes = screens.presentedChanges;
  if (wholeFrameWanted || wholeFramesAlways) ChangeWhole(changes);
  wholeFrameWanted = false;
  PresentFrame(screens.presented, changes);
}

// The canvas lost its pixels (a browser may drop a canvas's memory): the
// next frame is sent whole.
extern "C" EMSCRIPTEN_KEEPALIVE void FendraCanvasRestored() {
  wholeFrameWanted = true;
  WakePage();
}

// Every frame sent whole (1) or only its changes (0), for the page's tests
// and benchmarks; and the frame the painter made, to compare the canvas with.
extern "C" EMSCRIPTEN_KEEPALIVE void FendraSendWholeFrames(int whole) {
  wholeFramesAlways = whole != 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE const Frame* FendraPresentedFrame() {
  return &screens.presented;
}

// The screen of the last animation frame, and whether the player left.
static ScreenId shownScreen = SCREEN_COURSE;
static bool ended;

static bool frameAsked;
static EM_BOOL OnAnimationFrame(double, void*);

static void AskForFrame() {
  if (frameAsked) return;
  frameAsked = true;
  emscripten_request_animation_frame(OnAnimationFrame, nullptr);
}

// While the clock is the only work, the page sleeps between its steps: a
// timer asks for a frame once the next step is due, so that the display's
// frames in between are not asked whether it has come. The step is still
// taken at the first frame at or past its time. (A frame asked a little
// early can come at once, and the next one right after it: asking ahead
// would cost frames, not save a wait.)
static long stepTimer;  // 0 when none is set

static void AskForStepFrame(void*) {
  stepTimer = 0;
  AskForFrame();
}

static void AwaitStep(double now) {
  if (stepTimer) emscripten_clear_timeout(stepTimer);
  stepTimer = 0;
  double wait = ceil(nextStep - now);  // a timer counts whole milliseconds
  if (wait <= 0) {
    AskForFrame();
  } else {
    stepTimer = emscripten_set_timeout(AskForStepFrame, wait, nullptr);
  }
}

// An event may have changed what is shown or started the clock: the next
// frame shows it. A clock that slept starts afresh, its first step a
// period away, as a timer set anew.
void WakePage() {
  if (!frameAsked && !stepTimer) nextStep = emscripten_get_now() + GAME_TIMER_MS;
  AskForFrame();
}

static EM_BOOL OnAnimationFrame(double, void*) {
  frameAsked = false;
  bool padConnected = PollPads();
  RunClock(emscripten_get_now());
  if (!ScreensPlaying()) DecodeTuneFor(4);
  // After the score box the program would end; the page offers the course
  // screen again, as starting the program anew would. Left from the course
  // screen (Escape, the exit button), it ends as the Linux program does,
  // and the page says so and offers to play again.
  if (screens.screen == SCREEN_END && !ended) {
    if (shownScreen == SCREEN_COURSE) {
      ended = true;
      ShowPageEnded();
    } else {
      StartScreens();
    }
  }
  shownScreen = screens.screen;
  PresentChanges();
  // Every frame while a pad is connected (it is read at each) or the
  // tune decodes; else only those a step falls in; else none.
  if (padConnected || (TuneDecoding() && !ScreensPlaying())) {
    AskForFrame();
  } else if (ScreensClockMatters()) {
    AwaitStep(emscripten_get_now());
  }
  return false;
}

static bool ArrowOf(const char* key, UiKey* ui) {
  static const struct {
    const char* name;
    UiKey key;
  } ARROWS[] = {
      {"ArrowLeft", UI_LEFT}, {"ArrowRight", UI_RIGHT}, {"ArrowUp", UI_UP}, {"ArrowDown", UI_DOWN}};
  for (const auto& arrow : ARROWS) {
    if (strcmp(key, arrow.name) == 0) {
      *ui = arrow.key;
      return true;
    }
  }
  return false;
}

// The keys the game takes while its stage has the keyboard; true when the
// page must not act on them too (scroll, press a button). Tab is always the
// page's, to move among its controls; the browser's own shortcuts pass
// untouched. An arrow let go reaches the game wherever the focus is.
static EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
  WakePage();
  bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
  if (event->ctrlKey || event->metaKey) return false;
  const char* key = event->key;
  bool stage = StageHasKeys();
  UiKey ui;
  if (ArrowOf(key, &ui)) {
    if (down && !stage) return false;
    ScreensKey(ui, 0, down);
    return stage;
  }
  if (!stage) return false;
  char letter = 0;
  if (strcmp(key, "Enter") == 0) {
    ui = UI_ENTER;
  } else if (strcmp(key, "Escape") == 0) {
    ui = UI_ESCAPE;
  } else if (strcmp(key, " ") == 0) {
    ui = UI_SPACE;
  } else if (key[0] != 0 && key[1] == 0 &&
             ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) {
    ui = UI_LETTER;
    letter = static_cast<char>(key[0] & ~0x20);
  } else {
    return false;
  }
  // A key held down repeats; a button wants a new press, as on Windows.
  if (down && !event->repeat) ScreensKey(ui, letter, true);
  return true;
}

static EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void*) {
  WakePage();
  if (event->button != 0) return false;
  int x, y;
  CanvasPoint(event->clientX, event->clientY, &x, &y);
  ScreensMouse(x, y, eventType == EMSCRIPTEN_EVENT_MOUSEDOWN);
  return false;
}

// Touch: during play the newest finger still down on the canvas steers
// the bar; elsewhere (the course screen, a box) a tap is a click. Handled
// here, the touches neither scroll nor zoom the page, nor turn into mouse
// events.
static long tapFinger = -1;

static EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void*) {
  WakePage();
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    int x, y;
    CanvasPoint(touch.clientX, touch.clientY, &x, &y);
    switch (eventType) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        if (ScreensPlaying()) {
          FingerDown(steering, touch.identifier, x, y);
        } else if (tapFinger < 0) {
          tapFinger = touch.identifier;
          ScreensMouse(x, y, true);
        }
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        FingerMoved(steering, touch.identifier, x, y);
        break;
      default:  // lifted, or taken away by the browser
        FingerLifted(steering, touch.identifier);
        if (touch.identifier == tapFinger) {
          tapFinger = -1;
          bool lifted = eventType == EMSCRIPTEN_EVENT_TOUCHEND;
          ScreensMouse(lifted ? x : -1, lifted ? y : -1, false);
        }
        break;
    }
  }
  return true;
}

// Every arrow let go and every finger forgotten: their releases may never
// reach a page that lost the keyboard or was put away.
static void LetGo() {
  LetGoOfFingers(steering);
  ScreensLetGo();
}

// The game runs while the page is shown and its stage has the keyboard, as
// the Windows game runs only while its window is in front.
static void UpdateFocus() {
  WakePage();
  EmscriptenVisibilityChangeEvent visibility;
  bool shown = emscripten_get_visibility_status(&visibility) != EMSCRIPTEN_RESULT_SUCCESS ||
               !visibility.hidden;
  bool focused = shown && PageHasFocus() && StageHasKeys();
  if (!focused) LetGo();
  ScreensFocus(focused);
  // Put away, the page may never come back: the score reached is kept.
  if (!shown) ScreensSave();
}

static EM_BOOL OnFocus(int, const EmscriptenFocusEvent*, void*) {
  UpdateFocus();
  return false;
}

static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void*) {
  UpdateFocus();
  return false;
}

// The page heard of a pad: it is polled from now on, while it stays
// connected.
extern "C" EMSCRIPTEN_KEEPALIVE void FendraPadConnected() {
  WakePage();
}

// The page goes (closed, reloaded, left for another): the score reached is
// kept, as the Windows program keeps it when its window is destroyed.
extern "C" EMSCRIPTEN_KEEPALIVE void FendraPageHides() {
  LetGo();
  ScreensSave();
}

// Another tab of the game stored a high score.
extern "C" EMSCRIPTEN_KEEPALIVE void FendraHiScoresChanged() {
  ScreensHiScoresChanged();
  WakePage();
}

// The player left the course screen and asks to play again.
extern "C" EMSCRIPTEN_KEEPALIVE void FendraStartAgain() {
  if (!ended) return;
  ended = false;
  StartScreens();
  UpdateFocus();
  PresentChanges();
}

// Today's game (replay/daily.h) of `day`, at once: 1 when it started, 0
// when a game or a box is under way.
extern "C" EMSCRIPTEN_KEEPALIVE int FendraPlayDaily(int32_t day) {
  if (day < 0 || day > LAST_DAY) return 0;
  FendraStartAgain();
  if (screens.screen != SCREEN_COURSE || screens.box.open) return 0;
  ScreensPlayDaily(day);
  UpdateFocus();
  PresentChanges();
  return 1;
}

// The day whose game a course and seed are, or -1.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t FendraDayOfGame(int course, uint32_t seed) {
  if (course < 0 || course >= COURSE_COUNT) return -1;
  return DayOfGame(static_cast<Course>(course), seed);
}

int main() {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, true, OnKey);
  emscripten_set_keyup_callback(window, nullptr, true, OnKey);
  emscripten_set_mousedown_callback(CANVAS, nullptr, true, OnMouse);
  // A release anywhere counts, as a Windows button captures the mouse.
  emscripten_set_mouseup_callback(window, nullptr, true, OnMouse);
  emscripten_set_touchstart_callback(CANVAS, nullptr, false, OnTouch);
  emscripten_set_touchmove_callback(CANVAS, nullptr, false, OnTouch);
  emscripten_set_touchend_callback(CANVAS, nullptr, false, OnTouch);
  emscripten_set_touchcancel_callback(CANVAS, nullptr, false, OnTouch);
  // The window's own focus events, and the focus moving between the stage
  // and the page's controls.
  emscripten_set_focus_callback(window, nullptr, false, OnFocus);
  emscripten_set_blur_callback(window, nullptr, false, OnFocus);
  emscripten_set_focusin_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, OnFocus);
  emscripten_set_focusout_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, OnFocus);
  emscripten_set_visibilitychange_callback(nullptr, true, OnVisibility);
  HandOverEffects();
  SetLanguage(PageLanguage() == 0 ? LANGUAGE_JAPANESE : LANGUAGE_ENGLISH);
  StartScreens();
  UpdateFocus();
  PresentChanges();  // the course screen at once, not at the next animation frame
  AskForFrame();     // its first frame sees whether anything is due
  return 0;
}
