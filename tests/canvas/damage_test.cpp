// Repainting what the rules marked: the marked pixels are erased and
// painted, the rest of the shown frame stays as it was.
#include "canvas/damage.h"

#include <gtest/gtest.h>
#include <string.h>

#include "canvas/draw.h"

static PlayfieldPictures pictures;
static Frame shown, scratch, whole;
static Damage damage;
static FrameChanges changed;
const uint32_t SENTINEL = 0x00123456;

static GameState Ready() {
  GameState state;
  memset(&state, 0, sizeof state);
  state.phase = PHASE_READY;
  state.lives = 5;
  state.barX = 300;
  state.barY = 230;
  state.score = 40;
  return state;
}

TEST(Damage, OnlyMarkedPixelsAreRepaintedAndTheMarksClear) {
  ASSERT_TRUE(LoadPlayfieldPictures(pictures));
  GameState state = Ready();
  FillFrame(whole, WHITE_PIXEL);
  PaintPlayfield(whole, state, pictures);

  state = Ready();
  FillFrame(shown, SENTINEL);
  MarkArea(damage, {240, 200, 500, 260});  // the READY banner
  MarkArea(damage, {610, 430, 700, 500});  // cut by the frame's corner
  ClearChanges(changed);
  EXPECT_TRUE(RepaintMarked(damage, shown, scratch, state, pictures, changed));
  // The changes name the two areas as marked, cut to the frame.
  ASSERT_EQ(changed.count, 2);
  EXPECT_FALSE(changed.whole);
  EXPECT_EQ(changed.areas[0].left, 240);
  EXPECT_EQ(changed.areas[0].bottom, 260);
  EXPECT_EQ(changed.areas[1].left, 610);
  EXPECT_EQ(changed.areas[1].top, 430);
  EXPECT_EQ(changed.areas[1].right, 620);
  EXPECT_EQ(changed.areas[1].bottom, 440);
  for (int y = 0; y < CLIENT_HEIGHT; ++y) {
    for (int x = 0; x < CLIENT_WIDTH; ++x) {
      bool marked = (x >= 240 && x < 500 && y >= 200 && y < 260) || (x >= 610 && y >= 430);
      ASSERT_EQ(shown.pixels[y][x], marked ? whole.pixels[y][x] : SENTINEL) << x << ", " << y;
    }
  }
  EXPECT_EQ(state.hiScore, 40u);
  state.score = 90;
  ClearChanges(changed);
  EXPECT_FALSE(RepaintMarked(damage, shown, scratch, state, pictures, changed));
  EXPECT_FALSE(AnyChange(changed));
  EXPECT_EQ(state.hiScore, 40u);  // no paint, no raise
}

TEST(Damage, AreasOutsideTheFrameMarkNothing) {
  GameState state = Ready();
  MarkArea(damage, {-50, -50, -10, -10});
  MarkArea(damage, {620, 0, 700, 440});
  MarkArea(damage, {100, 100, 100, 200});  // empty
  EXPECT_FALSE(RepaintMarked(damage, shown, scratch, state, pictures, changed));
  MarkWhole(damage);
  EXPECT_TRUE(RepaintMarked(damage, shown, scratch, state, pictures, changed));
}
