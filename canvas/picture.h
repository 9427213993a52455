// Pictures read from Windows BMP files (4-bit with a palette, 8-bit with a
// palette, 24-bit), kept at their own size in frame pixels.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "canvas/frame.h"

// Room for the largest picture of the game (the 113 x 35 thanks badge).
const int PICTURE_MAX_PIXELS = 4096;

struct Picture {
  int width, height;
  uint32_t pixels[PICTURE_MAX_PIXELS];  // rows top down
};

// Decodes a whole BMP file (pixels 0x00RRGGBB). Anything it cannot read whole, or larger than
// the room above, gives false and an empty picture: nothing is then drawn.
bool DecodeBmp(const uint8_t* bytes, size_t size, Picture& picture);

// Decodes the first image of an ICO file, 0xAARRGGBB with the see-through
// pixels of its mask at alpha 0.
bool DecodeIcon(const uint8_t* bytes, size_t size, Picture& picture);
