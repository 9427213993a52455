// Text from a glyph atlas: every character the game draws, in each of its
// fonts, as GDI draws it under Wine (read back by tools/atlas), with the
// advance GDI moves the pen by. Texts are Shift-JIS, as on Windows.
#pragma once

#include <stdint.h>

#include "canvas/frame.h"

enum FontId {
  FONT_BANNER,  // 28 px, bold, italic, "ＭＳ ゴシック": READY, GO, GAMEOVER
  FONT_STATUS,  // 12 px, "ＭＳ Ｐゴシック": score line and legend
  FONT_LABEL,   // 10 px, "ＭＳ Ｐゴシック": packet labels
  FONT_DIALOG,  // 9 points, "ＭＳ Ｐゴシック": the course screen and the boxes
  FONT_COUNT,
};

// One character: its coverage levels (0 to 16) in a box placed relative to
// the pen, which is the top-left corner of the text cell.
struct Glyph {
  uint16_t code;     // Shift-JIS: a single byte, or lead byte << 8 | trail
  uint16_t unicode;  // the same character in UTF-16
  int8_t left, top;
  uint8_t width, height;
  uint8_t advance;
  uint32_t levels;  // index of the first level in the font's level array
};

struct GlyphFont {
  const Glyph* glyphs;  // sorted by code
  int count;
  const uint8_t* levels;
  int cellHeight;  // from the top of the cell to its bottom, in pixels
};

extern const GlyphFont GLYPH_FONTS[FONT_COUNT];

// The intensities GDI blends with for the levels 0 to 16 of anti-aliased
// text: level n moves a channel from the ground towards the text colour
// within limits that this ramp sets.
extern const uint8_t GLYPH_RAMP[17];

// The glyph of `code` in `font`, or null when the atlas has none.
const Glyph* FindGlyph(FontId font, uint16_t code);

// Reads the character at `text` (one or two bytes) into `code`; returns
// the number of bytes it takes, 0 at the end of the string.
int NextCharacter(const char* text, uint16_t* code);

// Draws `text` with its top-left corner at (x, y) in the colour reference
// `colour`, background transparent, clipped to the frame; returns the pen's
// x after the text. A character without a glyph is skipped.
int DrawText(Frame& frame, FontId font, uint32_t colour, int x, int y, const char* text);

// How far the pen moves over `text`, in pixels.
int TextWidth(FontId font, const char* text);

// One pixel of a glyph at coverage `level` over `ground`, as GDI blends it.
uint32_t BlendGlyphPixel(uint32_t ground, uint32_t textPixel, int level);

// `text` in UTF-8, each character through the atlas's table (a character
// the atlas lacks becomes "?"), cut to fit `size` bytes with the zero.
void ShiftJisToUtf8(const char* text, char* out, int size);
