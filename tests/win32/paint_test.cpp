// The painter, drawing off screen into a DIB section with the program's own
// pictures and fonts, compared pixel for pixel with reference renderings.
#include <gtest/gtest.h>

#include <string>

#include "game/model.h"
#include "gfx/drawing.h"
#include "gfx/game_window.h"
#include "tests/win32/dib.h"
#include "tests/win32/reference.h"

namespace {

const COLORREF GROUND = RGB(255, 0, 255);  // nothing the painter draws
const RECT WHOLE = {0, 0, 620, 440};

class PaintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    appInstance = GetModuleHandleA(NULL);
    CreateFontsAndBlitDC(NULL);
    CreatePenAndPictures(appInstance);
  }
  static void TearDownTestSuite() { ReleaseDrawingResources(); }
  void SetUp() override {
    game = GameState();
    SetStartingValues(game);
    game.phase = PHASE_PLAY;
  }
  Dib Paint() {
    Dib canvas(620, 440, GROUND);
    PaintFrame(canvas.Dc());
    return canvas;
  }
};

// The picture id and size of each slot kind, and whether a label follows.
struct SlotLook {
  PacketKind kind;
  int picture, width, height;
  bool label;
};
const SlotLook LOOKS[] = {
    {PK_NORMAL, 138, 8, 8, true},     {PK_LEAK, 137, 8, 8, true},   {PK_GET, 139, 64, 32, false},
    {PK_THANKS, 140, 113, 35, false}, {PK_BOO, 141, 72, 35, false},
};

// Draws a slot as the reference has it: its picture at the truncated place,
// and a flying packet's label "メール" 8 pixels right of it in red.
void ReferenceSlot(const Dib& canvas, const SlotLook& look, int px, int py) {
  reference::Picture(canvas, GetModuleHandleA(NULL), look.picture, px, py, look.width, look.height);
  if (look.label) reference::Text(canvas, reference::Label(), 0x000000CC, px + 8, py, "メール");
}

// A flying packet is its picture with its label 8 pixels to the right in
// the 10-pixel font and red; a badge is its whole picture and nothing more.
// Positions become pixels by truncation toward zero.
TEST_F(PaintTest, SlotsAreTheirPicturesWithLabelsBesideFlyingPackets) {
  struct Case {
    int look;  // index into LOOKS
    double x, y;
    int px, py;
  } cases[] = {
      {0, 170.9, 250.6, 170, 250}, {1, 170.9, 250.6, 170, 250}, {2, 170.9, 250.6, 170, 250},
      {3, 170.9, 250.6, 170, 250}, {4, 170.9, 250.6, 170, 250}, {1, 99.99, 140.7, 99, 140},
      {0, 99.2, 140.0, 99, 140},   {1, -3.7, 140.9, -3, 140},  // toward zero, not down
  };
  for (const Case& c : cases) {
    const SlotLook& look = LOOKS[c.look];
    SCOPED_TRACE(testing::Message() << look.kind << " at " << c.x << ", " << c.y);
    SetUp();
    Dib expected = Paint();  // the frame without the slot
    game.slots[20] = PacketSlot{look.kind, c.x, c.y, 1.0, 3.5, 0, 2, PacketLabelTable[0]};
    Dib drawn = Paint();
    ReferenceSlot(expected, look, c.px, c.py);
    EXPECT_EQ(Difference(drawn, expected, WHOLE), "");
  }
}

// Slots draw in slot order, a later one over an earlier one with its white
// ground; a free slot draws nothing, whatever its other fields hold.
TEST_F(PaintTest, LaterSlotsDrawOverEarlierOnesAndFreeSlotsDrawNothing) {
  struct Case {
    int first, later;  // indices into LOOKS
  } cases[] = {{2, 4}, {4, 2}, {3, 1}, {1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << LOOKS[c.first].kind << " then " << LOOKS[c.later].kind);
    SetUp();
    Dib expected = Paint();
    game.slots[3] = PacketSlot{LOOKS[c.first].kind, 300.0, 120.0, 0, 0, 0, 0, PacketLabelTable[0]};
    game.slots[7] = PacketSlot{LOOKS[c.later].kind, 320.0, 130.0, 0, 0, 0, 0, PacketLabelTable[0]};
    game.slots[9] = PacketSlot{PK_FREE, 330.0, 135.0, 0, 0, 0, 0, PacketLabelTable[0]};
    Dib drawn = Paint();
    ReferenceSlot(expected, LOOKS[c.first], 300, 120);
    ReferenceSlot(expected, LOOKS[c.later], 320, 130);
    EXPECT_EQ(Difference(drawn, expected, WHOLE), "");
  }
}

// What lies over what where things overlap: the network under the computers
// and the bar, a packet and its label over the bar, a badge over a computer,
// the banner over a packet.
TEST_F(PaintTest, OverlapsDrawTheLaterLayerOnTop) {
  game.phase = PHASE_READY;
  game.barX = 200;
  game.barY = 300;
  game.slots[0] = PacketSlot{PK_LEAK, 205.0, 298.0, 1.0, 3.5, 0, 2, PacketLabelTable[0]};
  game.slots[1] = PacketSlot{PK_GET, 50.0, 70.0, 0, 0, 0, 0, PacketLabelTable[0]};
  game.slots[2] = PacketSlot{PK_NORMAL, 262.0, 205.0, 1.0, 3.5, 0, 2, PacketLabelTable[0]};
  Dib drawn = Paint();

  Dib expected(620, 440, GROUND);
  reference::TopBand(expected, GetModuleHandleA(NULL),
                     "HI-SCORE: 000000000  SCORE: 000000000  LIFE: ●●●●●");
  reference::Field(expected, GetModuleHandleA(NULL), 200, 300);
  ReferenceSlot(expected, LOOKS[1], 205, 298);
  ReferenceSlot(expected, LOOKS[2], 50, 70);
  ReferenceSlot(expected, LOOKS[0], 262, 205);
  reference::Text(expected, reference::Banner(), 0x00555500, 240, 200, "ＲＥＡＤＹ");
  EXPECT_EQ(Difference(drawn, expected, WHOLE), "");
}

