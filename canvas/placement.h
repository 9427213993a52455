// Where the frame lies in a window of any size, the same for every front
// end that scales it itself: the largest whole multiple that fits (at
// least 1, so a window smaller than the frame shows its middle), centred,
// the rest of the window black. Pixels stay sharp squares.
#pragma once

#include <stdint.h>

#include "canvas/frame.h"

struct FramePlacement {
  int scale;
  int left, top;  // the frame's top-left corner in the window
};

FramePlacement PlaceFrame(int windowWidth, int windowHeight);

// A point of the window as a point of the frame (outside it when the point
// is on the black around it).
void WindowToFrame(FramePlacement place, int* x, int* y);

// A window's 32-bit pixels: `pitch` pixels from one row to the next.
struct WindowPixels {
  uint32_t* pixels;
  int width, height, pitch;
};

// Copies `area` of the frame into the window where the placement puts it,
// each pixel a scale x scale square, with `setBits` set in every pixel
// (an alpha channel's bits where the window has one); clipped to the
// window. Returns the window's rectangle written (empty when none).
FrameArea ScaleArea(const Frame& frame, FrameArea area, FramePlacement place, WindowPixels window,
                    uint32_t setBits);
