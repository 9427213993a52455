// The game's window: the 620 x 440 frame scaled by whole multiples with
// sharp pixels, centred, the window resizable and opened at the largest
// multiple that fits the screen; F11 and Alt+Enter toggle full screen. It
// draws with a graphics card or without one (sdl/drawing.h).
#pragma once

#include <SDL.h>

#include "canvas/changes.h"

// Opens the window with the game's icon; false (with SDL's reason in
// SDL_GetError) when there is no display.
bool OpenWindow();
void CloseWindow();
SDL_Window* GameSdlWindow();
void SetWindowTitle(const char* utf8);
void ToggleFullscreen();
// Restores, raises and focuses the window, as the Windows program brings
// the first copy forward.
void BringWindowForward();
// Shows the frame's changes (all of it when they are whole).
void Present(const Frame& frame, const FrameChanges& changes);
// A point of the window (a click) as a point of the frame.
void WindowPointToFrame(int* x, int* y);
