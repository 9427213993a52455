/*
 * Builds numbered game states, and the lines of a fan, from fixed numbers and index arithmetic
 * alone, so that separate builds get equal input. A record is made by clearing the state to a
 * common start, then setting its own fields and slots; the clearing must come first, since it
 * wipes the slots too.
 */
#include "tests/frames/records.h"

#include <string.h>

static void Start(GameState& state, GamePhase phase) {
  memset(&state, 0, sizeof state);
  state.course = COURSE_ISDN;
  state.phase = phase;
  state.lives = 5;
  state.barX = 300;
  state.barY = 230;
}

static void Put(GameState& state, int slot, PacketKind kind, double x, double y, int label) {
  PacketSlot& packet = state.slots[slot];
  packet.kind = kind;
  packet.x = x;
  packet.y = y;
  // A negative label means none; otherwise the slot points into the shared table.
  packet.label = label >= 0 ? PacketLabelTable[label] : nullptr;
}

// All 64 slots busy with every kind, spread over the field and its edges,
// with the longest labels among them.
static void Crowd(GameState& state) {
  const PacketKind kinds[5] = {PK_NORMAL, PK_LEAK, PK_GET, PK_THANKS, PK_BOO};
  for (int i = 0; i < SLOT_COUNT; ++i) {
    // Slot 7 gets x = -20.5 + 679 % 660 + 2.59 = 1.09 and y = -10.25 + 371 + 4.27 = 365.02. The
    // kind index steps by 3 modulo 5, so five slots in a row cover all five kinds.
    double x = -20.5 + (i * 97) % 660 + i * 0.37;
    double y = -10.25 + (i * 53) % 470 + i * 0.61;
    Put(state, i, kinds[(i * 3) % 5], x, y, (i * 37) % LABEL_COUNT);
  }
}

// With 12 cells to a row, index 13 starts at (75, 75) and takes steps 0 and -11, ending at (75,
// 64). The longest step, 22, is below half a cell, so lines never meet. Index 40 has both steps
// zero.
FanLine LineOfFan(int index) {
  const int CELL = 50;
  const int perRow = CLIENT_WIDTH / CELL;
  int x = (index % perRow) * CELL + CELL / 2;
  int y = (index / perRow) * CELL + CELL / 2;
  return {x, y, x + LINE_STEPS[index % LINE_STEP_COUNT], y + LINE_STEPS[index / LINE_STEP_COUNT]};
}

const char* MakeFrameRecord(int index, GameState& state) {
  switch (index) {
    case 0:
      Start(state, PHASE_READY);
      state.hiScore = 120;
      return "first frame, READY, high score 120";
    case 1:
      Start(state, PHASE_GO);
      state.barX = 28;
      state.barY = 118;
      state.score = 0;
      return "GO, bar at its top left";
    case 2:
      Start(state, PHASE_GAMEOVER);
      state.lives = 0;
      state.score = 1234;
      state.hiScore = 5000;
      Put(state, 0, PK_BOO, 250.0, 190.0, -1);
      return "GAMEOVER over a miss badge";
    case 3:
      Start(state, PHASE_PLAY);
      // 99.99 tells truncating (99) from rounding (100).
      Put(state, 0, PK_NORMAL, 99.99, 150.2, 2);
      Put(state, 1, PK_LEAK, 400.5, 300.7, 103);
      return "a normal and a leak packet with labels";
    case 4:
      Start(state, PHASE_PLAY);
      Put(state, 5, PK_GET, 170.0, 93.0, -1);
      Put(state, 6, PK_THANKS, 410.0, 360.0, -1);
      Put(state, 7, PK_BOO, 50.0, 200.0, -1);
      return "the three badges";
    case 5:
      Start(state, PHASE_PLAY);
      // Negative fractions tell truncating toward zero (-3) from rounding down (-4).
      Put(state, 0, PK_LEAK, -3.7, -5.2, 73);
      Put(state, 1, PK_NORMAL, 608.9, 433.1, 9);
      Put(state, 2, PK_THANKS, 560.0, -20.0, -1);
      Put(state, 3, PK_GET, -30.0, 420.0, -1);
      return "pictures and labels cut by the edges";
    case 6:
      Start(state, PHASE_PLAY);
      Put(state, 0, PK_NORMAL, 296.0, 228.0, 0);
      Put(state, 1, PK_THANKS, 280.0, 220.0, -1);
      Put(state, 2, PK_LEAK, 300.0, 240.0, 50);
      return "slots over one another and over the bar";
    // The timing run of frame_dump asks for this record by its number, so it must stay the crowded
    // one.
    case 7:
      Start(state, PHASE_PLAY);
      Crowd(state);
      return "64 busy slots in play";
    case 8:
      Start(state, PHASE_GAMEOVER);
      Crowd(state);
      state.lives = 0;
      return "64 busy slots under the GAMEOVER banner";
    case 9:
      Start(state, PHASE_READY);
      Crowd(state);
      return "64 busy slots under the READY banner";
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      Start(state, PHASE_PLAY);
      // Record 13, for example, has 3 lives.
      state.lives = static_cast<int16_t>(index - 10);
      state.score = 350;
      state.hiScore = 300;
      return "lives from 0 to 5, score above the high score";
    case 16:
      Start(state, PHASE_PLAY);
      state.score = 4294967295u;
      state.hiScore = 4294967295u;
      state.barX = 564;
      state.barY = 374;
      return "the largest scores, bar at its bottom right";
    // Index 17, the last of the counted records, lands here, as does any index outside the range.
    default:
      Start(state, PHASE_NONE);
      state.score = 77;
      return "before the first phase: nothing drawn";
  }
}
