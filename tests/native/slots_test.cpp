#include <algorithm>

#include "tests/native/game_fixture.h"

namespace {

// A packet of `kind` judged where it lands: its badge, the score and lives
// after it, and the sound of the judgement.
struct Outcome {
  PacketKind kind;
  PacketKind badge;
  uint32_t score;
  int16_t lives;
  Effect sound;
};

// Dial-up, node 2 straight down to node 7, the bar at its start (300, 230):
// struck on update 43 and put back to y 219, home 37 updates later.
TEST_F(GameTest, StruckPacketFliesHomeAndIsJudgedThere) {
  const Outcome cases[] = {
      {PK_LEAK, PK_THANKS, 25, 5, EFFECT_THANKS},
      {PK_NORMAL, PK_BOO, 5, 4, EFFECT_BOO},
  };
  for (const Outcome& c : cases) {
    NewGame(COURSE_DIALUP);
    PacketSlot& slot = Flying(0, c.kind, 2, 7);
    Updates(42);
    EXPECT_EQ(game.score, 0u);
    Updates(1);
    EXPECT_EQ(game.score, 5u) << "struck on update 43";
    EXPECT_EQ(slot.y, 219.0);
    EXPECT_EQ(slot.speed, -3.5);
    EXPECT_EQ(slot.timer, 3);
    EXPECT_EQ(fake.areas.back(), (Area{250, 0, 619, 24})) << "the score line";
    Updates(36);
    EXPECT_EQ(slot.kind, c.kind);
    Updates(1);
    EXPECT_EQ(slot.kind, c.badge);
    EXPECT_EQ(slot.x, 316.0);
    EXPECT_EQ(slot.y, 44.0);
    EXPECT_EQ(game.score, c.score);
    EXPECT_EQ(game.lives, c.lives);
    EXPECT_EQ(fake.effects, (std::vector<Effect>{EFFECT_DEFLECT, c.sound}));
    EXPECT_EQ(fake.wholeRepaints, 1);
  }
}

TEST_F(GameTest, UntouchedPacketsAreJudgedWhereTheyLand) {
  const Outcome cases[] = {
      {PK_NORMAL, PK_GET, 10, 5, EFFECT_GET},
      {PK_LEAK, PK_BOO, 0, 4, EFFECT_BOO},
  };
  for (const Outcome& c : cases) {
    NewGame(COURSE_DIALUP);
    game.barX = 28;  // out of the way
    PacketSlot& slot = Flying(0, c.kind, 2, 7);
    Updates(93);
    EXPECT_EQ(slot.kind, c.kind);
    Updates(1);  // y 401, past the line at 400
    EXPECT_EQ(slot.kind, c.badge);
    EXPECT_EQ(slot.x, 316.0);
    EXPECT_EQ(slot.y, 384.0);
    EXPECT_EQ(game.score, c.score);
    EXPECT_EQ(game.lives, c.lives);
    EXPECT_EQ(fake.effects, (std::vector<Effect>{c.sound}));
  }
}

TEST_F(GameTest, CooldownLetsThePacketThroughTheBar) {
  game.barY = 250;
  PacketSlot& slot = Flying(0, PK_LEAK, 2, 7);
  slot.y = 245.0;
  slot.speed = 3.5;
  Updates(1);  // 248.5: in the box, struck and put back to 245
  EXPECT_EQ(game.score, 5u);
  slot.speed = 3.5;  // turn it into the bar again
  Updates(3);
  EXPECT_EQ(game.score, 5u) << "three updates cool down";
  EXPECT_EQ(slot.timer, 0);
  Updates(1);
  EXPECT_EQ(game.score, 10u) << "the fourth tests the bar again";
}

TEST_F(GameTest, OldPositionInTheBoxIsStruckToo) {
  game.barX = 300;
  game.barY = 230;
  PacketSlot& slot = Flying(0, PK_NORMAL, 2, 7);
  slot.y = 238.0;  // in the box (222..239) before the move, 241.5 after
  Updates(1);
  EXPECT_EQ(game.score, 5u);
  EXPECT_EQ(slot.y, 238.0) << "put back to where it was";
}

TEST_F(GameTest, PacketStruckTwiceGoesOnToItsReceiver) {
  PacketSlot& slot = Flying(0, PK_NORMAL, 2, 7);
  Updates(43);  // first strike at 222.5, back to 219
  ASSERT_EQ(game.score, 5u);
  game.barY = 200;  // meet it again on its way up
  for (int i = 0; i < 20 && game.score == 5u; ++i) Updates(1);
  ASSERT_EQ(game.score, 10u);
  EXPECT_GT(slot.speed, 0.0) << "down again";
  game.barX = 28;
  for (int i = 0; i < 200 && slot.kind == PK_NORMAL; ++i) Updates(1);
  EXPECT_EQ(slot.kind, PK_GET);
  EXPECT_EQ(game.score, 20u);
  EXPECT_EQ(game.lives, 5);
}

TEST_F(GameTest, TwoMissesInOneUpdateWithOneLifeLeft) {
  game.lives = 1;
  game.barX = 28;
  PacketSlot& first = Flying(3, PK_LEAK, 0, 6);
  PacketSlot& second = Flying(9, PK_NORMAL, 4, 9);
  first.y = second.y = 398.0;
  first.x = 190.0;    // over node 6
  second.x = 550.0;   // over its own column, node 9
  second.origin = 9;  // ... which is also where it came from: a miss
  Updates(1);
  EXPECT_EQ(first.kind, PK_BOO);
  EXPECT_EQ(second.kind, PK_BOO);
  EXPECT_EQ(game.lives, 0);
  EXPECT_EQ(fake.effects, (std::vector<Effect>{EFFECT_BOO, EFFECT_BOO}));
}

TEST_F(GameTest, NewPacketsDoNotArriveAtTheirOwnSender) {
  for (int from : {0, 2, 4, 5, 7, 9}) {
    NewGame(COURSE_FTTH);
    game.barX = 564;
    game.barY = 116;
    int to = from < 5 ? from + 5 : from - 5;
    PacketSlot& slot = Flying(0, PK_LEAK, from, to);
    Updates(1);
    EXPECT_EQ(slot.kind, PK_LEAK) << "from " << from;
    EXPECT_EQ(slot.y, from < 5 ? 80.0 : 404.0);
  }
}

TEST_F(GameTest, PacketRepaintsWhereItWasAndWhereItIs) {
  PacketSlot& slot = Flying(0, PK_NORMAL, 2, 7);  // "メール": 6 bytes
  slot.x = 312.7;
  slot.y = 72.9;
  game.barX = 28;
  Updates(1);
  ASSERT_EQ(fake.areas.size(), 2u);
  EXPECT_EQ(fake.areas[0], (Area{312, 72, 312 + 68, 85}));
  EXPECT_EQ(fake.areas[1], (Area{312, 76, 312 + 68, 89}));
}

TEST_F(GameTest, BadgeRisesForSixteenUpdatesThenFreesItsSlot) {
  game.slots[5] = PacketSlot{PK_THANKS, 316.0, 44.0, 1.0, 3.5, 0, 2, PacketLabelTable[60]};
  Updates(15);
  EXPECT_EQ(game.slots[5].kind, PK_THANKS);
  EXPECT_EQ(game.slots[5].y, 14.0) << "last drawn 30 pixels higher";
  EXPECT_EQ(fake.areas.back(), (Area{316, 14, 316 + 113, 14 + 37}));
  Updates(1);
  EXPECT_EQ(game.slots[5].kind, PK_FREE);
  EXPECT_EQ(game.slots[5].timer, 0);
  EXPECT_EQ(game.slots[5].label, PacketLabelTable[60]) << "the rest stays";
  EXPECT_EQ(fake.areas.size(), 16u);
}

TEST_F(GameTest, GoStepsRunOverFreeSlotsAndChangeNothing) {
  game.phase = PHASE_GO;
  Tick();
  for (const PacketSlot& slot : game.slots) EXPECT_EQ(slot.kind, PK_FREE);
  EXPECT_EQ(fake.drawsTaken, 0);
  EXPECT_EQ(game.score, 0u);
}

// The bar at (300, 230) strikes a packet whose top left lies in x 292 to
// 332 and y 222 to 239, both ends included. A packet with no speed stands
// still, so its old and new positions are the same point.
TEST_F(GameTest, HitBoxHoldsItsFourEdgesAndNothingBeyond) {
  struct Case {
    double x, y;
    bool struck;
  } cases[] = {
      {292.0, 230.0, true},   {291.99, 230.0, false},  {332.0, 230.0, true},
      {332.01, 230.0, false}, {310.0, 222.0, true},    {310.0, 221.99, false},
      {310.0, 239.0, true},   {310.0, 239.01, false},  {292.0, 222.0, true},
      {332.0, 239.0, true},   {291.99, 221.99, false}, {332.01, 239.01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    NewGame(COURSE_DIALUP);
    PacketSlot& slot = Flying(0, PK_LEAK, 2, 7);
    slot.x = c.x;
    slot.y = c.y;
    slot.speed = 0.0;
    Updates(1);
    EXPECT_EQ(game.score, c.struck ? 5u : 0u);
    EXPECT_EQ(slot.timer, c.struck ? 3 : 0);
    EXPECT_EQ(fake.effects, c.struck ? std::vector<Effect>{EFFECT_DEFLECT} : std::vector<Effect>{});
  }
}

// A packet arrives once it has crossed the line of the row it flies to:
// y below 92 upwards, above 400 downwards, the lines themselves excluded.
TEST_F(GameTest, ArrivalLinesAreCrossedOnlyStrictly) {
  struct Case {
    double from, speed;  // straight down from node 2 to node 7; speed < 0 flies up
    bool arrives;
    double badgeY;
  } cases[] = {
      {95.5, -3.5, false, 0},      // to 92.0
      {95.49, -3.5, true, 44.0},   // to 91.99
      {396.5, 3.5, false, 0},      // to 400.0
      {396.51, 3.5, true, 384.0},  // to 400.01
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    NewGame(COURSE_DIALUP);
    game.barX = 28;
    PacketSlot& slot = Flying(0, PK_NORMAL, 2, 7);
    slot.origin = 4;  // from elsewhere, so that both rows are another's
    slot.y = c.from;
    slot.speed = c.speed;
    Updates(1);
    EXPECT_EQ(slot.kind, c.arrives ? PK_GET : PK_NORMAL);
    if (c.arrives) {
      EXPECT_EQ(slot.x, 316.0);
      EXPECT_EQ(slot.y, c.badgeY);
    }
  }
}

// Each computer takes a packet whose x lies from its own x to x + 32, both
// ends included; just outside, the packet flies on.
TEST_F(GameTest, EachComputerTakesPacketsAcrossItsWholeWindow) {
  const double nodeX[5] = {60, 180, 300, 420, 540};
  struct Edge {
    double offset;
    bool arrives;
  } edges[] = {{0.0, true}, {32.0, true}, {-0.01, false}, {32.01, false}};
  for (int node = 0; node < 10; ++node) {
    const bool top = node < 5;
    for (const Edge& e : edges) {
      SCOPED_TRACE(testing::Message() << "node " << node << " offset " << e.offset);
      NewGame(COURSE_DIALUP);
      game.barX = 28;
      game.barY = 370;
      PacketSlot& slot = Flying(0, PK_NORMAL, 2, 7);
      slot.origin = top ? 9 : 0;  // comes from the other row
      slot.heading = top ? -M_PI / 2 : M_PI / 2;
      slot.x = nodeX[node % 5] + e.offset;
      slot.y = top ? 94.0 : 398.0;  // crosses the line in this update
      Updates(1);
      ASSERT_EQ(slot.kind, e.arrives ? PK_GET : PK_NORMAL);
      if (e.arrives) {
        EXPECT_EQ(slot.x, nodeX[node % 5] + 16);
        EXPECT_EQ(slot.y, top ? 44.0 : 384.0);
      }
    }
  }
}

// The cooldown keeps the bar from striking, never a computer from taking.
TEST_F(GameTest, ArrivalIsJudgedWhileTheCooldownRuns) {
  PacketSlot& slot = Flying(0, PK_LEAK, 2, 7);
  slot.y = 94.0;
  slot.speed = -3.5;  // on its way home after a strike
  slot.timer = 2;
  Updates(1);
  EXPECT_EQ(slot.kind, PK_THANKS);
  EXPECT_EQ(slot.timer, 0);
  EXPECT_EQ(game.score, 20u);
}

// Every badge kind: placed over the computer, rising 2 pixels an update with
// its area repainted, freed on its 16th update, and its slot taken by the
// next launch.
TEST_F(GameTest, EachBadgeRisesThenFreesItsSlotForTheNextLaunch) {
  struct Case {
    PacketKind packet;
    int origin;
    PacketKind badge;
  } cases[] = {{PK_NORMAL, 0, PK_GET}, {PK_LEAK, 2, PK_THANKS}, {PK_LEAK, 0, PK_BOO}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badge);
    NewGame(COURSE_DIALUP);
    game.barX = 28;
    // Every other slot holds a packet standing still far from the computers.
    for (int i = 0; i < 64; ++i) {
      Flying(i, PK_NORMAL, 2, 7).speed = 0.0;
      game.slots[i].y = 300.0;
    }
    PacketSlot& slot = Flying(5, c.packet, 2, 7);
    slot.origin = static_cast<uint8_t>(c.origin);
    slot.heading = -M_PI / 2;
    slot.y = 94.0;
    Updates(1);  // arrives at node 2 (300, 60)
    ASSERT_EQ(slot.kind, c.badge);
    EXPECT_EQ(slot.x, 316.0);
    EXPECT_EQ(slot.y, 44.0);
    for (int update = 1; update <= 16; ++update) {
      fake.areas.clear();
      Updates(1);
      if (update < 16) {
        ASSERT_EQ(slot.kind, c.badge) << "update " << update;
        EXPECT_EQ(slot.timer, update);
      } else {
        ASSERT_EQ(slot.kind, PK_FREE) << "freed on the 16th update";
      }
      EXPECT_EQ(slot.y, 44.0 - 2.0 * update);
      int top = 44 - 2 * update;
      EXPECT_NE(std::find(fake.areas.begin(), fake.areas.end(), Area{316, top, 429, top + 37}),
                fake.areas.end())
          << "update " << update;
    }
    game.spawnClock = 0;
    fake.draws = {7, 1, 0, 2};
    SpawnStep();
    EXPECT_EQ(slot.kind, PK_NORMAL) << "the next launch takes the freed slot";
    EXPECT_EQ(slot.origin, 7);
  }
}

}  // namespace
