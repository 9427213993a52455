#include "game/model.h"

#include "texts/japanese.h"

GameState game;

const NodeTableData NodeTable = {
    {60, 180, 300, 420, 540, 60, 180, 300, 420, 540},
    {60, 60, 60, 60, 60, 400, 400, 400, 400, 400},
};

const CourseTableData CourseTable = {
    {4, 6, 8, 10},
    {3.5, 5.0, 6.5, 8.0},
};

const char* const PacketLabelTable[LABEL_COUNT] = {JA_PACKET_LABELS};

void SetStartingValues(GameState& state) {
  state.phase = PHASE_READY;
  state.phaseTicks = 0;
  state.lives = START_LIVES;
  state.spawnClock = 0;
  state.barX = BAR_START_X;
  state.barY = BAR_START_Y;
}
