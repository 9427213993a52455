// The frame painter: the only code that draws. It redraws everything from
// the game record and leaves clipping to the invalidated region.
#include "game/layout.h"
#include "game/model.h"
#include "gfx/drawing.h"
#include "texts/banners.h"
#include "texts/japanese.h"

void FormatScoreLine(char (&text)[SCORE_LINE_SIZE], UINT hiScore, UINT score, int lives) {
  const char* marks[5];
  // Mark n shows a life while lives is at least n: 3 lives give three life marks, then two lost
  // ones.
  for (int n = 1; n <= 5; ++n) marks[n - 1] = lives >= n ? LIFE_MARK : LOST_LIFE_MARK;
  wsprintfA(text, SCORE_LINE_FORMAT, hiScore, score, marks[0], marks[1], marks[2], marks[3],
            marks[4]);
}

// Copies a whole picture, white ground included, with its top left at (x, y).
static void Blit(HDC dc, HBITMAP picture, int x, int y, int width, int height) {
  // The picture stays selected in the shared memory DC until the next copy replaces it.
  SelectObject(drawing.blitDC, picture);
  BitBlt(dc, x, y, width, height, drawing.blitDC, 0, 0, SRCCOPY);
}

static void Text(HDC dc, int x, int y, const char* text) {
  TextOutA(dc, x, y, text, lstrlenA(text));
}

static void DrawNetwork(HDC dc) {
  // The caller's pen is kept and put back below: the link pen must not still be selected in a DC
  // when it is deleted.
  HPEN keptPen = static_cast<HPEN>(SelectObject(dc, drawing.linkPen));
  const int half = NODE_SIZE / 2;
  for (int top = 0; top < 5; ++top) {
    for (int bottom = 5; bottom < NODE_COUNT; ++bottom) {
      MoveToEx(dc, NodeTable.x[top] + half, NodeTable.y[top] + half, NULL);
      LineTo(dc, NodeTable.x[bottom] + half, NodeTable.y[bottom] + half);
    }
  }
  SelectObject(dc, keptPen);
}

// Leaves the label font and colour set in dc, so text drawn afterwards must choose its own;
// PaintFrame puts the caller's font back at the end.
static void DrawSlot(HDC dc, const PacketSlot& slot) {
  // Truncation toward zero, as every double position becomes a pixel.
  int px = static_cast<int>(slot.x);
  int py = static_cast<int>(slot.y);
  switch (slot.kind) {
    case PK_NORMAL:
    case PK_LEAK:
      Blit(dc, slot.kind == PK_LEAK ? drawing.leak : drawing.normal, px, py, PACKET_SIZE,
           PACKET_SIZE);
      SelectObject(dc, drawing.labelFont);
      SetTextColor(dc, LABEL_COLOUR);
      Text(dc, px + LABEL_OFFSET_X, py, slot.label);
      break;
    case PK_GET:
      Blit(dc, drawing.get, px, py, GET_BADGE_WIDTH, GET_BADGE_HEIGHT);
      break;
    case PK_THANKS:
      Blit(dc, drawing.thanks, px, py, THANKS_BADGE_WIDTH, THANKS_BADGE_HEIGHT);
      break;
    case PK_BOO:
      Blit(dc, drawing.boo, px, py, BOO_BADGE_WIDTH, BOO_BADGE_HEIGHT);
      break;
    default:  // PK_FREE
      break;
  }
}

static void DrawBanner(HDC dc) {
  const char* text;
  int x;
  COLORREF colour = READY_GO_COLOUR;
  // Each banner phase sets both text and x; the default must return, as neither has a value there.
  switch (game.phase) {
    case PHASE_READY:
      text = READY_BANNER_TEXT;
      x = READY_BANNER_X;
      break;
    case PHASE_GO:
      text = GO_BANNER_TEXT;
      x = GO_BANNER_X;
      break;
    case PHASE_GAMEOVER:
      text = GAMEOVER_BANNER_TEXT;
      x = GAMEOVER_BANNER_X;
      colour = GAMEOVER_COLOUR;
      break;
    default:  // PHASE_PLAY: the field is free
      return;
  }
  SelectObject(dc, drawing.bannerFont);
  SetTextColor(dc, colour);
  Text(dc, x, BANNER_TOP, text);
}

void PaintFrame(HDC dc) {
  // This return comes before any change to dc or to the high score.
  if (game.phase == PHASE_NONE) return;
  // Text is drawn without filling its background, so lines and pictures stay visible between the
  // letters.
  SetBkMode(dc, TRANSPARENT);
  HFONT keptFont = static_cast<HFONT>(SelectObject(dc, drawing.statusFont));
  // Raised before the line is formatted, so both figures agree: a score of 120 over a high score
  // of 100 shows 120 twice.
  if (game.hiScore < game.score) game.hiScore = game.score;

  char scoreLine[SCORE_LINE_SIZE];
  FormatScoreLine(scoreLine, game.hiScore, game.score, game.lives);
  // The score line and the legend rely on the status font selected above, so they must come before
  // the slots and the banner, which select others.
  SetTextColor(dc, STATUS_COLOUR);
  Text(dc, SCORE_LINE_X, SCORE_LINE_Y, scoreLine);
  Blit(dc, drawing.leak, LEGEND_PICTURE_X, LEAK_LEGEND_PICTURE_Y, PACKET_SIZE, PACKET_SIZE);
  Text(dc, LEGEND_TEXT_X, LEAK_LEGEND_TEXT_Y, JA_LEAK_LEGEND);
  Blit(dc, drawing.normal, LEGEND_PICTURE_X, NORMAL_LEGEND_PICTURE_Y, PACKET_SIZE, PACKET_SIZE);
  Text(dc, LEGEND_TEXT_X, NORMAL_LEGEND_TEXT_Y, JA_NORMAL_LEGEND);

  // Drawn from back to front. The links run to the computers' centres and the opaque pictures then
  // cover their ends; the bar, the packets and badges, and last the banner go over them.
  DrawNetwork(dc);
  for (int k = 0; k < NODE_COUNT; ++k) {
    Blit(dc, drawing.node, NodeTable.x[k], NodeTable.y[k], NODE_SIZE, NODE_SIZE);
  }
  Blit(dc, drawing.bar, game.barX, game.barY, BAR_WIDTH, BAR_HEIGHT);
  for (const PacketSlot& slot : game.slots) DrawSlot(dc, slot);
  DrawBanner(dc);
  SelectObject(dc, keptFont);
}
