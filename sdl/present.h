// Shows the frame in the window by the chosen path (sdl/drawing.h), sending
// only the areas that changed, scaled by whole multiples and centred.
#pragma once

#include <SDL.h>

#include "canvas/changes.h"
#include "canvas/placement.h"
#include "sdl/drawing.h"

// Takes the window's pixels or makes a renderer for it, by the path asked;
// where a renderer cannot be made, or turns out to draw in software when the
// display chose it, the window's pixels instead. False when neither can be
// had (SDL's reason in SDL_GetError).
bool StartPresenting(SDL_Window* window, DrawingPath path, bool pathAsked);
void StopPresenting();
// Sends `changes` of the frame to the window: all of it when `changes` is
// whole, when the window's size changed since, or the window's pixels went.
void PresentFrame(SDL_Window* window, const Frame& frame, const FrameChanges& changes);
// Where the frame lies in the window, in the window's own coordinates.
FramePlacement PresentedPlacement(SDL_Window* window);
