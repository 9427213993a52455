#include "sdl/window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "sdl/xlib.h"

// A window that has gone since it was named is an error of the X server's,
// which Xlib's own handler would end the program for.
static int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// The atoms (or the window) a property of `window` holds; its count, 0
// when it has none.
static unsigned long ReadList(const Xlib& x, Display* display, Window window, Atom property,
                              Atom type, unsigned long** items) {
  Atom actualType;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  *items = nullptr;
  if (x.getWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                          &count, &after, &data) != Success) {
    return 0;
  }
  if (actualType != type || format != 32 || !data) {
    if (data) x.free(data);
    return 0;
  }
  *items = reinterpret_cast<unsigned long*>(data);
  return count;
}

// The EWMH way: a window manager names a window of its own on the root
// (which names itself again, so that a stale name of one that has gone
// does not count), and lists full screen among what it supports.
bool WindowManagerFullscreens(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Xlib x;
  if (!LoadXlib(&x)) return true;
  Display* display = info.info.x11.display;
  Window root = DefaultRootWindow(display);
  Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  unsigned long* named;
  bool alive = false;
  if (ReadList(x, display, root, check, XA_WINDOW, &named) == 1) {
    x.sync(display, False);
    XErrorHandler kept = x.setErrorHandler(IgnoreXError);
    unsigned long* again;
    alive = ReadList(x, display, named[0], check, XA_WINDOW, &again) == 1 && again[0] == named[0];
    if (again) x.free(again);
    x.sync(display, False);
    x.setErrorHandler(kept);
  }
  if (named) x.free(named);
  if (!alive) return false;
  Atom supported = x.internAtom(display, "_NET_SUPPORTED", False);
  Atom fullscreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  unsigned long* atoms;
  unsigned long count = ReadList(x, display, root, supported, XA_ATOM, &atoms);
  bool found = false;
  for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == fullscreen;
  if (atoms) x.free(atoms);
  return found;
}
