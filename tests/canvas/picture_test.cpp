// Pictures from BMP and ICO files: the game's own, and small made-up ones
// that show row order, palette nibbles and colour order, and every way a
// file can be unreadable.
#include "canvas/picture.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

static std::vector<uint8_t> ReadFile(const std::string& name) {
  std::vector<uint8_t> bytes;
  FILE* file = fopen((std::string(RES_DIR) + "/" + name).c_str(), "rb");
  if (!file) return bytes;
  for (int c; (c = fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  fclose(file);
  return bytes;
}

static void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A BMP with a 40-byte info header: `palette` entries (0x00RRGGBB), then
// the pixel rows exactly as given.
static std::vector<uint8_t> MakeBmp(int width, int height, int bits,
                                    const std::vector<uint32_t>& palette,
                                    const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> bytes(54 + palette.size() * 4);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 10, static_cast<uint32_t>(bytes.size()));
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<uint32_t>(width));
  Put32(bytes, 22, static_cast<uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = static_cast<uint8_t>(bits);
  Put32(bytes, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) Put32(bytes, 54 + i * 4, palette[i]);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

static Picture picture;

TEST(Picture, GamePicturesKeepTheirSizeAndColours) {
  struct Case {
    const char* file;
    int width, height;
    int x, y;
    uint32_t pixel;
  } cases[] = {
      {"pictures/node.bmp", 32, 32, 0, 0, 0xFFFFFF},       // white ground
      {"pictures/bar.bmp", 32, 9, 16, 4, 0xC0C0C0},        // the tube's centre line
      {"pictures/bar.bmp", 32, 9, 2, 3, 0xFF0000},         // a red end
      {"pictures/bar.bmp", 32, 9, 0, 3, 0x800080},         // its purple outline
      {"pictures/leak.bmp", 8, 8, 4, 4, 0x000000},         // a black disc
      {"pictures/normal.bmp", 8, 8, 4, 4, 0xFFFFFF},       // white inside the ring
      {"pictures/get.bmp", 64, 32, 0, 31, 0xFFFFFF},       // 24-bit, white corner
      {"pictures/thanks.bmp", 113, 35, 112, 0, 0xFFFFFF},  // odd width: padded rows
      {"pictures/boo.bmp", 72, 35, 36, 10, 0x000000},      // filled solid black
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = ReadFile(c.file);
    ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), picture)) << c.file;
    EXPECT_EQ(picture.width, c.width) << c.file;
    EXPECT_EQ(picture.height, c.height) << c.file;
    EXPECT_EQ(picture.pixels[c.y * picture.width + c.x], c.pixel) << c.file;
  }
}

TEST(Picture, RowsAreBottomUpUnlessTheHeightIsNegative) {
  // 4-bit, 3 x 2: the high nibble is the left pixel; rows padded to 4 bytes.
  std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  std::vector<uint8_t> rows = {0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0};
  std::vector<uint8_t> bottomUp = MakeBmp(3, 2, 4, palette, rows);
  ASSERT_TRUE(DecodeBmp(bottomUp.data(), bottomUp.size(), picture));
  EXPECT_EQ(picture.pixels[0], 0x0000FFu);  // top row: the file's second
  EXPECT_EQ(picture.pixels[1], 0x00FF00u);
  EXPECT_EQ(picture.pixels[2], 0xFF0000u);
  EXPECT_EQ(picture.pixels[3], 0xFF0000u);  // bottom row: the file's first
  EXPECT_EQ(picture.pixels[5], 0x0000FFu);

  std::vector<uint8_t> topDown = MakeBmp(3, -2, 4, palette, rows);
  ASSERT_TRUE(DecodeBmp(topDown.data(), topDown.size(), picture));
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels[0], 0xFF0000u);
  EXPECT_EQ(picture.pixels[3], 0x0000FFu);
}

TEST(Picture, TrueColourRowsHoldBlueGreenRedAndPadding) {
  std::vector<uint8_t> rows = {0x01, 0x02, 0x03, 0x0A, 0x0B, 0x0C, 0, 0,
                               0x11, 0x12, 0x13, 0x1A, 0x1B, 0x1C, 0, 0};
  std::vector<uint8_t> bytes = MakeBmp(2, -2, 24, {}, rows);
  ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), picture));
  EXPECT_EQ(picture.pixels[0], 0x030201u);
  EXPECT_EQ(picture.pixels[1], 0x0C0B0Au);
  EXPECT_EQ(picture.pixels[2], 0x131211u);
  EXPECT_EQ(picture.pixels[3], 0x1C1B1Au);
}

TEST(Picture, UnreadableFilesGiveAnEmptyPicture) {
  std::vector<uint8_t> good = MakeBmp(2, 2, 8, {0xFFFFFF, 0}, {0, 1, 0, 0, 1, 0, 0, 0});
  ASSERT_TRUE(DecodeBmp(good.data(), good.size(), picture));
  struct Case {
    const char* what;
    size_t at;  // a 32-bit field to change, or 0 to cut the file
    uint32_t value;
    size_t size;
  } cases[] = {
      {"empty", 0, 0, 0},
      {"only the magic", 0, 0, 2},
      {"cut in the info header", 0, 0, 40},
      {"pixels one byte short", 0, 0, 0},
      {"not BM", 0, 0, 0},
      {"run-length compressed", 30, 1, 0},
      {"16 bits a pixel", 28, 16, 0},
      {"zero width", 18, 0, 0},
      {"negative width", 18, 0xFFFFFFFE, 0},
      {"too big for the room", 18, 5000, 0},
      {"more palette than the depth allows", 46, 257, 0},
      {"palette past the end", 46, 200, 0},
      {"pixels past the end", 10, 1000, 0},
      {"info header past the end", 14, 4000, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    if (std::string(c.what) == "more palette than the depth allows") {
      bytes.resize(bytes.size() + 2048);  // room enough to read them all
      Put32(bytes, c.at, c.value);
    } else if (std::string(c.what) == "pixels one byte short") {
      bytes.pop_back();
    } else if (c.size || std::string(c.what) == "empty") {
      bytes.resize(c.size);
    } else if (c.at) {
      Put32(bytes, c.at, c.value);
    } else {
      bytes[0] = 'X';
    }
    EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), picture)) << c.what;
    EXPECT_EQ(picture.width, 0) << c.what;
  }
}

TEST(Picture, IconIsOpaqueWhereItsMaskIsClear) {
  std::vector<uint8_t> bytes = ReadFile("pictures/app.ico");
  ASSERT_TRUE(DecodeIcon(bytes.data(), bytes.size(), picture));
  EXPECT_EQ(picture.width, 32);
  EXPECT_EQ(picture.height, 32);
  EXPECT_EQ(picture.pixels[0] >> 24, 0u);                // see-through corner
  EXPECT_EQ(picture.pixels[16 * 32 + 16] >> 24, 0xFFu);  // the bar across the middle
  bytes.resize(bytes.size() - 1);
  EXPECT_FALSE(DecodeIcon(bytes.data(), bytes.size(), picture));
  EXPECT_FALSE(DecodeIcon(bytes.data(), 10, picture));
}
