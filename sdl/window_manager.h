// Whether a window manager is there to make the window full screen when
// SDL asks it to. On X without one (a bare Xvfb, a kiosk's X), nothing
// would answer SDL's request and the frame would be drawn for a size the
// window never took; the program then covers the screen itself.
#pragma once

#include <SDL.h>

bool WindowManagerFullscreens(SDL_Window* window);
