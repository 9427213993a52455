// The program's flow as a front end drives it: the course screen with its
// keys, clicks and high-score box, one game on the 50 ms timer, the end of
// the game with and without the score box, and what is read and saved.
#include "canvas/screens.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include "canvas/pad.h"
#include "canvas/touch.h"
#include "replay/drive.h"
#include "tests/canvas/fake_shell.h"
#include "tests/canvas/screens_fixture.h"

// Places on the course screen, in frame pixels.
const int START_X = 360, START_Y = 378;
const int HISCORE_X = 180, HISCORE_Y = 378;
const int EXIT_X = 450, EXIT_Y = 378;
const int ADSL_X = 380, ADSL_Y = 331;

TEST_F(ScreensTest, OpensOnDialUpWithTheDialogsCaption) {
  EXPECT_EQ(shell.title, "Fendra - モード選択");
  EXPECT_EQ(screens.screen, SCREEN_COURSE);
  EXPECT_EQ(screens.course.chosen, COURSE_DIALUP);
  EXPECT_FALSE(ScreensPlaying());
  EXPECT_EQ(shell.reads, 0);
  EXPECT_TRUE(ScreensPaint());
  EXPECT_FALSE(ScreensPaint());  // nothing changed since
}

TEST_F(ScreensTest, KeysChooseTheCourse) {
  struct Case {
    UiKey key;
    char letter;
    Course chosen;
  } steps[] = {
      {UI_RIGHT, 0, COURSE_ISDN},    {UI_DOWN, 0, COURSE_ADSL},       {UI_RIGHT, 0, COURSE_FTTH},
      {UI_RIGHT, 0, COURSE_DIALUP},  // round again
      {UI_LEFT, 0, COURSE_FTTH},     {UI_UP, 0, COURSE_ADSL},         {UI_LETTER, 'I', COURSE_ISDN},
      {UI_LETTER, 'f', COURSE_FTTH}, {UI_LETTER, 'D', COURSE_DIALUP}, {UI_LETTER, 'A', COURSE_ADSL},
      {UI_LETTER, 'Q', COURSE_ADSL},
  };
  for (const Case& step : steps) {
    Key(step.key, step.letter);
    EXPECT_EQ(screens.course.chosen, step.chosen) << step.key << " " << step.letter;
  }
  EXPECT_EQ(screens.screen, SCREEN_COURSE);
}

TEST_F(ScreensTest, TabMovesAmongTheButtonsAndSpacePressesTheFocusedOne) {
  EXPECT_EQ(screens.course.focus, 3);  // the high-score button first
  Key(UI_SPACE);
  EXPECT_TRUE(screens.box.open);
  Key(UI_ENTER);
  EXPECT_FALSE(screens.box.open);
  Key(UI_TAB);
  EXPECT_EQ(screens.course.focus, 1);  // Start
  Key(UI_TAB);
  EXPECT_EQ(screens.course.focus, 2);  // Exit
  Key(UI_TAB);
  EXPECT_EQ(screens.course.focus, 3);
  Key(UI_BACKTAB);
  EXPECT_EQ(screens.course.focus, 2);
  Key(UI_SPACE);
  EXPECT_EQ(screens.screen, SCREEN_END);
}

TEST_F(ScreensTest, HighScoreBoxReadsTheFileAfreshAtEachPress) {
  shell.stored[COURSE_ISDN] = 870;
  Key(UI_LETTER, 'H');
  ASSERT_TRUE(screens.box.open);
  EXPECT_STREQ(screens.box.title, "ハイスコア表示");
  EXPECT_STREQ(screens.box.text,
               "ダイヤルアップコース：0点\r\nISDNコース：870点\r\nADSLコース：0点\r\n"
               "光コース：0点\r\n");
  Key(UI_LETTER, 'S');  // a box takes the keys while it is open
  EXPECT_EQ(screens.screen, SCREEN_COURSE);
  Key(UI_ESCAPE);
  EXPECT_FALSE(screens.box.open);
  shell.stored[COURSE_FTTH] = 4294967295u;
  Key(UI_LETTER, 'H');
  EXPECT_NE(strstr(screens.box.text, "光コース：4294967295点"), nullptr);
  EXPECT_EQ(shell.reads, 8);
  EXPECT_EQ(shell.writes, 0);
}

TEST_F(ScreensTest, LeavingWritesNothing) {
  Key(UI_ESCAPE);
  EXPECT_EQ(screens.screen, SCREEN_END);
  EXPECT_EQ(shell.reads + shell.writes + shell.musicStarts, 0);
}

