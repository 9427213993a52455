// A software frame of the game's client area: 32-bit pixels 0x00RRGGBB,
// rows top down, the layout of a Windows top-down DIB section and of an
// SDL XRGB8888 surface alike. No operating-system header anywhere.
#pragma once

#include <stdint.h>

#include "game/model.h"

const uint32_t WHITE_PIXEL = 0x00FFFFFF;  // the window's ground

struct Frame {
  uint32_t pixels[CLIENT_HEIGHT][CLIENT_WIDTH];
};

// Rectangles as (left, top)-(right, bottom), right and bottom outside.
struct FrameArea {
  int left, top, right, bottom;
};

// A Windows colour reference (0x00BBGGRR) as a frame pixel.
inline uint32_t PixelOf(uint32_t colourRef) {
  return ((colourRef & 0xFF) << 16) | (colourRef & 0xFF00) | ((colourRef >> 16) & 0xFF);
}

void FillFrame(Frame& frame, uint32_t pixel);
