// The game record as a new process finds it, before any test has touched
// it: a program of its own, so that no other test runs first.
#include <gtest/gtest.h>

#include "game/model.h"

TEST(GameRecord, StartsEmptyWithTheProcess) {
  EXPECT_EQ(game.phase, 0) << "PHASE_NONE: nothing is drawn";
  EXPECT_EQ(game.score, 0u);
  EXPECT_EQ(game.lastTickTime, 0u);
  for (const PacketSlot& slot : game.slots) EXPECT_EQ(slot.kind, 0) << "PK_FREE";
}
