// The game's window: the 620 x 440 frame scaled by whole multiples with
// sharp pixels, centred, the window resizable and opened at the largest
// multiple that fits the screen; F11 and Alt+Enter toggle full screen.
#pragma once

#include <SDL.h>

#include "canvas/frame.h"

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
// Shows the frame.
void Present(const Frame& frame);
