/*
 * Steps the spawner by hand and reads what it did from the packet slots and the count of random
 * draws. A step on a launch clock with a free slot takes four draws and fills the lowest free one;
 * otherwise no draw is taken, and the clock still moves on. The tests share the globals game and
 * fake, so each sets the clock, course, slots or draws it depends on before stepping.
 */
#include <math.h>

#include "tests/native/game_fixture.h"

namespace {

// Play-clock values at which packets are launched, between two clocks.
std::vector<uint32_t> Launches(Course course, uint32_t from, uint32_t to) {
  game.course = course;
  game.spawnClock = from;
  std::vector<uint32_t> clocks;
  while (game.spawnClock < to) {
    // SpawnStep itself moves the clock on, which is what ends this loop, so the launch clock must
    // be copied before the step.
    uint32_t clock = game.spawnClock;
    int before = fake.drawsTaken;
    SpawnStep();
    if (fake.drawsTaken != before) clocks.push_back(clock);
    game.slots[0].kind = PK_FREE;  // always room for the next one
  }
  return clocks;
}

// A launch falls where the clock is a multiple of the period in force at that moment. Dial-up goes
// from 100 to 80 at clock 600, which is no multiple of 80, so the launch after 500 is at 640.
TEST_F(GameTest, LaunchesComeFasterWithTimeAndCourse) {
  struct Case {
    Course course;
    uint32_t from, to;
    std::vector<uint32_t> launches;
  } cases[] = {
      {COURSE_DIALUP, 0, 1, {0}},
      {COURSE_ISDN, 0, 1, {0}},
      {COURSE_ADSL, 0, 1, {0}},
      {COURSE_FTTH, 0, 1, {0}},
      {COURSE_DIALUP, 450, 730, {500, 640, 720}},  // 140 steps after 500
      {COURSE_ADSL, 1190, 1221, {1196, 1200, 1220}},
      {COURSE_FTTH, 2995, 3007, {2995, 3000, 3002, 3004, 3006}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Launches(c.course, c.from, c.to), c.launches) << "course " << c.course;
  }
}

// Each row is the dial-up period divided by 1, 2, 3 and 4 with the fraction dropped: 80 gives 80,
// 40, 26 and 20. The largest clock shows that the last stage has no end.
TEST_F(GameTest, LaunchPeriodsPerStageAndCourse) {
  struct Case {
    uint32_t clock;
    uint32_t periods[COURSE_COUNT];
  } cases[] = {
      {0, {100, 50, 33, 25}},   {599, {100, 50, 33, 25}}, {600, {80, 40, 26, 20}},
      {1200, {60, 30, 20, 15}}, {1800, {40, 20, 13, 10}}, {2400, {20, 10, 6, 5}},
      {2999, {20, 10, 6, 5}},   {3000, {10, 5, 3, 2}},    {4294967295u, {10, 5, 3, 2}},
  };
  for (const Case& c : cases) {
    for (int course = 0; course < COURSE_COUNT; ++course) {
      EXPECT_EQ(LaunchPeriod(c.clock, static_cast<Course>(course)), c.periods[course])
          << "clock " << c.clock << " course " << course;
    }
  }
}

TEST_F(GameTest, NoFreeSlotLosesTheLaunchWithoutADraw) {
  for (PacketSlot& slot : game.slots) slot.kind = PK_GET;
  SpawnStep();
  EXPECT_EQ(fake.drawsTaken, 0);
  EXPECT_EQ(game.spawnClock, 1u);
  game.slots[37].kind = PK_FREE;
  game.slots[52].kind = PK_FREE;
  // Clock 1 is no launch step, while 100 is a multiple of the periods 100, 50 and 25.
  game.spawnClock = 100;
  SpawnStep();
  EXPECT_NE(game.slots[37].kind, PK_FREE) << "the lowest free slot";
  EXPECT_EQ(game.slots[52].kind, PK_FREE);
}

// Remainders decide: the first draw by 10 is the sender, the third by 50 a normal label or by 54 a
// leak label counted from entry 50, the fourth by 5 the receiver's column. Four draws of 32767
// thus give sender 7, label 17 and node 2.
TEST_F(GameTest, FourDrawsChooseSenderKindLabelAndReceiver) {
  struct Case {
    std::deque<int> draws;
    uint8_t sender;
    PacketKind kind;
    int label;
    double heading;
  } cases[] = {
      {{2, 1, 7, 2}, 2, PK_NORMAL, 7, M_PI / 2},                    // node 2 to node 7
      {{9, 4, 0, 0}, 9, PK_LEAK, 50, atan2(-340.0, -480.0)},        // node 9 to node 0
      {{32767, 32767, 32767, 32767}, 7, PK_NORMAL, 17, -M_PI / 2},  // top of the range
      {{10, 32764, 32767, 5}, 0, PK_LEAK, 93, M_PI / 2},            // 50 + 32767 % 54
      {{1, 8, 53, 4}, 1, PK_LEAK, 103, atan2(340.0, 360.0)},
      {{4, 3, 49, 0}, 4, PK_NORMAL, 49, atan2(340.0, -480.0)},
  };
  for (const Case& c : cases) {
    NewGame(COURSE_ISDN);
    fake.draws = c.draws;
    SpawnStep();
    const PacketSlot& slot = game.slots[0];
    SCOPED_TRACE(c.draws.front());
    EXPECT_EQ(fake.drawsTaken, 4);
    EXPECT_EQ(slot.origin, c.sender);
    EXPECT_EQ(slot.kind, c.kind);
    EXPECT_EQ(slot.label, PacketLabelTable[c.label]);
    const double centreX[5] = {72, 192, 312, 432, 552};  // picture on the computer's centre
    EXPECT_EQ(slot.x, centreX[c.sender % 5]);
    EXPECT_EQ(slot.y, c.sender < 5 ? 72.0 : 412.0);
    EXPECT_DOUBLE_EQ(slot.heading, c.heading);
    EXPECT_EQ(slot.speed, 5.0);
    EXPECT_EQ(slot.timer, 0);
  }
}

// Whatever the sender, the fourth draw picks a computer of the other row,
// the one straight across included, and the packet heads for its centre.
TEST_F(GameTest, ReceiverIsDrawnFromTheOtherRowForEverySender) {
  const double column[5] = {72, 192, 312, 432, 552};  // centres of the pictures
  for (int sender = 0; sender < 10; ++sender) {
    for (int draw = 0; draw < 5; ++draw) {
      SCOPED_TRACE(testing::Message() << "sender " << sender << " draw " << draw);
      NewGame(COURSE_DIALUP);
      fake.draws = {sender, 1, 0, draw + 5 * 1000};  // the remainder is what counts
      SpawnStep();
      const PacketSlot& slot = game.slots[0];
      double fromX = column[sender % 5], fromY = sender < 5 ? 72.0 : 412.0;
      double toX = column[draw], toY = sender < 5 ? 412.0 : 72.0;
      EXPECT_EQ(slot.x, fromX);
      EXPECT_EQ(slot.y, fromY);
      // Straight across, the x difference is 0 and atan2 gives plus or minus a quarter turn; y
      // grows downwards, so the upper row's headings are positive.
      EXPECT_DOUBLE_EQ(slot.heading, atan2(toY - fromY, toX - fromX));
    }
  }
}

}  // namespace
