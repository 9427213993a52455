// Replays as the screens record them, read back and played again; and the
// files a reader must refuse, each with its message.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "replay/base64url.h"
#include "replay/digest.h"
#include "replay/format.h"
#include "replay/recorder.h"
#include "replay/verify.h"
#include "tests/canvas/screens_fixture.h"

namespace {

typedef std::vector<uint8_t> Bytes;

class ReplayTest : public ScreensTest {
 protected:
  // Plays a game on `course` from the course screen: arrows held and let
  // go as a little generator of its own picks them (and, if `wander`, the
  // window now and then behind others and a timer message now and then too
  // early to be a step), for at most `ticks` timer messages
  // or until the game window goes. Returns the replay the screens recorded.
  static Bytes Play(char courseLetter, uint32_t script, int ticks, bool wander = false) {
    shell.now = 1000 + script;
    Key(UI_LETTER, courseLetter);
    Key(UI_ENTER);
    const UiKey arrows[4] = {UI_LEFT, UI_UP, UI_RIGHT, UI_DOWN};
    for (int tick = 0; tick < ticks && ScreensPlaying(); ++tick) {
      script = script * 1103515245u + 12345u;
      uint32_t pick = script >> 16;
      if (pick % 5 == 0) ScreensKey(arrows[pick / 5 % 4], 0, pick / 20 % 2 == 0);
      if (wander && pick % 97 == 0) ScreensFocus(false);
      if (wander && pick % 89 == 0) ScreensFocus(true);
      if (wander && pick % 13 == 0) {
        shell.now += 20;  // a timer message too soon after the last: no step
        ScreensTimer(TIMER);
      }
      Tick();
    }
    size_t size = 0;
    const uint8_t* bytes = FinishRecording(&size);
    return bytes ? Bytes(bytes, bytes + size) : Bytes();
  }
};

// Writes the digest again after a change, as a maker of bad files would.
void Redigest(Bytes& file) {
  SealReplay(file.data(), file.size());
}

std::string Describe(const Bytes& file) {
  char line[200];
  DescribeVerdict(VerifyReplay(file.data(), file.size()), line, sizeof line);
  return line;
}

// Whole games on every course, the window in front and behind, replay to
// the same end: every checkpoint, the steps and the score.
TEST_F(ReplayTest, GamesPlayedOnTheScreensReplayToTheSameEnd) {
  const struct {
    char letter;
    Course course;
    const char* key;
  } courses[] = {
      {'D', COURSE_DIALUP, "dialup"},
      {'I', COURSE_ISDN, "isdn"},
      {'A', COURSE_ADSL, "adsl"},
      {'F', COURSE_FTTH, "ftth"},
  };
  for (const auto& c : courses) {
    SCOPED_TRACE(c.key);
    SetUp();
    Bytes file = Play(c.letter, 7, 20000, true);
    ASSERT_FALSE(ScreensPlaying()) << "the game ended";
    ASSERT_FALSE(file.empty());
    uint32_t steps = RecordedSteps();
    uint32_t score = game.score;
    EXPECT_GT(steps, 200u);
    ReplayVerdict verdict = VerifyReplay(file.data(), file.size());
    ASSERT_EQ(verdict.problem, REPLAY_FINE);
    EXPECT_EQ(verdict.reproduction, REPRODUCES);
    EXPECT_EQ(verdict.replay.course, c.course);
    EXPECT_EQ(verdict.replay.steps, steps);
    EXPECT_EQ(verdict.replay.finalScore, score);
    EXPECT_EQ(Describe(file), std::string(c.key) + ", " + std::to_string(steps) + " steps, score " +
                                  std::to_string(score) + ", ok");
    EXPECT_LT(file.size(), 1024u) << "a whole game in under 1 KB";
    // Kept by the front end as the score box opens (which then offers
    // it), and not again when the box closes.
    EXPECT_TRUE(screens.box.open);
    EXPECT_EQ(shell.replaysKept, 1);
    EXPECT_EQ(shell.replay, file);
    EXPECT_EQ(shell.replayCourse, c.course);
    EXPECT_EQ(shell.replayScore, score);
    Key(UI_ENTER);
    EXPECT_FALSE(screens.box.open);
    EXPECT_EQ(shell.replaysKept, 1);
  }
}

// A game left before its end replays as far as it went.
TEST_F(ReplayTest, AGameLeftHalfwayReplaysAsFarAsItWent) {
  Bytes file = Play('A', 99, 300);
  ASSERT_TRUE(ScreensPlaying());
  ScreensClose();
  EXPECT_EQ(shell.replay, file) << "kept as the window closes";
  EXPECT_EQ(Describe(file), "adsl, " + std::to_string(RecordedSteps()) + " steps, score " +
                                std::to_string(game.score) + ", ok");
}

// The file's fields where the format puts them.
TEST_F(ReplayTest, TheHeaderHoldsTheCourseTheSeedAndTheHighScoreShown) {
  shell.stored[COURSE_FTTH] = 4321;
  Bytes file = Play('F', 3, 150);
  ASSERT_GE(file.size(), 41u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "FNDR");
  EXPECT_EQ(file[4] | file[5] << 8, 1) << "format version";
  EXPECT_EQ(file[6] | file[7] << 8, 1) << "rules version";
  EXPECT_EQ(file[8], 3) << "fibre";
  EXPECT_EQ(ReadU32(&file[9]), 1003u) << "the seed: the clock when the game began";
  EXPECT_EQ(ReadU32(&file[13]), 4321u);
  uint32_t inputBytes = ReadU32(&file[17]);
  EXPECT_EQ(file.size(), 21u + inputBytes + 4 + 4 * 1 + 16) << "150 steps: one checkpoint";
  EXPECT_EQ(RecordedSteps(), 150u);
  EXPECT_EQ(ReadU32(&file[21 + inputBytes]), 1u);
  EXPECT_EQ(ReadU32(&file[file.size() - 16]), 150u) << "steps";
}

// Damaged, foreign and hostile files: one message each, and no game played.
TEST_F(ReplayTest, BadFilesAreRefusedWithTheirReason) {
  Bytes good = Play('D', 11, 250);  // two checkpoints
  ScreensClose();
  ASSERT_EQ(Describe(good).substr(0, 8), "dialup, ");
  uint32_t inputBytes = ReadU32(&good[17]);
  size_t trailer = good.size() - 16;
  const struct {
    const char* what;
    void (*change)(Bytes& file, uint32_t inputBytes, size_t trailer);
    const char* message;
  } cases[] = {
      {"empty", [](Bytes& f, uint32_t, size_t) { f.clear(); }, "too short to be a replay"},
      {"40 bytes", [](Bytes& f, uint32_t, size_t) { f.resize(40); }, "too short to be a replay"},
      {"the last byte cut", [](Bytes& f, uint32_t, size_t) { f.pop_back(); },
       "damaged: its lengths do not add up to its size"},
      {"a byte more", [](Bytes& f, uint32_t, size_t) { f.push_back(0); },
       "damaged: its lengths do not add up to its size"},
      {"another magic", [](Bytes& f, uint32_t, size_t) { f[0] = 'X'; }, "not a replay"},
      {"a newer format",
       [](Bytes& f, uint32_t, size_t) {
         f[4] = 2;
         Redigest(f);
       },
       "a replay of a newer format than this program reads"},
      {"newer rules",
       [](Bytes& f, uint32_t, size_t) {
         f[6] = 2;
         Redigest(f);
       },
       "a replay of newer rules than this program plays"},
      {"format 0",
       [](Bytes& f, uint32_t, size_t) {
         f[4] = 0;
         Redigest(f);
       },
       "damaged: a version of 0"},
      {"a byte of input flipped", [](Bytes& f, uint32_t, size_t) { f[21] ^= 0x40; },
       "damaged: its digest does not match its bytes"},
      {"the digest flipped", [](Bytes& f, uint32_t, size_t) { f.back() ^= 1; },
       "damaged: its digest does not match its bytes"},
      {"input length at its maximum",
       [](Bytes& f, uint32_t, size_t) {
         WriteU32(&f[17], 0xFFFFFFFF);
         Redigest(f);
       },
       "damaged: its lengths do not add up to its size"},
      {"checkpoint count at its maximum",
       [](Bytes& f, uint32_t n, size_t) {
         WriteU32(&f[21 + n], 0xFFFFFFFF);
         Redigest(f);
       },
       "damaged: its lengths do not add up to its size"},
      {"course 4",
       [](Bytes& f, uint32_t, size_t) {
         f[8] = 4;
         Redigest(f);
       },
       "damaged: no such course"},
      {"more steps than a day",
       [](Bytes& f, uint32_t, size_t t) {
         WriteU32(&f[t], 1728001);
         Redigest(f);
       },
       "damaged: more steps than a replay can hold"},
      {"steps at their maximum",
       [](Bytes& f, uint32_t, size_t t) {
         WriteU32(&f[t], 0xFFFFFFFF);
         Redigest(f);
       },
       "damaged: more steps than a replay can hold"},
      {"a checkpoint short",
       [](Bytes& f, uint32_t, size_t t) {
         WriteU32(&f[t], 199);
         Redigest(f);
       },
       "damaged: its checkpoints do not match its steps"},
      {"a step more than the inputs make",
       [](Bytes& f, uint32_t, size_t t) {
         WriteU32(&f[t], 251);
         Redigest(f);
       },
       "damaged: its inputs do not make its steps"},
      {"a checkpoint rewritten",
       [](Bytes& f, uint32_t n, size_t) {
         f[21 + n + 4] ^= 1;
         Redigest(f);
       },
       nullptr},
      {"another final score",
       [](Bytes& f, uint32_t, size_t t) {
         WriteU32(&f[t + 4], ReadU32(&f[t + 4]) + 5);
         Redigest(f);
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = good;
    c.change(file, inputBytes, trailer);
    ReplayVerdict verdict = VerifyReplay(file.data(), file.size());
    if (c.message) {
      EXPECT_NE(verdict.problem, REPLAY_FINE);
      EXPECT_EQ(Describe(file), c.message);
    } else {
      EXPECT_EQ(verdict.problem, REPLAY_FINE) << "well-formed";
      EXPECT_NE(verdict.reproduction, REPRODUCES);
    }
  }
}

// Where a well-formed replay parts from the game its inputs make.
TEST_F(ReplayTest, AReplayThatDoesNotReproduceSaysWhereItParts) {
  Bytes good = Play('I', 5, 250);
  ScreensClose();
  uint32_t inputBytes = ReadU32(&good[17]);
  size_t trailer = good.size() - 16;
  uint32_t second = ReadU32(&good[21 + inputBytes + 8]);

  Bytes file = good;
  WriteU32(&file[21 + inputBytes + 8], second ^ 0x00010000);
  Redigest(file);
  char expected[120];
  snprintf(expected, sizeof expected,
           "differs at checkpoint 2 (step 200): stored digest %08x, replayed %08x",
           second ^ 0x00010000, second);
  EXPECT_EQ(Describe(file), expected);

  file = good;
  uint32_t score = ReadU32(&good[trailer + 4]);
  WriteU32(&file[trailer + 4], score + 5);
  Redigest(file);
  EXPECT_EQ(Describe(file), "differs in the final score: stored " + std::to_string(score + 5) +
                                ", replayed " + std::to_string(score));
}

// A whole game whose file claims steps after its window went.
TEST_F(ReplayTest, StepsAfterTheGameWindowWentDoNotReproduce) {
  Bytes file = Play('F', 21, 20000);
  ASSERT_FALSE(ScreensPlaying());
  uint32_t steps = RecordedSteps();
  // Appends one step of the last run's inputs: the last run grows by one.
  for (int i = 0; i < 3; ++i) RecordStep(INPUT_FOREGROUND);
  size_t size = 0;
  const uint8_t* longer = FinishRecording(&size);
  Bytes more(longer, longer + size);
  EXPECT_EQ(Describe(more), "the game ends at step " + std::to_string(steps) +
                                ", before its last step " + std::to_string(steps + 3));
}

// A replay watched shows, step for step, the frames the game showed.
TEST_F(ReplayTest, WatchingShowsTheFramesOfTheGameStepForStep) {
  shell.stored[COURSE_ISDN] = 870;
  shell.now = 5000;
  Key(UI_LETTER, 'I');
  Key(UI_ENTER);
  const UiKey arrows[4] = {UI_LEFT, UI_UP, UI_RIGHT, UI_DOWN};
  // The score box as the game showed it ends both. The frame after each of
  // the first 200 steps, then after every 25th.
  auto compared = [](size_t step) { return step <= 200 || step % 25 == 0; };
  auto digest = [] {
    return BytesDigest(reinterpret_cast<const uint8_t*>(&screens.presented),
                       sizeof screens.presented);
  };
  std::vector<uint64_t> frames;
  uint32_t script = 17;
  while (ScreensPlaying()) {
    script = script * 1103515245u + 12345u;
    uint32_t pick = script >> 16;
    if (pick % 5 == 0) ScreensKey(arrows[pick / 5 % 4], 0, pick / 20 % 2 == 0);
    Tick();
    ScreensPaint();
    frames.push_back(compared(frames.size() + 1) ? digest() : 0);
  }
  Bytes file = shell.replay;  // kept as the score box opened
  ASSERT_FALSE(file.empty());
  Key(UI_ENTER);
  uint32_t score = game.score;
  int writes = shell.writes;

  ResetShell();
  StartScreens();
  Replay replay;
  ASSERT_EQ(ReadReplay(file.data(), file.size(), &replay), REPLAY_FINE);
  ScreensWatch(replay);
  EXPECT_EQ(shell.title, "Fendra - ISDNコース（リプレイ、" + std::to_string(score) + "点）");
  for (size_t i = 0; i < frames.size(); ++i) {
    Tick();
    ScreensPaint();
    if (compared(i + 1)) {
      ASSERT_EQ(digest(), frames[i]) << "step " << i + 1;
    }
  }
  EXPECT_EQ(screens.watchedSteps, replay.steps);
  EXPECT_GT(replay.steps, 300u);
  EXPECT_TRUE(screens.box.open);
  char report[64];
  snprintf(report, sizeof report, "得点：%u\r\nハイスコア：%u", score, score > 870 ? score : 870);
  EXPECT_STREQ(screens.box.text, report);
  Key(UI_ENTER);
  EXPECT_EQ(screens.screen, SCREEN_END);
  EXPECT_EQ(shell.writes, 0) << "a replay writes no high score (the game wrote " << writes << ")";
  EXPECT_EQ(shell.replaysKept, 0) << "nor is it kept again";
}

// Space pauses, the right arrow held runs eight steps a tick, Escape leaves.
TEST_F(ReplayTest, WatchingPausesRunsFastAndLeaves) {
  Bytes file = Play('D', 23, 20000);
  ASSERT_FALSE(ScreensPlaying());
  Replay replay;
  ASSERT_EQ(ReadReplay(file.data(), file.size(), &replay), REPLAY_FINE);
  ResetShell();
  StartScreens();
  ScreensWatch(replay);
  Tick();
  EXPECT_EQ(screens.watchedSteps, 1u);
  Key(UI_SPACE);
  Tick();
  Tick();
  EXPECT_EQ(screens.watchedSteps, 1u) << "paused";
  Key(UI_SPACE);
  Tick();
  EXPECT_EQ(screens.watchedSteps, 2u);
  ScreensKey(UI_RIGHT, 0, true);
  Tick();
  EXPECT_EQ(screens.watchedSteps, 10u);
  ScreensKey(UI_RIGHT, 0, false);
  Tick();
  EXPECT_EQ(screens.watchedSteps, 11u);
  EXPECT_EQ(game.barX, 300) << "the arrows steer nothing while watching";
  Key(UI_ESCAPE);
  EXPECT_EQ(screens.screen, SCREEN_END);
  EXPECT_EQ(shell.musicStops, 1);
  EXPECT_EQ(shell.writes + shell.replaysKept, 0);
}

// Where a watched replay parts from its file, the box says so at once
// (the course and the step) and the caption gives the step instead of the
// file's score; closed, the replay goes on as this build plays it, to the
// score box of the score it reaches. A checkpoint rewritten, the final
// score rewritten, steps after the game's end: each parts where it shows.
TEST_F(ReplayTest, AReplayThatPartsFromItsFileSaysWhereAtOnce) {
  Bytes file = Play('I', 31, 20000);
  ASSERT_FALSE(ScreensPlaying());
  Key(UI_ENTER);
  uint32_t steps = RecordedSteps(), score = game.score;
  ASSERT_GT(steps, 300u);
  uint32_t inputBytes = ReadU32(&file[17]);
  size_t trailer = file.size() - 16;
  Bytes checkpoint = file;
  checkpoint[21 + inputBytes + 4 + 4] ^= 1;  // the second checkpoint: step 200
  Redigest(checkpoint);
  Bytes finalScore = file;
  WriteU32(&finalScore[trailer + 4], score + 10);
  Redigest(finalScore);
  for (int i = 0; i < 3; ++i) RecordStep(INPUT_FOREGROUND);
  size_t size = 0;
  const uint8_t* longer = FinishRecording(&size);
  Bytes more(longer, longer + size);
  const struct {
    const char* what;
    const Bytes& file;
    uint32_t parts;  // the step
  } cases[] = {
      {"a checkpoint", checkpoint, 200},
      {"the final score", finalScore, steps},
      {"steps after the end", more, steps},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetShell();
    StartScreens();
    Replay replay;
    ASSERT_EQ(ReadReplay(c.file.data(), c.file.size(), &replay), REPLAY_FINE);
    ScreensWatch(replay);
    for (int tick = 0; tick < 20000 && ScreensPlaying() && screens.watchedSteps < c.parts; ++tick) {
      Tick();
    }
    ASSERT_EQ(screens.watchedSteps, c.parts);
    ASSERT_TRUE(screens.box.open) << "said at once";
    EXPECT_STREQ(screens.box.title, "リプレイ");
    char text[BOX_TEXT_SIZE];
    snprintf(text, sizeof text,
             "このリプレイは、ISDNコースのステップ %u で\r\n記録から外れました。このビルドは、\r\n"
             "このファイルを違うゲームとして再生します。",
             c.parts);
    EXPECT_STREQ(screens.box.text, text);
    std::string caption = "Fendra - ISDNコース（リプレイ：ステップ " + std::to_string(c.parts) +
                          " で記録から外れました）";
    EXPECT_EQ(shell.title.substr(0, caption.size()), caption);
    Tick();
    EXPECT_EQ(screens.watchedSteps, c.parts) << "the box holds the replay";
    Key(UI_ENTER);
    for (int tick = 0; tick < 20000 && ScreensPlaying(); ++tick) Tick();
    // The game as this build plays it: its own score box, the end said.
    ASSERT_TRUE(screens.box.open);
    char report[64];
    snprintf(report, sizeof report, "得点：%u\r\nハイスコア：%u", game.score, game.hiScore);
    EXPECT_STREQ(screens.box.text, report);
    EXPECT_EQ(shell.title, caption + "　リプレイの終わり：Enter か Esc で閉じる");
    Key(UI_ENTER);
    EXPECT_EQ(screens.screen, SCREEN_END);
    EXPECT_EQ(shell.writes + shell.replaysKept, 0);
  }

  // The file as it was never parts, and its caption keeps its score.
  ResetShell();
  StartScreens();
  Replay replay;
  ASSERT_EQ(ReadReplay(file.data(), file.size(), &replay), REPLAY_FINE);
  ScreensWatch(replay);
  for (int tick = 0; tick < 20000 && ScreensPlaying(); ++tick) Tick();
  EXPECT_FALSE(screens.watchParted);
  EXPECT_EQ(shell.title, "Fendra - ISDNコース（リプレイ、" + std::to_string(score) +
                             "点）　リプレイの終わり：Enter か Esc で閉じる");
}

// Paused, and at the end of a replay cut short, the caption (and the words
// beside it) say so and name the keys, in the language shown: Space or
// Enter goes on, Escape leaves, and at the end Enter leaves too.
TEST_F(ReplayTest, PausesAndEndsAreSaidWithTheirKeys) {
  Bytes file = Play('A', 41, 250);  // cut short, the game still on
  ScreensClose();
  Replay replay;
  ASSERT_EQ(ReadReplay(file.data(), file.size(), &replay), REPLAY_FINE);
  uint32_t score = replay.finalScore;
  const struct {
    Language language;
    std::string caption, paused, ended;
  } languages[] = {
      {LANGUAGE_JAPANESE, "Fendra - ADSLコース（リプレイ、" + std::to_string(score) + "点）",
       "一時停止中：スペースで再開、Esc で終了", "リプレイの終わり：Enter か Esc で閉じる"},
      {LANGUAGE_ENGLISH, "Fendra - ADSL course (replay, " + std::to_string(score) + " points)",
       "paused: Space goes on, Escape leaves", "the end of the replay: Enter or Escape leaves"},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.caption);
    ResetShell();
    SetLanguage(l.language);
    StartScreens();
    ScreensWatch(replay);
    const std::string between = l.language == LANGUAGE_JAPANESE ? "　" : " - ";
    Tick();
    EXPECT_EQ(shell.title, l.caption);
    EXPECT_EQ(shell.watchingWords, "");
    Key(UI_SPACE);
    EXPECT_EQ(shell.title, l.caption + between + l.paused);
    EXPECT_EQ(shell.watchingWords, l.paused);
    Tick();
    EXPECT_EQ(screens.watchedSteps, 1u);
    Key(UI_ENTER);  // goes on
    EXPECT_EQ(shell.title, l.caption);
    Tick();
    EXPECT_EQ(screens.watchedSteps, 2u);
    Key(UI_ENTER);  // playing: nothing
    Key(UI_SPACE);
    Key(UI_SPACE);  // paused, and on again
    for (int tick = 0; tick < 1000 && screens.watchedSteps < replay.steps; ++tick) Tick();
    EXPECT_EQ(shell.title, l.caption + between + l.ended) << "said with the last step";
    EXPECT_EQ(shell.watchingWords, l.ended);
    Key(UI_SPACE);  // nothing to go on to
    EXPECT_EQ(shell.title, l.caption + between + l.ended);
    EXPECT_EQ(screens.screen, SCREEN_PLAY);
    Key(UI_ENTER);
    EXPECT_EQ(screens.screen, SCREEN_END);
    EXPECT_EQ(shell.watchingWords, "") << "nothing left to say";
  }
  SetLanguage(LANGUAGE_JAPANESE);
}

// The worked example of docs/replay-format.md: 105 steps on dial-up, the
// right arrow held in steps 71 to 90.
const uint8_t WORKED_EXAMPLE[] = {
    0x46, 0x4e, 0x44, 0x52, 0x01, 0x00, 0x01, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12,
    0xfa, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0xf0, 0x3e, 0xf4, 0x0c, 0xf0,
    0x07, 0x01, 0x00, 0x00, 0x00, 0x3f, 0x06, 0x60, 0xe2, 0x69, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x11, 0x4e, 0x08, 0x76, 0x60, 0xe5, 0x34, 0x0e,
};

TEST(ReplayFormat, TheWorkedExampleReadsAndReplays) {
  Bytes file(WORKED_EXAMPLE, WORKED_EXAMPLE + sizeof WORKED_EXAMPLE);
  ReplayVerdict verdict = VerifyReplay(file.data(), file.size());
  ASSERT_EQ(verdict.problem, REPLAY_FINE);
  EXPECT_EQ(verdict.replay.seed, 0x12345678u);
  EXPECT_EQ(verdict.replay.startHiScore, 250u);
  EXPECT_EQ(Describe(file), "dialup, 105 steps, score 0, ok");
  InputCursor cursor = StartInputs(verdict.replay);
  uint8_t inputs;
  for (int step = 1; step <= 105; ++step) {
    ASSERT_TRUE(NextInputs(cursor, &inputs));
    EXPECT_EQ(inputs, step > 70 && step <= 90 ? 0x14 : 0x10) << "step " << step;
  }
  EXPECT_FALSE(NextInputs(cursor, &inputs));

  const char link[] = "Rk5EUgEAAQAAeFY0EvoAAAAGAAAA8D70DPAHAQAAAD8GYOJpAAAAAAAAABFOCHZg5TQO";
  char text[sizeof link];
  EncodeBase64Url(WORKED_EXAMPLE, sizeof WORKED_EXAMPLE, text);
  EXPECT_STREQ(text, link);
}

// Runs made by hand, in a dial-up replay of fewer than 100 steps: a game
// has exactly one file, so runs must differ from their neighbours and take
// their shortest form.
TEST(ReplayFormat, RunsMustMakeTheStepsInTheirOneForm) {
  const struct {
    const char* what;
    Bytes runs;
    uint32_t steps;
    const char* message;
  } cases[] = {
      {"no steps", {}, 0, "dialup, 0 steps, score 0, ok"},
      {"a long run", {0xF0, 0x05}, 13, "dialup, 13 steps, score 0, ok"},
      {"short runs", {0x30, 0x14, 0x10}, 4, "dialup, 4 steps, score 0, ok"},
      {"fewer steps than the file says",
       {0x10, 0x14},
       3,
       "damaged: its inputs do not make its steps"},
      {"more steps than the file says",
       {0x30, 0x14},
       2,
       "damaged: its inputs do not make its steps"},
      {"neighbours alike", {0x30, 0x10}, 3, "damaged: its inputs do not make its steps"},
      {"a needless zero byte", {0xF0, 0x80, 0x00}, 8, "damaged: its inputs do not make its steps"},
      {"a length cut off", {0xF0, 0x80}, 8, "damaged: its inputs do not make its steps"},
      {"a length beyond a day",
       {0xF0, 0xFF, 0xFF, 0xFF, 0x7F},
       8,
       "damaged: its inputs do not make its steps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = {'F', 'N', 'D', 'R', 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    WriteU32(&file[17], static_cast<uint32_t>(c.runs.size()));
    file.insert(file.end(), c.runs.begin(), c.runs.end());
    file.resize(file.size() + 4 + 8 + 8);  // no checkpoints; steps, score, digest
    WriteU32(&file[file.size() - 16], c.steps);
    Redigest(file);
    EXPECT_EQ(Describe(file), c.message);
  }
}

// Links carry a replay as base64url without padding, one text per file.
TEST(Base64Url, RoundTripsEveryLengthAndRefusesWhatIsNotIt) {
  const struct {
    const char* bytes;
    const char* text;
  } known[] = {
      {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xfe", "-__-"},
  };
  for (const auto& c : known) {
    SCOPED_TRACE(c.text);
    size_t size = strlen(c.bytes);
    char text[16];
    EncodeBase64Url(reinterpret_cast<const uint8_t*>(c.bytes), size, text);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(Base64UrlLength(size), strlen(c.text));
    uint8_t back[16];
    long decoded = DecodeBase64Url(c.text, strlen(c.text), back, sizeof back);
    ASSERT_EQ(decoded, static_cast<long>(size));
    EXPECT_EQ(memcmp(back, c.bytes, size), 0);
  }
  const char* refused[] = {
      "Z",       // a length no bytes have
      "Zm9v=",   // padding
      "Zm+v",    // base64's own alphabet, not the URL's
      "Zm9 ",    // a blank
      "Zh",      // unused low bits set: a second text for "f"
      "Zm9vYg",  // more than the buffer holds
  };
  uint8_t out[2];
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DecodeBase64Url(text, strlen(text), out, sizeof out), -1);
  }
}

// A link made by other means reads as the same bytes: padded, or in the
// standard alphabet; what is neither is still refused.
TEST(Base64Url, ALinkReadsPaddedAndInTheStandardAlphabetToo) {
  const struct {
    const char* text;
    const char* bytes;  // null: refused
  } cases[] = {
      {"Zm8", "fo"},
      {"Zm8=", "fo"},
      {"Zg==", "f"},
      {"Zm9v", "foo"},
      {"-__-", "\xfb\xff\xfe"},
      {"+//+", "\xfb\xff\xfe"},
      {"-/_+", "\xfb\xff\xfe"},
      {"-_8", "\xfb\xff"},
      {"+/8=", "\xfb\xff"},
      {"-_8=", "\xfb\xff"},
      {"Zg=", nullptr},
      {"Zg===", nullptr},
      {"Zm9v=", nullptr},
      {"Z===", nullptr},
      {"Zm=v", nullptr},
      {"Zh==", nullptr},
      {"Zm8 ", nullptr},
      {"=", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint8_t out[8];
    long decoded = DecodeReplayLink(c.text, strlen(c.text), out, sizeof out);
    if (!c.bytes) {
      EXPECT_EQ(decoded, -1);
      continue;
    }
    ASSERT_EQ(decoded, static_cast<long>(strlen(c.bytes)));
    EXPECT_EQ(memcmp(out, c.bytes, decoded), 0);
  }
}

}  // namespace
