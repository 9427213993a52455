// The changed areas of a frame: every marked pixel covered, never more
// areas than the list holds.
#include "canvas/changes.h"

#include <gtest/gtest.h>
#include <stdlib.h>

static bool Covered(const FrameChanges& changes, int x, int y) {
  if (changes.whole) return true;
  for (int i = 0; i < changes.count; ++i) {
    const FrameArea& a = changes.areas[i];
    if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) return true;
  }
  return false;
}

TEST(FrameChanges, AreasAreClippedAndEmptyOrCoveredOnesAddNothing) {
  FrameChanges changes = {};
  AddChange(changes, {600, 430, 700, 500});
  AddChange(changes, {-5, -5, 0, 10});       // outside
  AddChange(changes, {100, 100, 100, 200});  // empty
  AddChange(changes, {605, 431, 610, 440});  // inside the first
  ASSERT_EQ(changes.count, 1);
  EXPECT_EQ(changes.areas[0].right, 620);
  EXPECT_EQ(changes.areas[0].bottom, 440);
  ChangeWhole(changes);
  AddChange(changes, {0, 0, 10, 10});
  EXPECT_TRUE(changes.whole);
  EXPECT_EQ(changes.count, 0);
  ClearChanges(changes);
  EXPECT_FALSE(AnyChange(changes));
}

TEST(FrameChanges, AFullListGrowsTheNearestAreaAndStillCoversEveryPixel) {
  FrameChanges changes = {};
  // A row of 24 squares, then one beside the sixth: the sixth grows.
  for (int i = 0; i < 24; ++i) AddChange(changes, {i * 25, 0, i * 25 + 10, 10});
  ASSERT_EQ(changes.count, 24);
  AddChange(changes, {5 * 25 + 10, 0, 5 * 25 + 12, 10});
  ASSERT_EQ(changes.count, 24);
  EXPECT_EQ(changes.areas[5].left, 125);
  EXPECT_EQ(changes.areas[5].right, 137);
  EXPECT_EQ(changes.areas[4].right, 110);

  // Hundreds of scattered marks, as a busy step makes.
  static bool marked[CLIENT_HEIGHT][CLIENT_WIDTH];
  ClearChanges(changes);
  srand(7);
  for (int n = 0; n < 400; ++n) {
    int x = rand() % 640 - 10, y = rand() % 460 - 10, w = rand() % 40, h = rand() % 30;
    AddChange(changes, {x, y, x + w, y + h});
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) {
        if (px >= 0 && px < CLIENT_WIDTH && py >= 0 && py < CLIENT_HEIGHT) marked[py][px] = true;
      }
    }
  }
  EXPECT_LE(changes.count, 24);
  EXPECT_FALSE(changes.whole);
  for (int y = 0; y < CLIENT_HEIGHT; ++y) {
    for (int x = 0; x < CLIENT_WIDTH; ++x) {
      if (!marked[y][x]) continue;
      ASSERT_TRUE(Covered(changes, x, y)) << x << ", " << y;
    }
  }
}
