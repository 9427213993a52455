// The program's run: one window, the course screen, one game, the score box.
#include "sdl/run.h"

#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "canvas/screens.h"
#include "game/model.h"
#include "replay/daily.h"
#include "sdl/options.h"
#include "sdl/replay_files.h"
#include "sdl/share.h"
#include "sdl/signals.h"
#include "sdl/single_copy.h"
#include "sdl/submit.h"
#include "sdl/window.h"
#include "texts/terminal.h"

// A signal's event: the loop wakes and reads what came (sdl/signals.h).
const Uint32 SIGNAL_EVENT = SDL_USEREVENT + 1;

static Uint32 PostTimerEvent(Uint32 interval, void*) {
  SDL_Event event = {};
  event.type = SDL_USEREVENT;
  event.user.code = static_cast<Sint32>(GAME_TIMER_ID);
  SDL_PushEvent(&event);
  return interval;
}

static bool IsArrow(SDL_Keycode key, UiKey* ui) {
  switch (key) {
    case SDLK_LEFT:
      *ui = UI_LEFT;
      return true;
    case SDLK_RIGHT:
      *ui = UI_RIGHT;
      return true;
    case SDLK_UP:
      *ui = UI_UP;
      return true;
    case SDLK_DOWN:
      *ui = UI_DOWN;
      return true;
  }
  return false;
}

static void OnKey(const SDL_KeyboardEvent& event) {
  bool down = event.type == SDL_KEYDOWN;
  SDL_Keycode key = event.keysym.sym;
  UiKey ui;
  if (IsArrow(key, &ui)) {
    ScreensKey(ui, 0, down);
    return;
  }
  if (!down) return;
  bool alt = event.keysym.mod & KMOD_ALT;
  if (alt && key == SDLK_F4) {
    ScreensClose();  // as Windows closes a window on Alt+F4
  } else if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    if (!event.repeat) ToggleFullscreen();
  } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    ScreensKey(UI_ENTER, 0, true);
  } else if (key == SDLK_ESCAPE) {
    ScreensKey(UI_ESCAPE, 0, true);
  } else if (key == SDLK_SPACE) {
    ScreensKey(UI_SPACE, 0, true);
  } else if (key == SDLK_TAB) {
    ScreensKey(event.keysym.mod & KMOD_SHIFT ? UI_BACKTAB : UI_TAB, 0, true);
  } else if (key >= SDLK_a && key <= SDLK_z && !event.repeat) {
    ScreensKey(UI_LETTER, static_cast<char>(key - SDLK_a + 'A'), true);
  }
}

// The d-pad and the left stick are the arrow keys; A and Start are Enter,
// B is Escape.
static void OnPadButton(const SDL_ControllerButtonEvent& event) {
  bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
  switch (event.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      ScreensKey(UI_LEFT, 0, down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      ScreensKey(UI_RIGHT, 0, down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      ScreensKey(UI_UP, 0, down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      ScreensKey(UI_DOWN, 0, down);
      break;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
      if (down) ScreensKey(UI_ENTER, 0, true);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      if (down) ScreensKey(UI_ESCAPE, 0, true);
      break;
  }
}

static void OnPadAxis(const SDL_ControllerAxisEvent& event) {
  const int DEAD_ZONE = 12000;
  static bool leaning[4];  // left, right, up, down
  int low, high;
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    low = 0;
    high = 1;
  } else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    low = 2;
    high = 3;
  } else {
    return;
  }
  const UiKey keys[4] = {UI_LEFT, UI_RIGHT, UI_UP, UI_DOWN};
  bool now[2] = {event.value<-DEAD_ZONE, event.value> DEAD_ZONE};
  int sides[2] = {low, high};
  for (int i = 0; i < 2; ++i) {
    if (now[i] == leaning[sides[i]]) continue;
    leaning[sides[i]] = now[i];
    ScreensKey(keys[sides[i]], 0, now[i]);
  }
}

// The window's events after which it must be drawn whole: its pixels
// were lost, resized or never shown.
static bool NeedsDrawingWhole(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
  }
  return false;
}