TEST_F(ScreensTest, ClicksChooseAndPressOnlyWhereTheyLand) {
  Click(ADSL_X, ADSL_Y);
  EXPECT_EQ(screens.course.chosen, COURSE_ADSL);
  Click(10, 10);
  EXPECT_EQ(screens.course.chosen, COURSE_ADSL);
  ScreensMouse(START_X, START_Y, true);
  ScreensMouse(10, 10, false);  // let go elsewhere: nothing
  EXPECT_EQ(screens.screen, SCREEN_COURSE);
  Click(HISCORE_X, HISCORE_Y);
  EXPECT_TRUE(screens.box.open);
  Click(10, 10);  // not on OK
  EXPECT_TRUE(screens.box.open);
  Key(UI_ENTER);
  Click(START_X, START_Y);
  EXPECT_EQ(screens.screen, SCREEN_PLAY);
  EXPECT_EQ(game.course, COURSE_ADSL);
}

TEST_F(ScreensTest, BoxClosesOnlyWhenOkIsPressedAndLetGoOverIt) {
  const int OK_X = 310, OK_Y = 262;  // the middle of the high-score box's OK
  Key(UI_LETTER, 'H');
  ScreensMouse(OK_X, OK_Y, true);
  ScreensMouse(10, 10, false);
  EXPECT_TRUE(screens.box.open);
  ScreensMouse(10, 10, true);
  ScreensMouse(OK_X, OK_Y, false);
  EXPECT_TRUE(screens.box.open);
  Click(OK_X, OK_Y);
  EXPECT_FALSE(screens.box.open);
  EXPECT_EQ(screens.screen, SCREEN_COURSE);
}

// The dialog's places in dialog units become pixels by the base units of
// its font as drawn under Wine (7 across, 13 down): the dialog, 227 x 223
// units, is 397 x 362 pixels, centred at (111, 39).
TEST(CourseScreenLayout, DialogUnitsBecomePixelsAsWindowsMapsThem) {
  struct Case {
    int control;
    FrameArea area;
  } cases[] = {
      {0, {123, 50, 498, 84}},     // the title: 7, 7, 214 x 21
      {6, {123, 323, 244, 339}},   // dial-up: 7, 175, 69 x 10
      {11, {319, 367, 407, 390}},  // Start: 119, 202, 50 x 14
      {12, {409, 367, 497, 390}},  // Exit: 170, 202, 50 x 14
  };
  for (const Case& c : cases) {
    FrameArea area = CourseControlArea(c.control);
    EXPECT_EQ(area.left, c.area.left) << c.control;
    EXPECT_EQ(area.top, c.area.top) << c.control;
    EXPECT_EQ(area.right, c.area.right) << c.control;
    EXPECT_EQ(area.bottom, c.area.bottom) << c.control;
  }
}

TEST_F(ScreensTest, ExitButtonLeaves) {
  Click(EXIT_X, EXIT_Y);
  EXPECT_EQ(screens.screen, SCREEN_END);
}

TEST_F(ScreensTest, EnterStartsTheChosenCourseWithItsCaptionAndHighScore) {
  shell.stored[COURSE_FTTH] = 120;
  Key(UI_LETTER, 'F');
  Key(UI_ENTER);
  EXPECT_EQ(screens.screen, SCREEN_PLAY);
  EXPECT_EQ(shell.title, "Fendra - 光コース");
  EXPECT_EQ(game.course, COURSE_FTTH);
  EXPECT_EQ(game.hiScore, 120u);
  EXPECT_EQ(game.phase, PHASE_READY);
  EXPECT_EQ(shell.musicStarts, 1);
  EXPECT_TRUE(ScreensPlaying());
  EXPECT_TRUE(ScreensPaint());  // the whole first frame
  EXPECT_FALSE(ScreensPaint());
}

TEST_F(ScreensTest, TimerStepsTheGameOnlyWhileTheWindowHasTheFocus) {
  Key(UI_ENTER);
  for (int i = 0; i < 29; ++i) Tick();
  EXPECT_EQ(game.phase, PHASE_READY);
  ScreensFocus(false);
  Tick();
  EXPECT_EQ(game.phase, PHASE_READY);
  ScreensFocus(true);
  Tick();
  EXPECT_EQ(game.phase, PHASE_GO);
  ScreensTimer(1);  // another timer
  EXPECT_EQ(game.phaseTicks, 0);
  ScreensKey(UI_LEFT, 0, true);
  Tick();
  EXPECT_EQ(game.barX, 300 - 4);
  ScreensKey(UI_LEFT, 0, false);
  Tick();
  EXPECT_EQ(game.barX, 300 - 4);
}

