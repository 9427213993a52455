// The native playfield painter on its own: what a record draws and where,
// and the high score it raises. The frames as a whole are compared with
// the Windows painter's in frame_match_test.cpp.
#include "canvas/playfield.h"

#include <gtest/gtest.h>
#include <string.h>

#include "canvas/draw.h"

static PlayfieldPictures pictures;
// Both keep what the last test painted, so a test that looks at their pixels fills them first.
static Frame frame, other;
// This must be a colour the painter does not draw, since any pixel of it left after painting
// counts as unpainted.
const uint32_t SENTINEL = 0x00123456;
const uint32_t LABEL_RED = 0x00CC0000;  // (204, 0, 0)

// Zeroing the record first leaves both scores at 0, so painting it does not raise the high score
// unless a test sets a score.
static GameState Play() {
  GameState state;
  memset(&state, 0, sizeof state);
  state.phase = PHASE_PLAY;
  state.lives = 5;
  state.barX = 300;
  state.barY = 230;
  return state;
}

// Right and bottom are exclusive. Nothing is clipped, so the rectangle must lie inside the frame.
static int CountPixel(const Frame& f, uint32_t pixel, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += f.pixels[y][x] == pixel;
  }
  return count;
}

class PlayfieldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadPlayfieldPictures(pictures)); }
};

// The painter paints every pixel: what the frame held before never shows.
TEST_F(PlayfieldTest, TheWholeFrameIsPaintedWhateverItHeld) {
  for (GamePhase phase : {PHASE_NONE, PHASE_READY, PHASE_PLAY, PHASE_GAMEOVER}) {
    GameState state = Play();
    state.phase = phase;
    state.slots[0] = {PK_LEAK, 99.0, 150.0, 0, 0, 0, 0, "住所"};
    // The same state is painted over two different backgrounds. The count finds pixels left
    // unpainted, and the comparison also finds any that were blended with the old contents.
    FillFrame(other, WHITE_PIXEL);
    PaintPlayfield(other, state, pictures);
    FillFrame(frame, SENTINEL);
    PaintPlayfield(frame, state, pictures);
    EXPECT_EQ(CountPixel(frame, SENTINEL, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT), 0) << phase;
    EXPECT_EQ(memcmp(frame.pixels, other.pixels, sizeof frame.pixels), 0) << phase;
  }
}

TEST_F(PlayfieldTest, BeforeTheFirstPhaseTheFrameIsWhite) {
  GameState state = Play();
  state.phase = PHASE_NONE;
  // The score is above the high score of 0, so the last check shows that painting in this phase
  // does not raise it.
  state.score = 500;
  FillFrame(frame, SENTINEL);
  PaintPlayfield(frame, state, pictures);
  EXPECT_EQ(CountPixel(frame, 0x00FFFFFF, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT),
            CLIENT_WIDTH * CLIENT_HEIGHT);
  EXPECT_EQ(state.hiScore, 0u);
}

TEST_F(PlayfieldTest, HighScoreFollowsTheScoreUpwardOnly) {
  struct Case {
    // The last score is the largest 32-bit value; compared as signed it would be -1 and would not
    // replace 0.
    uint32_t score, hiScore, after;
  } cases[] = {{350, 300, 350}, {100, 300, 300}, {4294967295u, 0, 4294967295u}};
  for (const Case& c : cases) {
    GameState state = Play();
    state.score = c.score;
    state.hiScore = c.hiScore;
    PaintPlayfield(frame, state, pictures);
    EXPECT_EQ(state.hiScore, c.after) << c.score;
  }
}

TEST_F(PlayfieldTest, PacketAtFractionalPlaceDrawsFromTheTruncatedPixel) {
  GameState state = Play();
  // 99.99 and 150.2 must become 99 and 150; rounding would move the picture to column 100.
  state.slots[0] = {PK_LEAK, 99.99, 150.2, 0, 0, 0, 0, "住所"};
  FillFrame(frame, WHITE_PIXEL);
  PaintPlayfield(frame, state, pictures);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(frame.pixels[150 + y][99 + x], pictures.leak.pixels[y * 8 + x]) << x << ", " << y;
    }
  }
  // The 8-pixel picture covers columns 99 to 106, so the label may start no further left than 107.
  EXPECT_EQ(CountPixel(frame, LABEL_RED, 0, 0, 107, CLIENT_HEIGHT), 0);
  EXPECT_GT(CountPixel(frame, LABEL_RED, 107, 150, 130, 163), 10);
}

TEST_F(PlayfieldTest, FreeSlotsAndBadgesDrawNoLabel) {
  GameState state = Play();
  FillFrame(other, WHITE_PIXEL);
  PaintPlayfield(other, state, pictures);
  // The slot has a place and a text, so only its kind can keep it from being drawn.
  state.slots[3] = {PK_FREE, 200.0, 200.0, 0, 0, 0, 0, "住所"};
  FillFrame(frame, WHITE_PIXEL);
  PaintPlayfield(frame, state, pictures);
  EXPECT_EQ(memcmp(frame.pixels, other.pixels, sizeof frame.pixels), 0);

  const PacketKind badges[] = {PK_GET, PK_THANKS, PK_BOO};
  for (PacketKind kind : badges) {
    state.slots[3] = {kind, 200.0, 200.0, 0, 0, 0, 0, "住所"};
    FillFrame(frame, WHITE_PIXEL);
    PaintPlayfield(frame, state, pictures);
    // Badges are checked only for the label's red, not for an unchanged frame as the free slot is.
    EXPECT_EQ(CountPixel(frame, LABEL_RED, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT), 0) << kind;
  }
}
