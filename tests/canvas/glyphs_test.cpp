// Text from the atlas: Shift-JIS walking, the blend of anti-aliased
// pixels as Wine's GDI drew them, and the characters the game shows.
#include "canvas/glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include "canvas/catalog.h"
#include "canvas/draw.h"

TEST(Glyphs, ShiftJisCharactersAreOneOrTwoBytes) {
  struct Case {
    const char* text;
    int bytes;
    uint16_t code;
  } cases[] = {
      {"A", 1, 0x41},          {"\x82\xA0", 2, 0x82A0},  // hiragana a
      {"\x95\x5C", 2, 0x955C},                           // a trail byte that is a backslash
      {"\xB1", 1, 0xB1},                                 // half-width katakana
      {"\x82", 1, 0x82},                                 // a lead byte cut off by the end
  };
  for (const Case& c : cases) {
    uint16_t code = 0;
    EXPECT_EQ(NextCharacter(c.text, &code), c.bytes) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
  uint16_t code;
  EXPECT_EQ(NextCharacter("", &code), 0);
}

// Banner pixels of the READY text over white, read from a screenshot of
// the Windows program under Wine: text colour (0, 85, 85).
TEST(Glyphs, AntiAliasedPixelsBlendAsWineDrewThem) {
  struct Case {
    uint32_t ground, text;
    int level;
    uint32_t blended;
  } cases[] = {
      {0xFFFFFF, 0x005555, 15, 0x4D8888}, {0xFFFFFF, 0x005555, 14, 0x689A9A},
      {0xFFFFFF, 0x005555, 13, 0x7CA7A7}, {0xFFFFFF, 0x005555, 9, 0xB2CBCB},
      {0xFFFFFF, 0x005555, 3, 0xE9F0F0},  {0xFFFFFF, 0x005555, 16, 0x005555},
      {0x005555, 0x005555, 7, 0x005555},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendGlyphPixel(c.ground, c.text, c.level), c.blended) << "level " << c.level;
  }
}

TEST(Glyphs, EveryCharacterOfEveryTextIsInItsFont) {
  static TextCatalog catalog;
  BuildTextCatalog(catalog);
  ASSERT_GT(catalog.count, 104);  // the labels alone are 104
  for (int t = 0; t < catalog.count; ++t) {
    const char* text = catalog.texts[t].text;
    uint16_t code;
    for (int bytes; (bytes = NextCharacter(text, &code)) != 0; text += bytes) {
      EXPECT_NE(FindGlyph(catalog.texts[t].font, code), nullptr)
          << "font " << catalog.texts[t].font << ", text " << t << ", code " << code;
    }
  }
}

// Lookups are remembered: a character looked up after another one that
// is kept in the same place must still be found as itself, or not at all.
TEST(Glyphs, ALookupFindsTheCharacterAskedWhateverCameBefore) {
  // 'C' and hiragana small "tsu" (0x82C1) share a place; so do 'S' and 0x9FCC.
  const uint16_t codes[] = {0x43, 0x82C1, 0x43, 0x82C1, 0x53, 0x9FCC, 0x9FCC, 0x53, 0x01, 0x43};
  for (FontId font : {FONT_STATUS, FONT_LABEL}) {
    for (uint16_t code : codes) {
      const Glyph* glyph = FindGlyph(font, code);
      if (font == FONT_STATUS && (code == 0x43 || code == 0x53)) {
        ASSERT_NE(glyph, nullptr) << "\"SCORE\" is drawn in the status font";
      }
      if (code == 0x01) {
        EXPECT_EQ(glyph, nullptr) << "font " << font;
      }
      if (glyph) {
        EXPECT_EQ(glyph->code, code) << "font " << font;
      }
    }
  }
}

TEST(Glyphs, SmallFontsDrawInTheTextColourOnlyAndSkipUnknownCharacters) {
  static Frame frame;
  FillFrame(frame, WHITE_PIXEL);
  int end = DrawText(frame, FONT_STATUS, 0x00EE0000, 100, 100, "SCORE");
  EXPECT_EQ(end, 100 + TextWidth(FONT_STATUS, "SCORE"));
  EXPECT_GT(end, 100);
  EXPECT_EQ(TextWidth(FONT_STATUS, "SC\x01ORE"), TextWidth(FONT_STATUS, "SCORE"));
  int inked = 0;
  for (auto& row : frame.pixels) {
    for (uint32_t pixel : row) {
      if (pixel == WHITE_PIXEL) continue;
      EXPECT_EQ(pixel, 0x0000EEu);
      ++inked;
    }
  }
  EXPECT_GT(inked, 20);
}