// A front end sends only the changed areas to the screen: every pixel that
// differs from the last paint must lie in one of them, through a whole game
// to its score box and back to the end.
TEST_F(ScreensTest, EachPaintNamesEveryPixelItChanged) {
  static Frame before;
  int paints = 0, partial = 0;
  auto paint = [&]() {
    memcpy(&before, &screens.presented, sizeof before);
    if (!ScreensPaint()) {
      EXPECT_FALSE(AnyChange(screens.presentedChanges));
      EXPECT_EQ(memcmp(&before, &screens.presented, sizeof before), 0);
      return;
    }
    ++paints;
    // With nothing over it, the window shows the field as painted.
    if (screens.screen == SCREEN_PLAY && !screens.box.open) {
      ASSERT_EQ(memcmp(&screens.presented, &screens.field, sizeof before), 0) << "paint " << paints;
    }
    const FrameChanges& changes = screens.presentedChanges;
    ASSERT_TRUE(AnyChange(changes));
    if (changes.whole) return;
    ++partial;
    for (int y = 0; y < CLIENT_HEIGHT; ++y) {
      for (int x = 0; x < CLIENT_WIDTH; ++x) {
        if (before.pixels[y][x] == screens.presented.pixels[y][x]) continue;
        bool named = false;
        for (int i = 0; i < changes.count && !named; ++i) {
          const FrameArea& a = changes.areas[i];
          named = x >= a.left && x < a.right && y >= a.top && y < a.bottom;
        }
        ASSERT_TRUE(named) << "paint " << paints << ": " << x << ", " << y;
      }
    }
  };
  paint();
  Key(UI_LETTER, 'F');  // fibre: the busiest field
  paint();
  Key(UI_ENTER);
  for (int tick = 0; tick < 6000 && screens.screen == SCREEN_PLAY; ++tick) {
    // The bar sweeps left and right, catching some packets, missing others.
    bool left = (tick / 40) % 2 == 0;
    ScreensKey(UI_LEFT, 0, left);
    ScreensKey(UI_RIGHT, 0, !left);
    Tick();
    if (screens.box.open) Key(UI_ENTER);  // the score box, closed at once
    paint();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(screens.screen, SCREEN_END);
  EXPECT_GT(partial, 100) << "of " << paints << " paints";
}

TEST_F(ScreensTest, ClosingDuringPlaySavesTheScoreWithoutABox) {
  Key(UI_ENTER);
  game.score = 350;  // above the stored high score, not yet painted
  ScreensClose();
  EXPECT_EQ(screens.screen, SCREEN_END);
  EXPECT_FALSE(screens.box.open);
  EXPECT_EQ(shell.writes, 1);
  EXPECT_EQ(shell.stored[COURSE_DIALUP], 350u);
  EXPECT_EQ(shell.musicStops, 1);
  EXPECT_EQ(shell.effectStops, 1);
}

TEST_F(ScreensTest, GameOverShowsTheScoreBoxThenSavesWhenItCloses) {
  shell.stored[COURSE_DIALUP] = 5000;
  Key(UI_ENTER);
  game.phase = PHASE_PLAY;
  game.lives = 0;
  game.score = 1234;
  Tick();
  EXPECT_EQ(game.phase, PHASE_GAMEOVER);
  for (int i = 0; i < 119; ++i) Tick();
  EXPECT_FALSE(screens.box.open);
  Tick();
  ASSERT_TRUE(screens.box.open);
  EXPECT_STREQ(screens.box.title, "終了");
  EXPECT_STREQ(screens.box.text, "得点：1234\r\nハイスコア：5000");
  EXPECT_EQ(shell.musicStops, 1);
  EXPECT_FALSE(ScreensPlaying());
  int phaseTicks = game.phaseTicks;
  Tick();  // the clock has stopped
  EXPECT_EQ(game.phaseTicks, phaseTicks);
  EXPECT_EQ(shell.writes, 0);  // not before the box closes
  Key(UI_ENTER);
  EXPECT_EQ(screens.screen, SCREEN_END);
  EXPECT_EQ(shell.writes, 1);
  EXPECT_EQ(shell.stored[COURSE_DIALUP], 5000u);
}

TEST_F(ScreensTest, ScoreBoxShowsAScoreThatBeatTheHighScore) {
  Key(UI_ENTER);
  game.phase = PHASE_GAMEOVER;
  game.phaseTicks = 119;
  game.score = 7000;
  Tick();
  EXPECT_STREQ(screens.box.text, "得点：7000\r\nハイスコア：7000");
  ScreensClose();  // the close button closes the box
  EXPECT_EQ(shell.stored[COURSE_DIALUP], 7000u);
}

// The C runtime's rand() after srand(1), as the Windows program draws.
TEST(RandomDraws, FollowTheWindowsRuntimeFromTheSameSeed) {
  SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(RandomDraw(), value);
  SeedRandom(0);
  EXPECT_EQ(RandomDraw(), 38);
}

// A page plays game after game in one process, going back to the course
// screen after each as the Windows program's next start would: every game
// starts from the record a fresh process has, whatever the last one left.
TEST_F(ScreensTest, GameAfterGameEachStartsAsInAFreshProcess) {
  shell.stored[COURSE_DIALUP] = 3;
  shell.stored[COURSE_FTTH] = 1;
  const struct {
    char letter;
    Course course;
  } games[] = {{'F', COURSE_FTTH}, {'D', COURSE_DIALUP}, {'F', COURSE_FTTH}};
  uint32_t expected[COURSE_COUNT] = {3, 0, 0, 1};
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    const Course course = games[g].course;
    Key(UI_LETTER, games[g].letter);
    Key(UI_ENTER);
    ASSERT_EQ(screens.screen, SCREEN_PLAY);
    Tick();  // the first step, and its frame (the painter raises the high score)
    ScreensPaint();
    EXPECT_EQ(game.course, course);
    EXPECT_EQ(game.phase, PHASE_READY);
    EXPECT_EQ(game.phaseTicks, 1);
    EXPECT_EQ(game.score, 0u);
    EXPECT_EQ(game.lives, 5);
    EXPECT_EQ(game.hiScore, expected[course]);
    EXPECT_EQ(game.barX, 300);
    EXPECT_EQ(game.barY, 230);
    EXPECT_EQ(game.spawnClock, 0u);
    int busy = 0;
    for (const PacketSlot& slot : game.slots) busy += slot.kind != PK_FREE;
    EXPECT_EQ(busy, 0);
    // Nobody steers: the packets fly until five misses end the game.
    for (int i = 0; i < 100000 && !screens.box.open; ++i) Tick();
    ASSERT_TRUE(screens.box.open);
    const uint32_t score = game.score;
    EXPECT_GT(score, 0u) << "a game that scored nothing shows nothing kept";
    if (score > expected[course]) expected[course] = score;
    char report[80];
    snprintf(report, sizeof report, "得点：%u\r\nハイスコア：%u", score, expected[course]);
    EXPECT_STREQ(screens.box.text, report);
    Key(UI_ENTER);
    EXPECT_EQ(screens.screen, SCREEN_END);
    for (int c = 0; c < COURSE_COUNT; ++c) EXPECT_EQ(shell.stored[c], expected[c]) << c;
    StartScreens();  // as the page does after the score box
    ASSERT_EQ(screens.screen, SCREEN_COURSE);
  }
}

