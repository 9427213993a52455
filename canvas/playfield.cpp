/*
 * Draws the playfield in two stages. LoadPlayfieldPictures decodes the pictures once and prepares
 * a ground holding the links and nodes; PaintPlayfield then starts each frame as a copy of that
 * ground and lays the score line, legend, bar, packets and banner over it. The loading must
 * therefore come before the first painting. Painting reads the game record and changes nothing in
 * it but the high score.
 */
#include "canvas/playfield.h"

#include <stdio.h>
#include <string.h>

#include "canvas/assets.h"
#include "canvas/draw.h"
#include "canvas/glyphs.h"
#include "game/layout.h"
#include "texts/banners.h"
#include "texts/texts.h"

// Mark n is a life while lives >= n: with 3 lives, marks 1 to 3 are lives and 4 and 5 are lost
// ones. Counts above 5 look like 5, and negative ones like 0.
static void PaintScoreLine(Frame& frame, const GameState& state) {
  const char* marks[5];
  for (int n = 1; n <= 5; ++n) marks[n - 1] = state.lives >= n ? LIFE_MARK : LOST_LIFE_MARK;
  char line[96];
  snprintf(line, sizeof line, SCORE_LINE_FORMAT, state.hiScore, state.score, marks[0], marks[1],
           marks[2], marks[3], marks[4]);
  DrawText(frame, FONT_STATUS, STATUS_COLOUR, SCORE_LINE_X, SCORE_LINE_Y, line);
}

// Links each of nodes 0 to 4 with each node from 5 on. The table holds top-left corners, so half a
// node is added to run the lines between centres.
static void PaintNetwork(Frame& frame) {
  const int half = NODE_SIZE / 2;
  for (int top = 0; top < 5; ++top) {
    for (int bottom = 5; bottom < NODE_COUNT; ++bottom) {
      DottedLine(frame, NodeTable.x[top] + half, NodeTable.y[top] + half,
                 NodeTable.x[bottom] + half, NodeTable.y[bottom] + half, PixelOf(LINK_COLOUR));
    }
  }
}

static void PaintSlot(Frame& frame, const PacketSlot& slot, const PlayfieldPictures& pictures) {
  // Truncation toward zero, as every double position becomes a pixel.
  int px = static_cast<int>(slot.x);
  // So 12.9 gives 12, and -0.5 gives 0, not -1.
  int py = static_cast<int>(slot.y);
  switch (slot.kind) {
    case PK_NORMAL:
    case PK_LEAK:
      Blit(frame, slot.kind == PK_LEAK ? pictures.leak : pictures.normal, px, py, PACKET_SIZE,
           PACKET_SIZE);
      // Label 0 means no text; LabelText is not asked for it.
      if (slot.label)
        DrawText(frame, FONT_LABEL, LABEL_COLOUR, px + LABEL_OFFSET_X, py, LabelText(slot.label));
      break;
    case PK_GET:
      Blit(frame, pictures.get, px, py, GET_BADGE_WIDTH, GET_BADGE_HEIGHT);
      break;
    case PK_THANKS:
      Blit(frame, pictures.thanks, px, py, THANKS_BADGE_WIDTH, THANKS_BADGE_HEIGHT);
      break;
    case PK_BOO:
      Blit(frame, pictures.boo, px, py, BOO_BADGE_WIDTH, BOO_BADGE_HEIGHT);
      break;
    default:  // PK_FREE
      break;
  }
}

static void PaintBanner(Frame& frame, GamePhase phase) {
  switch (phase) {
    case PHASE_READY:
      DrawText(frame, FONT_BANNER, READY_GO_COLOUR, READY_BANNER_X, BANNER_TOP, READY_BANNER_TEXT);
      break;
    case PHASE_GO:
      DrawText(frame, FONT_BANNER, READY_GO_COLOUR, GO_BANNER_X, BANNER_TOP, GO_BANNER_TEXT);
      break;
    case PHASE_GAMEOVER:
      DrawText(frame, FONT_BANNER, GAMEOVER_COLOUR, GAMEOVER_BANNER_X, BANNER_TOP,
               GAMEOVER_BANNER_TEXT);
      break;
    default:  // PHASE_PLAY: the field is free
      break;
  }
}

// Each result is kept apart and joined only at the end: chaining the calls with && would skip the
// pictures after a failed one, and the ground would never be drawn.
bool LoadPlayfieldPictures(PlayfieldPictures& pictures) {
  bool node = DecodeBmp(NODE_BMP, NODE_BMP_SIZE, pictures.node);
  bool bar = DecodeBmp(BAR_BMP, BAR_BMP_SIZE, pictures.bar);
  bool leak = DecodeBmp(LEAK_BMP, LEAK_BMP_SIZE, pictures.leak);
  bool normal = DecodeBmp(NORMAL_BMP, NORMAL_BMP_SIZE, pictures.normal);
  bool get = DecodeBmp(GET_BMP, GET_BMP_SIZE, pictures.get);
  bool thanks = DecodeBmp(THANKS_BMP, THANKS_BMP_SIZE, pictures.thanks);
  bool boo = DecodeBmp(BOO_BMP, BOO_BMP_SIZE, pictures.boo);
  FillFrame(pictures.ground, WHITE_PIXEL);
  PaintNetwork(pictures.ground);
  // Nodes go on after the links, so they lie over the line ends that meet at their centres.
  for (int k = 0; k < NODE_COUNT; ++k) {
    Blit(pictures.ground, pictures.node, NodeTable.x[k], NodeTable.y[k], NODE_SIZE, NODE_SIZE);
  }
  return node && bar && leak && normal && get && thanks && boo;
}

void PaintPlayfield(Frame& frame, GameState& state, const PlayfieldPictures& pictures) {
  if (state.phase == PHASE_NONE) {
    FillFrame(frame, WHITE_PIXEL);
    return;
  }
  // Must precede the score line, which prints both numbers: a score of 1200 against a high score
  // of 1000 shows 1200 twice.
  if (state.hiScore < state.score) state.hiScore = state.score;
  // The score line and the legend lie above the network and the nodes, so
  // drawing those first, in the ground, changes no pixel.
  memcpy(frame.pixels, pictures.ground.pixels, sizeof frame.pixels);
  PaintScoreLine(frame, state);
  Blit(frame, pictures.leak, LEGEND_PICTURE_X, LEAK_LEGEND_PICTURE_Y, PACKET_SIZE, PACKET_SIZE);
  DrawText(frame, FONT_STATUS, STATUS_COLOUR, LEGEND_TEXT_X, LEAK_LEGEND_TEXT_Y,
           Texts().leakLegend);
  Blit(frame, pictures.normal, LEGEND_PICTURE_X, NORMAL_LEGEND_PICTURE_Y, PACKET_SIZE, PACKET_SIZE);
  DrawText(frame, FONT_STATUS, STATUS_COLOUR, LEGEND_TEXT_X, NORMAL_LEGEND_TEXT_Y,
           Texts().normalLegend);
  Blit(frame, pictures.bar, state.barX, state.barY, BAR_WIDTH, BAR_HEIGHT);
  // Slots are painted in array order, so where packets overlap the later slot is on top; all of
  // them lie over the bar.
  for (const PacketSlot& slot : state.slots) PaintSlot(frame, slot, pictures);
  PaintBanner(frame, state.phase);
}