static void OnEvent(const SDL_Event& event, bool* whole) {
  switch (event.type) {
    case SDL_QUIT:
      ScreensClose();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(event.key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        int x = event.button.x, y = event.button.y;
        WindowPointToFrame(&x, &y);
        ScreensMouse(x, y, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      SDL_GameControllerOpen(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      OnPadButton(event.cbutton);
      break;
    case SDL_CONTROLLERAXISMOTION:
      OnPadAxis(event.caxis);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ScreensFocus(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ScreensFocus(false);
      if (NeedsDrawingWhole(event.window.event)) *whole = true;
      break;
    case SDL_USEREVENT:
      ScreensTimer(static_cast<uintptr_t>(event.user.code));
      break;
  }
}

// A program started with stdin, stdout or stderr closed would hand those
// numbers to the first files it opens (the lock, the display's socket),
// and a library's message on stderr would land in them: they are opened
// on /dev/null first.
static void KeepStandardStreamsOpen() {
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

int RunFendra(int argc, char** argv) {
  KeepStandardStreamsOpen();
  Options options = ReadOptions(argc, argv);
  SetLanguage(options.language >= 0
                  ? static_cast<Language>(options.language)
                  : LanguageOfLocale(getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG")));
  SetTerminalUtf8(LocaleIsUtf8());
  Replay replay;
  switch (options.mode) {
    case RUN_HELP:
      return PrintHelp() ? 0 : 1;
    case RUN_VERSION:
      return PrintVersion() ? 0 : 1;
    case RUN_VERIFY:
      return VerifyReplayFiles(options.files, options.fileCount);
    case RUN_SUBMIT:
      return SubmitReplays(options.url, options.name, options.files, options.fileCount);
    case RUN_REPLAY:
      if (!LoadReplayFile(options.files[0], &replay)) return 2;
      break;
    case RUN_PLAY:
    case RUN_DAILY:
      break;
    default:
      return SayBadUsage(options);
  }
  // A replay is watched beside a game, never in its place.
  bool watching = options.mode == RUN_REPLAY;
  if (!watching && !BecomeTheOnlyCopy()) return 0;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours end the game as a close does
  WatchSignals(SIGNAL_EVENT);
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0 || !OpenWindow()) {
    fprintf(stderr, Said().noWindow, SDL_GetError());
    StopWatchingSignals();
    return 1;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  StartScreens();
  if (watching) ScreensWatch(replay);
  if (options.mode == RUN_DAILY) {
    // Today by the UTC clock, once: a game begun before midnight stays
    // that day's.
    int32_t day = options.day >= 0 ? options.day : DayOfUnixTime(time(nullptr));
    if (day < 0) day = 0;  // a clock set before 1970
    ShareDailyResult(day);
    ScreensPlayDaily(day);
  }
  // Without a windowing system nothing can come in front of the window.
  bool alone = SDL_strcmp(SDL_GetCurrentVideoDriver(), "dummy") == 0;
  ScreensFocus(alone || (SDL_GetWindowFlags(GameSdlWindow()) & SDL_WINDOW_INPUT_FOCUS));
  SDL_TimerID timer = 0;
  bool whole = true;  // the first frame
  while (screens.screen != SCREEN_END) {
    // The game's clock runs only while a game does: a still screen sleeps
    // until the player, the window system or a signal wakes it.
    if (ScreensPlaying() != (timer != 0)) {
      if (timer) SDL_RemoveTimer(timer);
      timer = ScreensPlaying() ? SDL_AddTimer(GAME_TIMER_MS, PostTimerEvent, nullptr) : 0;
    }
    SDL_Event event;
    if (SDL_WaitEvent(&event)) {
      OnEvent(event, &whole);
      while (screens.screen != SCREEN_END && SDL_PollEvent(&event)) OnEvent(event, &whole);
    }
    if (EndSignalled()) ScreensEnd();
    if (ComeForwardAsked() || ForwardSignalled()) BringWindowForward();
    if (ScreensPaint() || whole) {
      FrameChanges changes = screens.presentedChanges;
      if (whole) ChangeWhole(changes);
      Present(screens.presented, changes);
      whole = false;
    }
  }
  if (timer) SDL_RemoveTimer(timer);
  CloseWindow();
  SDL_Quit();
  StopWatchingSignals();
  return 0;
}
