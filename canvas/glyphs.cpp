#include "canvas/glyphs.h"

// Made by tools/atlas/make-atlas.sh; defines GLYPH_FONTS.
#include "canvas/glyph_atlas.inc"

static const Glyph* SearchGlyph(const GlyphFont& table, uint16_t code) {
  int low = 0, high = table.count;
  while (low < high) {
    int middle = (low + high) / 2;
    if (table.glyphs[middle].code < code) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < table.count && table.glyphs[low].code == code ? &table.glyphs[low] : nullptr;
}

// What the last search of each bucket of codes found, per font: a frame
// looks the same few characters up again and again, and a search's
// branches are what a browser's compiled code pays most for.
const int GLYPH_BUCKETS = 256;
struct GlyphMemo {
  uint16_t code[GLYPH_BUCKETS];
  int16_t found[GLYPH_BUCKETS];  // 0 nothing kept, -1 no glyph, else index + 1
};
static GlyphMemo glyphMemos[FONT_COUNT];

const Glyph* FindGlyph(FontId font, uint16_t code) {
  const GlyphFont& table = GLYPH_FONTS[font];
  GlyphMemo& memo = glyphMemos[font];
  int bucket = (code ^ code >> 8) & (GLYPH_BUCKETS - 1);
  if (memo.found[bucket] != 0 && memo.code[bucket] == code) {
    return memo.found[bucket] > 0 ? &table.glyphs[memo.found[bucket] - 1] : nullptr;
  }
  const Glyph* glyph = SearchGlyph(table, code);
  memo.code[bucket] = code;
  memo.found[bucket] = static_cast<int16_t>(glyph ? glyph - table.glyphs + 1 : -1);
  return glyph;
}

// The last blend of each level: a text's pixels mostly fall on one ground,
// and a blend costs a few divisions.
struct BlendMemo {
  uint32_t ground[17], result[17];
};

static void DrawGlyph(Frame& frame, const GlyphFont& table, const Glyph& glyph, uint32_t pixel,
                      int penX, int penY, BlendMemo& memo) {
  const uint8_t* levels = table.levels + glyph.levels;
  int left = penX + glyph.left;
  // The columns of the glyph that fall inside the frame.
  int first = left < 0 ? -left : 0;
  int last = left + glyph.width > CLIENT_WIDTH ? CLIENT_WIDTH - left : glyph.width;
  for (int row = 0; row < glyph.height; ++row) {
    int y = penY + glyph.top + row;
    if (y < 0 || y >= CLIENT_HEIGHT) continue;
    const uint8_t* rowLevels = levels + row * glyph.width;
    uint32_t* target = frame.pixels[y] + left + first;
    for (int column = first; column < last; ++column, ++target) {
      unsigned level = rowLevels[column];
      // GDI leaves the faintest level alone, as it does an untouched pixel.
      if (level <= 1) continue;
      level = level > 16 ? 16 : level;
      uint32_t ground = *target;
      if (memo.ground[level] != ground) {
        memo.ground[level] = ground;
        memo.result[level] = BlendGlyphPixel(ground, pixel, level);
      }
      *target = memo.result[level];
    }
  }
}

int DrawText(Frame& frame, FontId font, uint32_t colour, int x, int y, const char* text) {
  const GlyphFont& table = GLYPH_FONTS[font];
  uint32_t pixel = PixelOf(colour);
  BlendMemo memo;
  for (uint32_t& ground : memo.ground) ground = 0xFFFFFFFF;  // no frame pixel has a top byte
  uint16_t code;
  for (int bytes; (bytes = NextCharacter(text, &code)) != 0; text += bytes) {
    const Glyph* glyph = FindGlyph(font, code);
    if (!glyph) continue;
    DrawGlyph(frame, table, *glyph, pixel, x, y, memo);
    x += glyph->advance;
  }
  return x;
}

int TextWidth(FontId font, const char* text) {
  int width = 0;
  uint16_t code;
  for (int bytes; (bytes = NextCharacter(text, &code)) != 0; text += bytes) {
    const Glyph* glyph = FindGlyph(font, code);
    if (glyph) width += glyph->advance;
  }
  return width;
}

void ShiftJisToUtf8(const char* text, char* out, int size) {
  int used = 0;
  uint16_t code;
  for (int bytes; (bytes = NextCharacter(text, &code)) != 0; text += bytes) {
    uint32_t unicode = code < 0x80 ? code : '?';
    if (code >= 0x80) {
      for (int font = 0; font < FONT_COUNT && unicode == '?'; ++font) {
        const Glyph* glyph = FindGlyph(static_cast<FontId>(font), code);
        if (glyph) unicode = glyph->unicode;
      }
    }
    char encoded[3];
    int length;
    if (unicode < 0x80) {
      encoded[0] = static_cast<char>(unicode);
      length = 1;
    } else if (unicode < 0x800) {
      encoded[0] = static_cast<char>(0xC0 | (unicode >> 6));
      encoded[1] = static_cast<char>(0x80 | (unicode & 0x3F));
      length = 2;
    } else {
      encoded[0] = static_cast<char>(0xE0 | (unicode >> 12));
      encoded[1] = static_cast<char>(0x80 | ((unicode >> 6) & 0x3F));
      encoded[2] = static_cast<char>(0x80 | (unicode & 0x3F));
      length = 3;
    }
    if (used + length >= size) break;
    for (int i = 0; i < length; ++i) out[used++] = encoded[i];
  }
  if (size > 0) out[used] = '\0';
}
