// The frame in a window of any size: the whole multiple, the centring, the
// points of the window in the frame, and the scaled copy of an area.
#include "canvas/placement.h"

#include <gtest/gtest.h>

#include <vector>

// The scale is the largest whole number that fits both ways, and never below 1. 3000 x 900 has
// room for four frames across but only two down, so the scale is 2 and left is (3000 - 2 * 620) /
// 2 = 880. An odd remainder rounds down: 1239 leaves 619, so left is 309.
TEST(PlaceFrame, LargestWholeMultipleCentred) {
  struct Case {
    int width, height, scale, left, top;
  } cases[] = {
      {620, 440, 1, 0, 0},     {1024, 768, 1, 202, 164}, {1239, 879, 1, 309, 219},
      {1240, 880, 2, 0, 0},    {1400, 1000, 2, 80, 60},  {1920, 1080, 2, 340, 100},
      {1860, 1320, 3, 0, 0},   {3000, 900, 2, 880, 10},  {700, 2000, 1, 40, 780},
      {500, 300, 1, -60, -70},  // smaller than the frame: its middle
  };
  for (const Case& c : cases) {
    FramePlacement place = PlaceFrame(c.width, c.height);
    EXPECT_EQ(place.scale, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(place.left, c.left) << c.width << "x" << c.height;
    EXPECT_EQ(place.top, c.top) << c.width << "x" << c.height;
  }
}

// Points left of or above the frame must round down, not towards zero. With left 80 and scale 2, x
// = 79 gives -1 / 2, which has to be -1; plain integer division would give 0 and put a margin
// point on the frame's first column.
TEST(PlaceFrame, WindowPointsBecomeFramePoints) {
  FramePlacement place = {2, 80, 60};
  struct Case {
    int x, y, frameX, frameY;
  } cases[] = {
      {80, 60, 0, 0},        {81, 61, 0, 0},        {82, 63, 1, 1},
      {79, 59, -1, -1},      {78, 58, -1, -1},      {77, 57, -2, -2},
      {1319, 939, 619, 439}, {1320, 940, 620, 440}, {0, 0, -40, -30},
  };
  for (const Case& c : cases) {
    // WindowToFrame changes the point in place, so it works on copies and the messages can still
    // name the window point.
    int x = c.x, y = c.y;
    WindowToFrame(place, &x, &y);
    EXPECT_EQ(x, c.frameX) << c.x << ", " << c.y;
    EXPECT_EQ(y, c.frameY) << c.x << ", " << c.y;
  }
}

static Frame frame;
// No copied pixel can equal this: the test's largest is 0x001B726B, or 0xFF1B726B with the alpha
// bits set.
const uint32_t UNTOUCHED = 0xDEADBEEF;

// Every pixel of the window: inside `written` the frame's pixel under it
// (with `setBits`), elsewhere untouched, the padding of each row included.
static void ExpectWindow(const std::vector<uint32_t>& pixels, WindowPixels window,
                         FramePlacement place, FrameArea written, uint32_t setBits) {
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.pitch; ++x) {
      uint32_t expected = UNTOUCHED;
      if (x >= written.left && x < written.right && y >= written.top && y < written.bottom) {
        // Truncating is enough here, because no case's written area starts left of or above the
        // placed frame, so neither difference is negative.
        int fx = (x - place.left) / place.scale, fy = (y - place.top) / place.scale;
        expected = frame.pixels[fy][fx] | setBits;
      }
      // The pitch counts pixels, not bytes. The assertion leaves this helper at the first wrong
      // pixel, and the caller goes on to its next case.
      ASSERT_EQ(pixels[y * window.pitch + x], expected) << x << ", " << y;
    }
  }
}

TEST(ScaleArea, CopiesSquaresOfTheAreaClippedToTheWindow) {
  for (int y = 0; y < CLIENT_HEIGHT; ++y) {
    // The width is below 4096, so row and column do not overlap and each pixel has its own value;
    // a copy from the wrong place shows.
    for (int x = 0; x < CLIENT_WIDTH; ++x) frame.pixels[y][x] = (y << 12) | x;
  }
  struct Case {
    const char* what;
    int width, height, pitch;
    // Set by hand, not by PlaceFrame, so the last case can have scale 2 in a window too small for
    // it. There the area's bottom is 10 * 2 - 11 = 9, and window row 0 shows frame row (0 + 11) /
    // 2 = 5.
    FramePlacement place;
    FrameArea area, written;
    uint32_t setBits;
  } cases[] = {
      {"1x, a small area", 700, 500, 704, {1, 40, 30}, {10, 20, 13, 22}, {50, 50, 53, 52}, 0},
      {"2x, a small area",
       1400,
       1000,
       1408,
       {2, 80, 60},
       {10, 20, 13, 22},
       {100, 100, 106, 104},
       0},
      {"3x, the whole frame", 1860, 1320, 1860, {3, 0, 0}, {0, 0, 620, 440}, {0, 0, 1860, 1320}, 0},
      {"2x, with an alpha channel",
       1240,
       880,
       1240,
       {2, 0, 0},
       {600, 430, 620, 440},
       {1200, 860, 1240, 880},
       0xFF000000},
      {"a window smaller than the frame",
       500,
       300,
       512,
       {1, -60, -70},
       {0, 0, 620, 440},
       {0, 0, 500, 300},
       0},
      {"an area past the frame's edge",
       1400,
       1000,
       1400,
       {2, 80, 60},
       {610, -5, 700, 3},
       {1300, 60, 1320, 66},
       0},
      {"an area outside the window", 500, 300, 500, {1, -60, -70}, {0, 0, 50, 50}, {0, 0, 0, 0}, 0},
      {"a square cut by the window's top",
       1200,
       900,
       1200,
       {2, -20, -11},
       {0, 0, 20, 10},
       {0, 0, 20, 9},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> pixels(static_cast<size_t>(c.pitch) * c.height, UNTOUCHED);
    WindowPixels window = {pixels.data(), c.width, c.height, c.pitch};
    FrameArea written = ScaleArea(frame, c.area, c.place, window, c.setBits);
    // Equal left and right mark a case where nothing is drawn. Any empty area will do as the
    // result, and ExpectWindow then wants the whole window untouched.
    if (c.written.left == c.written.right) {
      EXPECT_TRUE(written.left >= written.right || written.top >= written.bottom);
    } else {
      EXPECT_EQ(written.left, c.written.left);
      EXPECT_EQ(written.top, c.written.top);
      EXPECT_EQ(written.right, c.written.right);
      EXPECT_EQ(written.bottom, c.written.bottom);
    }
    ExpectWindow(pixels, window, c.place, c.written, c.setBits);
  }
}
