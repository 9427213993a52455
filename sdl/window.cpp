#include "sdl/window.h"

#include "canvas/assets.h"
#include "canvas/picture.h"
#include "canvas/placement.h"
#include "sdl/present.h"
#include "sdl/window_manager.h"
#include "texts/terminal.h"

static SDL_Window* window;

// The largest whole multiple of the frame that fits the usable screen.
static int LargestScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return PlaceFrame(usable.w, usable.h).scale;
}

static void SetIcon() {
  static Picture icon;
  if (!DecodeIcon(APP_ICO, APP_ICO_SIZE, icon)) return;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceFrom(icon.pixels, icon.width, icon.height, 32, icon.width * 4, 0x00FF0000,
                               0x0000FF00, 0x000000FF, 0xFF000000);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// SDL falls back to drivers that show nothing when it finds no display;
// they count only when asked for (SDL_VIDEODRIVER, as the tests do).
static bool ShowsSomething() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
  if (!invisible || (asked && SDL_strcmp(asked, driver) == 0)) return true;
  // A display named but not reached is said by name.
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY"};
  for (const char* name : names) {
    const char* value = SDL_getenv(name);
    if (value && value[0]) {
      SDL_SetError(Said().noDisplay, name, value);
      return false;
    }
  }
  SDL_SetError("no display was found (DISPLAY and WAYLAND_DISPLAY are not set)");
  return false;
}

bool OpenWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !ShowsSomething()) return false;
  int scale = LargestScale();
  // Hidden until it can draw: an OpenGL renderer makes the window again.
  window = SDL_CreateWindow("Fendra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            CLIENT_WIDTH * scale, CLIENT_HEIGHT * scale,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window) return false;
  // Decided before any renderer is made, so that the display's answer can
  // keep OpenGL from ever being loaded.
  DrawingWish wish = ReadDrawingWish(SDL_getenv("FENDRA_RENDERER"));
  if (!StartPresenting(window, ChooseDrawing(wish, AskTheDisplay(window)), wish != WISH_NONE)) {
    return false;
  }
  SetIcon();
  SDL_SetWindowMinimumSize(window, CLIENT_WIDTH, CLIENT_HEIGHT);
  SDL_ShowWindow(window);
  return true;
}

void CloseWindow() {
  StopPresenting();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}

SDL_Window* GameSdlWindow() {
  return window;
}

void SetWindowTitle(const char* utf8) {
  if (window) SDL_SetWindowTitle(window, utf8);
}

// Full screen where no window manager makes it: the window without its
// frame, over its whole display; `windowed` is where it was before.
static bool coveringScreen;
static SDL_Rect windowed;

void ToggleFullscreen() {
  if (coveringScreen) {
    coveringScreen = false;
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed.w, windowed.h);
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
    return;
  }
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    SDL_SetWindowFullscreen(window, 0);
    return;
  }
  SDL_Rect display;
  if (WindowManagerFullscreens(window) ||
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
  SDL_GetWindowSize(window, &windowed.w, &windowed.h);
  coveringScreen = true;
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, display.x, display.y);
  SDL_SetWindowSize(window, display.w, display.h);
}

void BringWindowForward() {
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
}

// The largest window worth drawing: all the displays together. Without a
// window manager any client may make the window any size (up to 32767 on
// a side), which the graphics libraries do not survive; a larger window is
// brought back to this before it is drawn again.
static SDL_Rect LargestWindow() {
  SDL_Rect all = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0) SDL_UnionRect(&all, &bounds, &all);
  }
  return all;
}

static bool SizeDrawable() {
  int width, height;
  SDL_GetWindowSize(window, &width, &height);
  SDL_Rect largest = LargestWindow();
  if (width <= largest.w && height <= largest.h) return true;
  SDL_SetWindowSize(window, SDL_min(width, largest.w), SDL_min(height, largest.h));
  return false;
}

void Present(const Frame& frame, const FrameChanges& changes) {
  if (!SizeDrawable()) return;  // shown once the window has its new size
  PresentFrame(window, frame, changes);
}

void WindowPointToFrame(int* x, int* y) {
  WindowToFrame(PresentedPlacement(window), x, y);
}
