// Xlib, as SDL loaded it: asked for by name, so that the program itself
// links no X library and runs on Wayland alone.
#pragma once

#include <X11/Xlib.h>

struct Xlib {
  decltype(&XInternAtom) internAtom;
  decltype(&XGetWindowProperty) getWindowProperty;
  decltype(&XFree) free;
  decltype(&XSetErrorHandler) setErrorHandler;
  decltype(&XSync) sync;
  decltype(&XQueryExtension) queryExtension;
};

// False when SDL has not loaded Xlib (no X display) or it lacks a call.
bool LoadXlib(Xlib* x);