// No banner while the game is played: neither banner colour in the band.
TEST_F(PaintTest, PlayDrawsNoBanner) {
  game.barY = 374;  // keep the bar out of the banner band
  Dib canvas = Paint();
  RECT band = {150, 195, 500, 235};
  EXPECT_EQ(CountColour(canvas, band, RGB(0, 85, 85)), 0) << "READY or GO";
  EXPECT_EQ(CountColour(canvas, band, RGB(0, 0, 255)), 0) << "GAMEOVER";
}

TEST_F(PaintTest, NothingIsDrawnBeforeTheWindowExists) {
  game = GameState();
  game.score = 10;
  Dib canvas = Paint();
  EXPECT_EQ(CountColour(canvas, WHOLE, GROUND), 620 * 440);
  EXPECT_EQ(game.hiScore, 0u) << "not even the high score moves";
}

TEST_F(PaintTest, PaintRaisesTheHighScoreAndRestoresFontAndPen) {
  struct Case {
    UINT hiScore, score, after;
  } cases[] = {{300, 350, 350}, {500, 350, 500}, {0, 0, 0}, {4294967295u, 7, 4294967295u}};
  for (const Case& c : cases) {
    game.hiScore = c.hiScore;
    game.score = c.score;
    Dib canvas(620, 440, GROUND);
    HGDIOBJ font = GetCurrentObject(canvas.Dc(), OBJ_FONT);
    HGDIOBJ pen = GetCurrentObject(canvas.Dc(), OBJ_PEN);
    PaintFrame(canvas.Dc());
    EXPECT_EQ(game.hiScore, c.after) << c.hiScore << " vs " << c.score;
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), pen);
  }
}

TEST(ScoreLine, ShowsBothScoresAndFiveLifeMarks) {
  struct Case {
    UINT hiScore, score;
    int lives;
    const char* line;
  } cases[] = {
      {120, 0, 5, "HI-SCORE: 000000120  SCORE: 000000000  LIFE: ●●●●●"},
      {350, 350, 3, "HI-SCORE: 000000350  SCORE: 000000350  LIFE: ●●●○○"},
      {0, 0, 0, "HI-SCORE: 000000000  SCORE: 000000000  LIFE: ○○○○○"},
      {4294967295u, 1234567890, 1, "HI-SCORE: 4294967295  SCORE: 1234567890  LIFE: ●○○○○"},
      {0, 0, -1, "HI-SCORE: 000000000  SCORE: 000000000  LIFE: ○○○○○"},
  };
  for (const Case& c : cases) {
    char text[SCORE_LINE_SIZE];
    FormatScoreLine(text, c.hiScore, c.score, c.lives);
    EXPECT_STREQ(text, c.line);
  }
}

// Each banner over the playing field: exactly the text at its place, in its
// colour and in the 28-pixel bold italic font.
TEST_F(PaintTest, BannersAreTheirTextsAtTheirPlacesInTheirColours) {
  struct Case {
    GamePhase phase;
    const char* text;
    int x;
    COLORREF colour;
  } cases[] = {
      {PHASE_READY, "ＲＥＡＤＹ", 240, 0x00555500},
      {PHASE_GO, "ＧＯ！", 280, 0x00555500},
      {PHASE_GAMEOVER, "ＧＡＭＥＯＶＥＲ！！", 200, 0x00FF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    SetUp();
    game.phase = c.phase;
    Dib drawn = Paint();
    game.phase = PHASE_PLAY;  // the same frame without a banner
    Dib expected = Paint();
    reference::Text(expected, reference::Banner(), c.colour, c.x, 200, c.text);
    EXPECT_EQ(Difference(drawn, expected, WHOLE), "");
  }
}

// The band above the computers: the two legend lines, each picture with its
// text, and the score line from (250, 4), all in the 12-pixel font.
TEST_F(PaintTest, LegendAndScoreLineStandAtTheirPlaces) {
  game.hiScore = 120;
  game.lives = 3;
  Dib drawn = Paint();
  Dib expected(620, 440, GROUND);
  reference::TopBand(expected, GetModuleHandleA(NULL),
                     "HI-SCORE: 000000120  SCORE: 000000000  LIFE: ●●●○○");
  RECT band = {0, 0, 620, 58};  // the computers begin at y 60
  EXPECT_EQ(Difference(drawn, expected, band), "");
}

// Below the band: the dotted network between the centres of the computers,
// the computers over its ends and the bar.
TEST_F(PaintTest, NetworkJoinsTheComputerCentresUnderTheComputersAndTheBar) {
  game.barX = 420;
  game.barY = 300;
  Dib drawn = Paint();
  Dib expected(620, 440, GROUND);
  reference::Field(expected, GetModuleHandleA(NULL), 420, 300);
  RECT field = {0, 58, 620, 440};
  EXPECT_EQ(Difference(drawn, expected, field), "");
}

}  // namespace
