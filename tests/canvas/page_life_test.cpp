// What a page's life does to the screens: the page may go at any moment and
// saves the score reached, another tab may store a higher score, the keys'
// releases may never arrive, and fingers come and go in any order.
#include <gtest/gtest.h>

#include "canvas/screens.h"
#include "canvas/touch.h"
#include "tests/canvas/fake_shell.h"
#include "tests/canvas/screens_fixture.h"

// The game over and its score box open, with `score` points.
static void EndInTheScoreBox(uint32_t score) {
  game.phase = PHASE_GAMEOVER;
  game.phaseTicks = 119;
  game.score = score;
  shell.now += 50;
  ScreensTimer(TIMER);
  ASSERT_TRUE(screens.box.open);
}

TEST_F(ScreensTest, AGoingPageSavesTheReachedScoreOnceAndTheEndWritesOnlyWhatRoseSince) {
  shell.stored[COURSE_DIALUP] = 30;
  ScreensSave();  // on the course screen nothing is at stake
  Key(UI_LETTER, 'H');
  ScreensSave();
  Key(UI_ENTER);
  EXPECT_EQ(shell.writes, 0);

  Key(UI_ENTER);
  game.score = 50;  // not yet painted
  ScreensSave();
  EXPECT_EQ(shell.writes, 1);
  EXPECT_EQ(shell.stored[COURSE_DIALUP], 50u);
  ScreensSave();  // hidden, then closed: once
  EXPECT_EQ(shell.writes, 1);
  EXPECT_EQ(screens.screen, SCREEN_PLAY);  // the game goes on if the page comes back
  game.score = 80;
  ScreensSave();
  EXPECT_EQ(shell.writes, 2);
  EXPECT_EQ(shell.stored[COURSE_DIALUP], 80u);
  ScreensClose();  // nothing rose since
  EXPECT_EQ(shell.writes, 2);
  EXPECT_EQ(screens.screen, SCREEN_END);

  // Saved under the score box: its OK writes nothing more.
  StartScreens();
  Key(UI_ENTER);
  EndInTheScoreBox(120);
  ScreensSave();
  EXPECT_EQ(shell.writes, 3);
  EXPECT_EQ(shell.stored[COURSE_DIALUP], 120u);
  Key(UI_ENTER);
  EXPECT_EQ(screens.screen, SCREEN_END);
  EXPECT_EQ(shell.writes, 3);

  // Saved mid-game, then a higher score at the end: written at the end.
  StartScreens();
  Key(UI_ENTER);
  game.score = 130;
  ScreensSave();
  EndInTheScoreBox(150);
  Key(UI_ENTER);
  EXPECT_EQ(shell.writes, 5);
  EXPECT_EQ(shell.stored[COURSE_DIALUP], 150u);

  // A game that never saved writes at its end as ever.
  StartScreens();
  Key(UI_ENTER);
  EndInTheScoreBox(10);
  Key(UI_ENTER);
  EXPECT_EQ(shell.writes, 6);
}

TEST_F(ScreensTest, AnotherTabsHigherScoreShowsWhereAHighScoreIsShown) {
  shell.stored[COURSE_DIALUP] = 100;
  ScreensHiScoresChanged();  // the course screen shows none
  EXPECT_EQ(shell.reads, 0);
  EXPECT_TRUE(ScreensPaint());
  EXPECT_FALSE(ScreensPaint());

  // The high-score box reads them again.
  Key(UI_LETTER, 'H');
  ScreensPaint();
  shell.stored[COURSE_ISDN] = 870;
  ScreensHiScoresChanged();
  EXPECT_NE(strstr(screens.box.text, "ISDNコース：870点"), nullptr) << screens.box.text;
  EXPECT_TRUE(ScreensPaint());
  Key(UI_ENTER);

  // The playfield shows the higher; a lower one stored changes nothing.
  Key(UI_ENTER);
  for (int i = 0; i < 3; ++i) Tick();
  ScreensPaint();
  EXPECT_EQ(game.hiScore, 100u);
  shell.stored[COURSE_DIALUP] = 500;
  ScreensHiScoresChanged();
  EXPECT_EQ(game.hiScore, 500u);
  EXPECT_TRUE(ScreensPaint());
  shell.stored[COURSE_DIALUP] = 200;
  ScreensHiScoresChanged();
  EXPECT_EQ(game.hiScore, 500u);
  EXPECT_FALSE(ScreensPaint());

  // The score box shows the other tab's score, and its OK does not write
  // what the store already holds.
  shell.stored[COURSE_DIALUP] = 500;
  int writes = shell.writes;
  EndInTheScoreBox(300);
  EXPECT_STREQ(screens.box.text, "得点：300\r\nハイスコア：500");
  shell.stored[COURSE_DIALUP] = 900;
  ScreensHiScoresChanged();
  EXPECT_STREQ(screens.box.text, "得点：300\r\nハイスコア：900");
  Key(UI_ENTER);
  EXPECT_EQ(shell.writes, writes);
  EXPECT_EQ(shell.stored[COURSE_DIALUP], 900u);
}

