// The frame's drawing operations at their edges: the dot pattern, the left-out
// end point, and clipping of lines, pictures and fills to the frame.
#include "canvas/draw.h"

#include <gtest/gtest.h>

static Frame frame;
const uint32_t INK = 0x00ABCDEF;

static int Inked(int y, int from, int to) {
  int count = 0;
  for (int x = from; x < to; ++x) count += frame.pixels[y][x] == INK;
  return count;
}

TEST(DottedLine, ThreeOnThreeOffEndPointLeftOutEachLineAfresh) {
  FillFrame(frame, WHITE_PIXEL);
  DottedLine(frame, 10, 10, 23, 10, INK);
  DottedLine(frame, 23, 10, 36, 10, INK);  // starts with a dot again
  const bool expected[] = {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1,
                           1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0};
  for (int i = 0; i < 27; ++i) {
    EXPECT_EQ(frame.pixels[10][10 + i] == INK, expected[i]) << "x " << 10 + i;
  }
  EXPECT_EQ(Inked(9, 0, CLIENT_WIDTH) + Inked(11, 0, CLIENT_WIDTH), 0);
}

TEST(DottedLine, ClippedToTheFrameWithItsPatternKept) {
  FillFrame(frame, WHITE_PIXEL);
  DottedLine(frame, -5, 5, 5, 5, INK);  // dots at -5..-3 and 1..3
  EXPECT_EQ(Inked(5, 0, 10), 3);
  EXPECT_EQ(frame.pixels[5][1], INK);
  EXPECT_EQ(frame.pixels[5][0], WHITE_PIXEL);
  DottedLine(frame, 700, -40, 900, 600, INK);  // wholly outside
  DottedLine(frame, 613, 433, 640, 460, INK);  // its third dot on the corner
  EXPECT_EQ(frame.pixels[439][619], INK);
}

TEST(Blit, CopiesTheGroundToAndClipsAtEveryEdge) {
  Picture picture;
  picture.width = 3;
  picture.height = 2;
  for (int i = 0; i < 6; ++i) picture.pixels[i] = 0x000100u * (i + 1);
  struct Case {
    int x, y, width, height;
    int atX, atY;  // a frame pixel to look at
    uint32_t pixel;
  } cases[] = {
      {-1, -1, 3, 2, 0, 0, 0x000500},  // only the bottom right two
      {-1, -1, 3, 2, 1, 0, 0x000600},        {618, 438, 3, 2, 619, 439, 0x000500},
      {618, 438, 3, 2, 0, 439, WHITE_PIXEL},  // nothing spills into the next row
      {10, 20, 2, 2, 12, 20, WHITE_PIXEL},    // no wider than asked
      {10, 20, 9, 9, 12, 21, 0x000600},       // no wider than the picture
      {10, 20, 9, 9, 13, 21, WHITE_PIXEL},
  };
  for (const Case& c : cases) {
    FillFrame(frame, WHITE_PIXEL);
    Blit(frame, picture, c.x, c.y, c.width, c.height);
    EXPECT_EQ(frame.pixels[c.atY][c.atX], c.pixel) << c.x << ", " << c.y;
  }
  Blit(frame, picture, -10, 500, 3, 2);  // wholly outside: nothing, no harm
}

TEST(FillArea, ClippedToTheFrame) {
  FillFrame(frame, WHITE_PIXEL);
  FillArea(frame, {-5, -5, 2, 1}, INK);
  FillArea(frame, {610, 430, 700, 500}, INK);
  EXPECT_EQ(Inked(0, 0, 10), 2);
  EXPECT_EQ(Inked(1, 0, 10), 0);
  EXPECT_EQ(Inked(439, 600, CLIENT_WIDTH), 10);
}
