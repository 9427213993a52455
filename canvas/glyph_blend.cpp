// How GDI blends anti-aliased text into a 32-bit DIB; the atlas maker
// uses it too, to read levels back and to check its own work.
#include "canvas/glyphs.h"

const uint8_t GLYPH_RAMP[17] = {0x00, 0x4d, 0x68, 0x7c, 0x8c, 0x9a, 0xa7, 0xb2, 0xbd,
                                0xc7, 0xd0, 0xd9, 0xe1, 0xe9, 0xf0, 0xf8, 0xff};

// One channel: from the ground towards the text's value, as far as the
// level's limits allow.
static uint32_t BlendChannel(uint32_t ground, uint32_t text, uint32_t lowest, uint32_t highest) {
  if (ground == text) return ground;
  if (ground > text) return text + (ground - text) * (highest - text) / (0xFF - text);
  return text - (text - ground) * (text - lowest) / text;
}

uint32_t BlendGlyphPixel(uint32_t ground, uint32_t textPixel, int level) {
  if (level >= 16) return textPixel;
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t text = (textPixel >> shift) & 0xFF;
    uint32_t lowest = GLYPH_RAMP[level] * text / 0xFF;
    uint32_t highest = GLYPH_RAMP[16 - level] + (0xFF - GLYPH_RAMP[16 - level]) * text / 0xFF;
    result |= BlendChannel((ground >> shift) & 0xFF, text, lowest, highest) << shift;
  }
  return result;
}