TEST_F(ScreensTest, LettingGoReleasesEveryHeldArrow) {
  Key(UI_ENTER);
  for (int i = 0; i < 31; ++i) Tick();  // into GO, when the bar moves
  ScreensKey(UI_LEFT, 0, true);
  ScreensKey(UI_DOWN, 0, true);
  Tick();
  EXPECT_EQ(game.barX, 296);
  EXPECT_EQ(game.barY, 234);
  ScreensLetGo();
  Tick();
  EXPECT_EQ(game.barX, 296);
  EXPECT_EQ(game.barY, 234);
  ScreensKey(UI_RIGHT, 0, true);  // a new press after the focus came back
  Tick();
  EXPECT_EQ(game.barX, 300);
}

// The newest finger still down steers; lifting it hands the steering back
// to the one before, and a cancelled touch is a lifted one. The bar's
// centre is at (316, 234) on dial-up.
TEST_F(ScreensTest, TheNewestFingerStillDownSteers) {
  Key(UI_ENTER);
  TouchSteering steering = {};
  enum Action { DOWN, MOVE, LIFT, LET_GO };
  struct Case {
    Action action;
    long id;
    int x, y;
    bool left, right, down;
  } cases[] = {
      {DOWN, 7, 2, 234, true, false, false},
      {DOWN, 8, 600, 234, false, true, false},
      {LIFT, 8, 0, 0, true, false, false},  // the first finger steers again
      {DOWN, 9, 600, 234, false, true, false},
      {MOVE, 7, 316, 439, false, true, false},  // not the newest: no say
      {LIFT, 7, 0, 0, false, true, false},
      {LIFT, 7, 0, 0, false, true, false},  // lifted twice
      {MOVE, 9, 316, 439, false, false, true},
      {LIFT, 9, 0, 0, false, false, false},
      {DOWN, 10, 2, 234, true, false, false},
      {LET_GO, 0, 0, 0, false, false, false},
      {LIFT, 10, 0, 0, false, false, false},  // after the focus was lost
      {MOVE, 10, 2, 234, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.action << " " << c.id);
    switch (c.action) {
      case DOWN:
        FingerDown(steering, c.id, c.x, c.y);
        break;
      case MOVE:
        FingerMoved(steering, c.id, c.x, c.y);
        break;
      case LIFT:
        FingerLifted(steering, c.id);
        break;
      case LET_GO:
        LetGoOfFingers(steering);
        break;
    }
    SteerBar(steering);
    EXPECT_EQ(screens.held[0], c.left);
    EXPECT_EQ(screens.held[2], c.right);
    EXPECT_EQ(screens.held[3], c.down);
    EXPECT_FALSE(screens.held[1]);
  }
  // More fingers than a hand has: the oldest are forgotten, the newest
  // still steer.
  for (long id = 20; id < 20 + 2 * TOUCH_FINGERS_MAX; ++id) FingerDown(steering, id, 600, 234);
  FingerDown(steering, 99, 2, 234);
  SteerBar(steering);
  EXPECT_TRUE(screens.held[0]);
  FingerLifted(steering, 99);
  EXPECT_TRUE(screens.held[2]);
  EXPECT_EQ(steering.count, TOUCH_FINGERS_MAX - 1);
}