// Told to end (a signal, a logout), the program ends at once in every
// phase and saves what closing it then would save, without a box to wait
// for, and once.
TEST_F(ScreensTest, EndingSavesAsClosingWouldWithoutWaitingForABox) {
  struct Case {
    const char* what;
    void (*reach)();
    int writes;
    uint32_t stored;
  } cases[] = {
      {"course screen", [] {}, 0, 3},
      {"high-score box", [] { Key(UI_LETTER, 'H'); }, 0, 3},
      {"READY",
       [] {
         Key(UI_ENTER);
         game.score = 40;
       },
       1, 40},
      {"GO",
       [] {
         Key(UI_ENTER);
         for (int i = 0; i < 31; ++i) Tick();
         game.score = 2;
       },
       1, 3},
      {"play",
       [] {
         Key(UI_ENTER);
         game.phase = PHASE_PLAY;
         game.score = 70;
         Tick();
       },
       1, 70},
      {"GAMEOVER banner",
       [] {
         Key(UI_ENTER);
         game.phase = PHASE_PLAY;
         game.lives = 0;
         game.score = 90;
         Tick();
       },
       1, 90},
      {"score box",
       [] {
         Key(UI_ENTER);
         game.phase = PHASE_GAMEOVER;
         game.phaseTicks = 119;
         game.score = 60;
         Tick();
       },
       1, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetShell();
    memset(&game, 0, sizeof game);
    SetLanguage(LANGUAGE_JAPANESE);
    StartScreens();
    shell.stored[COURSE_DIALUP] = 3;
    c.reach();
    ScreensEnd();
    EXPECT_EQ(screens.screen, SCREEN_END);
    EXPECT_FALSE(screens.box.open);
    EXPECT_EQ(shell.writes, c.writes);
    EXPECT_EQ(shell.stored[COURSE_DIALUP], c.stored);
    EXPECT_EQ(shell.musicStarts, shell.musicStops) << "the tune still plays";
    ScreensEnd();  // a second signal
    EXPECT_EQ(shell.writes, c.writes);
  }
}

// A finger on the playfield holds the arrows that point from the bar's
// centre (316, 234 at the start) towards it, each axis apart, none within
// half the course's step; lifting it lets go of them.
TEST_F(ScreensTest, AFingerHoldsTheArrowsTowardsItself) {
  TouchSteering steering = {};
  FingerDown(steering, 1, 600, 430);
  SteerBar(steering);  // on the course screen it holds nothing
  EXPECT_FALSE(screens.held[0] || screens.held[1] || screens.held[2] || screens.held[3]);
  struct Case {
    char letter;
    int x, y;
    bool left, up, right, down;  // as the screens keep them
  } cases[] = {
      {'D', 316, 234, false, false, false, false}, {'D', 318, 236, false, false, false, false},
      {'D', 319, 234, false, false, true, false},  {'D', 313, 231, true, true, false, false},
      {'D', 2, 439, true, false, false, true},     {'F', 321, 239, false, false, false, false},
      {'F', 322, 228, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.letter << " " << c.x << "," << c.y);
    StartScreens();
    Key(UI_LETTER, c.letter);
    Key(UI_ENTER);
    steering = {};
    FingerDown(steering, 1, c.x, c.y);
    SteerBar(steering);
    EXPECT_EQ(screens.held[0], c.left);
    EXPECT_EQ(screens.held[1], c.up);
    EXPECT_EQ(screens.held[2], c.right);
    EXPECT_EQ(screens.held[3], c.down);
    FingerLifted(steering, 1);
    EXPECT_FALSE(screens.held[0] || screens.held[1] || screens.held[2] || screens.held[3]);
  }
}

// A pad in the standard layout: the d-pad or the left stick past a third of
// its way holds the arrows; A or Start is Enter, B is Escape, once a press.
TEST_F(ScreensTest, AGamePadIsTheArrowsEnterAndEscape) {
  bool buttons[17] = {}, held[PAD_KEY_COUNT] = {}, wanted[PAD_KEY_COUNT];
  double axes[4] = {};
  auto pad = [&] {
    ReadPad(buttons, 17, axes, 4, wanted);
    ApplyPad(held, wanted);
  };
  buttons[15] = true;  // d-pad right, on the course screen
  pad();
  EXPECT_EQ(screens.course.chosen, COURSE_ISDN);
  pad();  // still held: no second step
  EXPECT_EQ(screens.course.chosen, COURSE_ISDN);
  buttons[15] = false;
  buttons[9] = true;  // Start
  pad();
  ASSERT_EQ(screens.screen, SCREEN_PLAY);
  EXPECT_EQ(game.course, COURSE_ISDN);
  buttons[9] = false;
  struct Case {
    double x, y;
    bool left, up, right, down;  // as the screens keep them
  } leans[] = {
      {-0.5, 0, true, false, false, false},
      {-0.3, 0.3, false, false, false, false},
      {0.4, -0.9, false, true, true, false},
      {0, 1, false, false, false, true},
  };
  for (const Case& c : leans) {
    axes[0] = c.x;
    axes[1] = c.y;
    pad();
    EXPECT_EQ(screens.held[0], c.left) << c.x << "," << c.y;
    EXPECT_EQ(screens.held[1], c.up) << c.x << "," << c.y;
    EXPECT_EQ(screens.held[2], c.right) << c.x << "," << c.y;
    EXPECT_EQ(screens.held[3], c.down) << c.x << "," << c.y;
  }
  ScreensClose();  // the score saved, the program's end
  StartScreens();
  buttons[1] = true;  // B leaves the course screen
  pad();
  EXPECT_EQ(screens.screen, SCREEN_END);
}

// In English the course screen works as in Japanese: the same letters, the
// same places, its own caption and boxes.
TEST_F(ScreensTest, TheEnglishCourseScreenWorksByKeyAndClickAsTheJapaneseOne) {
  SetLanguage(LANGUAGE_ENGLISH);
  StartScreens();
  EXPECT_EQ(shell.title, "Fendra - Choose a course");
  Key(UI_LETTER, 'F');
  EXPECT_EQ(screens.course.chosen, COURSE_FTTH);
  Click(ADSL_X, ADSL_Y);
  EXPECT_EQ(screens.course.chosen, COURSE_ADSL);
  shell.stored[COURSE_ADSL] = 42;
  Click(HISCORE_X, HISCORE_Y);
  ASSERT_TRUE(screens.box.open);
  EXPECT_STREQ(screens.box.title, "High scores");
  EXPECT_STREQ(screens.box.text,
               "Dial-up course: 0 points\r\nISDN course: 0 points\r\nADSL course: 42 points\r\n"
               "Fibre course: 0 points\r\n");
  Key(UI_ENTER);
  EXPECT_FALSE(screens.box.open);
  Key(UI_LETTER, 'H');
  EXPECT_TRUE(screens.box.open);
  Key(UI_ESCAPE);
  Key(UI_LETTER, 'S');
  EXPECT_EQ(screens.screen, SCREEN_PLAY);
  EXPECT_EQ(shell.title, "Fendra - ADSL course");
}

// The language changes at once, mid-game too: the caption, an open box and
// the whole frame; the game itself goes on untouched.
TEST_F(ScreensTest, AChangeOfLanguageShowsAtOnceAndLeavesTheGameAlone) {
  Key(UI_ENTER);
  for (int i = 0; i < 80; ++i) Tick();
  ScreensPaint();
  GameState before = game;
  ScreensSetLanguage(LANGUAGE_ENGLISH);
  EXPECT_EQ(shell.title, "Fendra - Dial-up course");
  EXPECT_EQ(memcmp(&before, &game, sizeof game), 0);
  EXPECT_TRUE(ScreensPaint());
  EXPECT_TRUE(screens.damage.any == false);  // the whole frame was painted again

  game.phase = PHASE_GAMEOVER;
  game.phaseTicks = 119;
  game.score = 70;
  Tick();
  ASSERT_TRUE(screens.box.open);
  EXPECT_STREQ(screens.box.text, "Score: 70\r\nHigh score: 70");
  ScreensSetLanguage(LANGUAGE_JAPANESE);
  EXPECT_EQ(shell.title, "Fendra - ダイヤルアップ コース");
  EXPECT_STREQ(screens.box.title, "終了");
  EXPECT_STREQ(screens.box.text, "得点：70\r\nハイスコア：70");
  Key(UI_ENTER);
  EXPECT_EQ(shell.stored[COURSE_DIALUP], 70u);
}

// The same seed and the same held keys give the same game, score and
// stored scores whatever the language.
TEST_F(ScreensTest, TheRulesDoNotSeeTheLanguage) {
  GameState ends[LANGUAGE_COUNT];
  uint32_t stored[LANGUAGE_COUNT];
  for (Language language : {LANGUAGE_JAPANESE, LANGUAGE_ENGLISH}) {
    ResetShell();
    shell.now = 123456;
    memset(&game, 0, sizeof game);
    SetLanguage(language);
    StartScreens();
    ScreensFocus(true);
    Key(UI_LETTER, 'I');
    Key(UI_ENTER);
    // The bar sweeps left and right, a key held for 40 steps at a time.
    for (int i = 0; i < 100000 && !screens.box.open; ++i) {
      bool right = (i / 40) % 2 == 0;
      ScreensKey(right ? UI_RIGHT : UI_LEFT, 0, true);
      ScreensKey(right ? UI_LEFT : UI_RIGHT, 0, false);
      Tick();
      ScreensPaint();
    }
    ASSERT_TRUE(screens.box.open);
    ends[language] = game;
    Key(UI_ENTER);
    stored[language] = shell.stored[COURSE_ISDN];
  }
  EXPECT_GT(ends[LANGUAGE_JAPANESE].score, 0u);
  EXPECT_EQ(ends[LANGUAGE_JAPANESE].score, ends[LANGUAGE_ENGLISH].score);
  EXPECT_EQ(memcmp(&ends[LANGUAGE_JAPANESE], &ends[LANGUAGE_ENGLISH], sizeof(GameState)), 0);
  EXPECT_EQ(stored[LANGUAGE_JAPANESE], stored[LANGUAGE_ENGLISH]);
}
