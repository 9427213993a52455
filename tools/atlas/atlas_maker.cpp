// Makes the glyph atlas of the native and web front ends: draws every
// character of the text catalog with GDI, in the fonts the Windows program
// makes, reads the pixels back as coverage levels and writes them out as
// C++ (canvas/glyph_atlas.inc). Then it checks its own work: every text of
// the catalog, drawn whole by GDI in black and in each colour the game uses,
// over a white and over a patterned ground, must equal the same text put
// together from the atlas. Runs under Wine with the game's fonts.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "canvas/catalog.h"
#include "canvas/glyphs.h"
#include "game/layout.h"
#include "gfx/drawing.h"

// A text and its ground are drawn in a strip this big, the pen at (PEN_X, PEN_Y).
const int STRIP_WIDTH = 2400;
const int STRIP_HEIGHT = 64;
const int PEN_X = 32;
const int PEN_Y = 16;

const int MAX_GLYPHS = 1024;
const int MAX_LEVELS = 400000;

struct Strip {
  HDC dc;
  HBITMAP bitmap;
  uint32_t* bits;  // top down, 0x00RRGGBB
};

static Strip MakeStrip() {
  Strip strip;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = STRIP_WIDTH;
  info.bmiHeader.biHeight = -STRIP_HEIGHT;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  strip.dc = CreateCompatibleDC(NULL);
  strip.bitmap = CreateDIBSection(strip.dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  strip.bits = static_cast<uint32_t*>(bits);
  SelectObject(strip.dc, strip.bitmap);
  SetBkMode(strip.dc, TRANSPARENT);
  return strip;
}

// White, or a pattern of colours that puts every blend through its paces.
static uint32_t Ground(int x, int y, bool patterned) {
  if (!patterned) return 0x00FFFFFF;
  uint32_t seed = static_cast<uint32_t>(x * 7919 + y * 104729);
  seed = seed * 1103515245u + 12345u;
  return (seed >> 8) & 0x00FFFFFF;
}

static void Paint(Strip& strip, bool patterned) {
  GdiFlush();
  for (int y = 0; y < STRIP_HEIGHT; ++y) {
    for (int x = 0; x < STRIP_WIDTH; ++x) strip.bits[y * STRIP_WIDTH + x] = Ground(x, y, patterned);
  }
}

static void DrawWithGdi(Strip& strip, HFONT font, COLORREF colour, const char* text) {
  SelectObject(strip.dc, font);
  SetTextColor(strip.dc, colour);
  TextOutA(strip.dc, PEN_X, PEN_Y, text, lstrlenA(text));
  GdiFlush();
}

struct AtlasFont {
  HFONT font;
  const char* name;
  int cellHeight;
  Glyph glyphs[MAX_GLYPHS];
  int count;
};

static uint8_t levels[MAX_LEVELS];
static int levelCount;
static AtlasFont fonts[FONT_COUNT];
// Levels of each font start where the previous font's end.
static int fontLevelStart[FONT_COUNT + 1];

static int LevelOf(uint32_t pixel, bool* known) {
  uint32_t blue = pixel & 0xFF, green = (pixel >> 8) & 0xFF, red = (pixel >> 16) & 0xFF;
  if (blue != green || green != red) *known = false;
  if (blue == 0xFF) return 0;
  for (int level = 1; level <= 16; ++level) {
    if (GLYPH_RAMP[16 - level] == blue) return level;
  }
  *known = false;
  return 0;
}

static uint16_t UnicodeOf(const char* bytes, int length) {
  wchar_t wide[2] = {};
  MultiByteToWideChar(932, 0, bytes, length, wide, 2);
  return static_cast<uint16_t>(wide[0]);
}

// Reads one character as GDI draws it in black on white.
static bool Capture(Strip& strip, AtlasFont& atlas, uint16_t code) {
  char bytes[3] = {};
  int length = code > 0xFF ? 2 : 1;
  if (length == 2) {
    bytes[0] = static_cast<char>(code >> 8);
    bytes[1] = static_cast<char>(code & 0xFF);
  } else {
    bytes[0] = static_cast<char>(code);
  }
  Paint(strip, false);
  DrawWithGdi(strip, atlas.font, 0, bytes);
  int left = STRIP_WIDTH, top = STRIP_HEIGHT, right = -1, bottom = -1;
  for (int y = 0; y < STRIP_HEIGHT; ++y) {
    for (int x = 0; x < STRIP_WIDTH; ++x) {
      if (strip.bits[y * STRIP_WIDTH + x] == 0x00FFFFFF) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  Glyph& glyph = atlas.glyphs[atlas.count++];
  SIZE extent;
  GetTextExtentPoint32A(strip.dc, bytes, length, &extent);
  glyph.code = code;
  glyph.unicode = UnicodeOf(bytes, length);
  glyph.advance = static_cast<uint8_t>(extent.cx);
  glyph.levels = static_cast<uint32_t>(levelCount);
  if (right < 0) {  // a blank
    glyph.left = glyph.top = 0;
    glyph.width = glyph.height = 0;
    return true;
  }
  glyph.left = static_cast<int8_t>(left - PEN_X);
  glyph.top = static_cast<int8_t>(top - PEN_Y);
  glyph.width = static_cast<uint8_t>(right - left + 1);
  glyph.height = static_cast<uint8_t>(bottom - top + 1);
  bool known = true;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (levelCount >= MAX_LEVELS) return false;
      levels[levelCount++] = static_cast<uint8_t>(LevelOf(strip.bits[y * STRIP_WIDTH + x], &known));
    }
  }
  if (!known) fprintf(stderr, "atlas: %s %04X: a pixel no level explains\n", atlas.name, code);
  return known && left > 0 && top > 0 && right < STRIP_WIDTH - 1 && bottom < STRIP_HEIGHT - 1;
}

static const Glyph* Find(const AtlasFont& atlas, uint16_t code) {
  for (int i = 0; i < atlas.count; ++i) {
    if (atlas.glyphs[i].code == code) return &atlas.glyphs[i];
  }
  return nullptr;
}

// The text put together from the atlas, over the strip's present ground.
static void DrawFromAtlas(Strip& strip, const AtlasFont& atlas, COLORREF colour, const char* text) {
  uint32_t pixel = PixelOf(colour);
  int penX = PEN_X;
  uint16_t code;
  for (int bytes; (bytes = NextCharacter(text, &code)) != 0; text += bytes) {
    const Glyph* glyph = Find(atlas, code);
    for (int row = 0; row < glyph->height; ++row) {
      for (int column = 0; column < glyph->width; ++column) {
        int level = levels[glyph->levels + row * glyph->width + column];
        int x = penX + glyph->left + column, y = PEN_Y + glyph->top + row;
        if (level <= 1 || x < 0 || x >= STRIP_WIDTH) continue;
        uint32_t& target = strip.bits[y * STRIP_WIDTH + x];
        target = BlendGlyphPixel(target, pixel, level);
      }
    }
    penX += glyph->advance;
  }
}

static uint32_t expected[STRIP_WIDTH * STRIP_HEIGHT];

static bool Check(Strip& strip, const AtlasFont& atlas, COLORREF colour, bool patterned,
                  const char* text) {
  Paint(strip, patterned);
  DrawFromAtlas(strip, atlas, colour, text);
  memcpy(expected, strip.bits, sizeof expected);
  Paint(strip, patterned);
  DrawWithGdi(strip, atlas.font, colour, text);
  for (int i = 0; i < STRIP_WIDTH * STRIP_HEIGHT; ++i) {
    if (strip.bits[i] != expected[i]) {
      fprintf(stderr, "atlas: %s, colour %06lX%s: pixel (%d, %d) is %06X, the atlas gives %06X\n",
              atlas.name, colour, patterned ? " on a pattern" : "", i % STRIP_WIDTH - PEN_X,
              i / STRIP_WIDTH - PEN_Y, strip.bits[i], expected[i]);
      return false;
    }
  }
  return true;
}

static void WriteFont(FILE* out, const AtlasFont& atlas, int index) {
  fprintf(out, "\n// %s: %d characters.\nstatic const Glyph GLYPHS_%d[] = {\n", atlas.name,
          atlas.count, index);
  for (int i = 0; i < atlas.count; ++i) {
    const Glyph& g = atlas.glyphs[i];
    fprintf(out, "    {0x%04X, 0x%04X, %d, %d, %u, %u, %u, %u},\n", g.code, g.unicode, g.left,
            g.top, g.width, g.height, g.advance, g.levels - fontLevelStart[index]);
  }
  fprintf(out, "};\nstatic const uint8_t LEVELS_%d[] = {", index);
  for (int i = fontLevelStart[index]; i < fontLevelStart[index + 1]; ++i) {
    fprintf(out, "%s%d,", (i - fontLevelStart[index]) % 40 == 0 ? "\n    " : "", levels[i]);
  }
  fprintf(out, "\n};\n");
}

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  CreateFontsAndBlitDC(NULL);
  HDC screen = GetDC(NULL);
  int dialogHeight = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(NULL, screen);
  HFONT dialogFont = CreateFontA(dialogHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH, "ＭＳ Ｐゴシック");
  fonts[FONT_BANNER] = {drawing.bannerFont, "banner font", 0, {}, 0};
  fonts[FONT_STATUS] = {drawing.statusFont, "status font", 0, {}, 0};
  fonts[FONT_LABEL] = {drawing.labelFont, "label font", 0, {}, 0};
  fonts[FONT_DIALOG] = {dialogFont, "dialog font", 0, {}, 0};

  static TextCatalog catalog;
  BuildTextCatalog(catalog);
  Strip strip = MakeStrip();
  bool good = true;
  for (int f = 0; f < FONT_COUNT; ++f) {
    AtlasFont& atlas = fonts[f];
    fontLevelStart[f] = levelCount;
    SelectObject(strip.dc, atlas.font);
    TEXTMETRICA metrics;
    GetTextMetricsA(strip.dc, &metrics);
    atlas.cellHeight = metrics.tmHeight;
    // Every character the catalog has in this font, in code order.
    static bool wanted[0x10000];
    memset(wanted, 0, sizeof wanted);
    for (int t = 0; t < catalog.count; ++t) {
      if (catalog.texts[t].font != f) continue;
      const char* text = catalog.texts[t].text;
      uint16_t code;
      for (int bytes; (bytes = NextCharacter(text, &code)) != 0; text += bytes) wanted[code] = true;
    }
    for (int code = 1; code < 0x10000; ++code) {
      if (!wanted[code]) continue;
      if (atlas.count == MAX_GLYPHS || !Capture(strip, atlas, static_cast<uint16_t>(code))) {
        fprintf(stderr, "atlas: %s %04X cannot be captured\n", atlas.name, code);
        good = false;
      }
    }
    fontLevelStart[f + 1] = levelCount;
  }

  const COLORREF colours[] = {0x00000000,      0x00FFFFFF,      STATUS_COLOUR, LABEL_COLOUR,
                              READY_GO_COLOUR, GAMEOVER_COLOUR, 0x00336699};
  int checks = 0;
  for (int t = 0; t < catalog.count && good; ++t) {
    const CatalogText& entry = catalog.texts[t];
    for (COLORREF colour : colours) {
      for (int patterned = 0; patterned < 2 && good; ++patterned) {
        good = Check(strip, fonts[entry.font], colour, patterned != 0, entry.text);
        ++checks;
      }
    }
  }
  if (!good) return 1;
  fprintf(stderr, "atlas: %d texts checked %d ways, all equal to GDI\n", catalog.count, checks);

  printf("// The glyph atlas, made by tools/atlas/make-atlas.sh: each character as\n");
  printf("// GDI draws it under Wine. Do not edit; make it again.\n");
  for (int f = 0; f < FONT_COUNT; ++f) WriteFont(stdout, fonts[f], f);
  printf("\nconst GlyphFont GLYPH_FONTS[FONT_COUNT] = {\n");
  for (int f = 0; f < FONT_COUNT; ++f) {
    printf("    {GLYPHS_%d, %d, LEVELS_%d, %d},\n", f, fonts[f].count, f, fonts[f].cellHeight);
  }
  printf("};\n");
  return 0;
}
