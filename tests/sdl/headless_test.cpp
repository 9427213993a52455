// The Linux program run in-process with SDL's dummy video and audio
// drivers: a scripted game from the course screen to the score box, played
// on the real 50 ms timer, and the high-score file it leaves.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "canvas/screens.h"
#include "replay/verify.h"
#include "sdl/audio.h"
#include "sdl/run.h"

static void PushKey(SDL_Keycode key, bool down) {
  SDL_Event event = {};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

static void Press(SDL_Keycode key) {
  PushKey(key, true);
  PushKey(key, false);
}

// Polls the program's state from the script's thread; false after `seconds`.
static bool WaitFor(const std::function<bool()>& done, int seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Whatever the script saw, the run has to end: one left on a screen that
// waits for a key would hold the test until its timeout and say nothing.
// Closes the window, as often as a box in front takes, until RunFendra
// has returned; true when it had to.
static bool CloseUnlessReturned(const std::atomic<bool>& returned, int seconds) {
  if (WaitFor([&] { return returned.load(); }, seconds)) return false;
  while (!returned) {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);  // refused until the program's events are up
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

static std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Headless, ScriptedGameFromTheCourseScreenToTheScoreBox) {
  char folder[] = "/tmp/fendra-headless-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  setenv("XDG_DATA_HOME", folder, 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("LANG", "ja_JP.UTF-8", 1);  // the boxes read below are the Japanese ones
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string data = std::string(folder) + "/fendra";
  ASSERT_EQ(system(("mkdir -p " + data).c_str()), 0);
  std::ofstream(data + "/wallo.ini", std::ios::binary)
      << "[OTHER]\r\nKEEP=1\r\n[HISCORE]\r\nISDN=870\r\n";

  bool started = false, moved = false, tunePlayed = false, boxShown = false;
  double stepGap = 0;
  std::string boxText;
  std::atomic<bool> returned{false};
  bool closed = false;
  std::thread script([&] {
    if (!WaitFor([] { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }, 20)) {
      closed = CloseUnlessReturned(returned, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Press(SDLK_f);  // fibre
    Press(SDLK_RETURN);
    started = WaitFor([] { return game.phase == PHASE_GO; }, 20);
    int barX = game.barX;
    PushKey(SDLK_LEFT, true);
    moved = WaitFor([&] { return game.barX <= barX - 30; }, 10);
    PushKey(SDLK_LEFT, false);
    // The time of every accepted step, for two seconds: one each 50 ms.
    uint32_t first = game.lastTickTime, last = first;
    int steps = 0;
    for (int i = 0; i < 1000; ++i) {
      uint32_t now = game.lastTickTime;
      if (now != last) {
        ++steps;
        last = now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (steps > 0) stepGap = static_cast<double>(last - first) / steps;
    tunePlayed = WaitFor([] { return TunePosition() > 0; }, 10);
    boxShown = WaitFor([] { return screens.box.open; }, 180);
    boxText = screens.box.text;
    Press(SDLK_RETURN);
    closed = CloseUnlessReturned(returned, 10);
  });
  char name[] = "fendra";
  char* argv[] = {name, nullptr};
  int code = RunFendra(1, argv);
  returned = true;
  script.join();

  EXPECT_FALSE(closed) << "the run did not end by its script; it was closed";
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(started);
  EXPECT_TRUE(moved) << "the left arrow did not move the bar";
  EXPECT_TRUE(tunePlayed);
  EXPECT_NEAR(stepGap, 50.0, 8.0) << "milliseconds between game steps";
  ASSERT_TRUE(boxShown);
  EXPECT_EQ(game.lives, 0);
  char expected[64];
  snprintf(expected, sizeof expected, "得点：%u\r\nハイスコア：%u", game.score, game.score);
  EXPECT_EQ(boxText, expected);
  std::string file = ReadText(data + "/wallo.ini");
  char saved[128];
  snprintf(saved, sizeof saved, "[OTHER]\r\nKEEP=1\r\n[HISCORE]\r\nISDN=870\r\nFTTH=%u\r\n",
           game.score);
  EXPECT_EQ(file, saved);

  // The game's replay, kept under its name, plays again to the score saved.
  std::string replays = data + "/replays";
  std::string listing;
  if (FILE* ls = popen(("ls " + replays).c_str(), "r")) {
    char line[256];
    while (fgets(line, sizeof line, ls)) listing += line;
    pclose(ls);
  }
  std::string prefix = "ftth-" + std::to_string(game.score) + "-";
  ASSERT_EQ(listing.compare(0, prefix.size(), prefix), 0) << listing;
  EXPECT_EQ(listing.size(), prefix.size() + 24u)
      << "one file, YYYYMMDDTHHMMSSZ.replay: " << listing;
  std::string bytes = ReadText(replays + "/" + listing.substr(0, listing.size() - 1));
  ReplayVerdict verdict =
      VerifyReplay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(verdict.problem, REPLAY_FINE);
  EXPECT_EQ(verdict.reproduction, REPRODUCES);
  EXPECT_EQ(verdict.replay.course, COURSE_FTTH);
  EXPECT_EQ(verdict.replay.finalScore, game.score);
  EXPECT_EQ(verdict.replay.startHiScore, 0u) << "fibre had no score yet";
  EXPECT_EQ(system(("rm -rf " + std::string(folder)).c_str()), 0);
}

// TERM, INT and HUP end the program promptly with 0, saving the score as
// closing the window would: nothing on the course screen, the course's
// line during a game. Each signal in each phase, the phases that need a
// whole game apart.
struct EndPhase {
  const char* when;
  SDL_Keycode key;  // pressed on the course screen first, or none
  GamePhase phase;  // then waited for
  bool box;         // and a box shown
  bool saved;
};

static void EndEachWay(const EndPhase* phases, int count) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("LANG", "ja_JP.UTF-8", 1);  // the boxes read below are the Japanese ones
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (int i = 0; i < 3 * count; ++i) {
    const int signal = i < count ? SIGTERM : i < 2 * count ? SIGINT : SIGHUP;
    const EndPhase& c = phases[i % count];
    SCOPED_TRACE(::testing::Message() << strsignal(signal) << ", " << c.when);
    char folder[] = "/tmp/fendra-signal-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("XDG_DATA_HOME", folder, 1);
    std::string data = std::string(folder) + "/fendra";
    ASSERT_EQ(system(("mkdir -p " + data).c_str()), 0);
    std::ofstream(data + "/wallo.ini", std::ios::binary) << "[HISCORE]\r\nISDN=870\r\n";
    bool reached = false, closed = false;
    std::atomic<bool> returned{false};
    std::chrono::steady_clock::time_point sent;
    // Which case is running, for a run that never ends.
    printf("[ signal   ] %s, %s\n", strsignal(signal), c.when);
    fflush(stdout);
    std::thread script([&] {
      if (!WaitFor([] { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }, 20)) {
        closed = CloseUnlessReturned(returned, 0);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      Press(SDLK_f);  // fibre: the shortest game
      if (c.key) Press(c.key);
      reached = WaitFor(
          [&] {
            bool phase = c.phase == PHASE_NONE
                             ? screens.screen == SCREEN_COURSE
                             : screens.screen == SCREEN_PLAY && game.phase == c.phase;
            return phase && screens.box.open == c.box;
          },
          180);
      sent = std::chrono::steady_clock::now();
      kill(getpid(), signal);
      closed = CloseUnlessReturned(returned, 10);
    });
    char name[] = "fendra";
    char* argv[] = {name, nullptr};
    int code = RunFendra(1, argv);
    auto ended = std::chrono::steady_clock::now();
    returned = true;
    script.join();
    ASSERT_TRUE(reached);
    EXPECT_FALSE(closed) << "the signal did not end the run; it was closed";
    EXPECT_EQ(code, 0);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - sent).count(), 2000);
    std::string expected = "[HISCORE]\r\nISDN=870\r\n";
    if (c.saved) expected += "FTTH=" + std::to_string(game.hiScore) + "\r\n";
    EXPECT_EQ(ReadText(data + "/wallo.ini"), expected);
    EXPECT_EQ(system(("rm -rf " + std::string(folder)).c_str()), 0);
  }
}

TEST(Headless, EndSignalsSaveAndEndPromptlyBeforeAGameEnds) {
  const EndPhase phases[] = {
      {"course screen", 0, PHASE_NONE, false, false},
      {"high-score box", SDLK_h, PHASE_NONE, true, false},
      {"READY", SDLK_RETURN, PHASE_READY, false, true},
      {"GO", SDLK_RETURN, PHASE_GO, false, true},
      {"play", SDLK_RETURN, PHASE_PLAY, false, true},
  };
  EndEachWay(phases, 5);
}

TEST(Headless, EndSignalsSaveAndEndPromptlyAsAGameEnds) {
  const EndPhase phases[] = {
      {"GAMEOVER banner", SDLK_RETURN, PHASE_GAMEOVER, false, true},
      {"score box", SDLK_RETURN, PHASE_GAMEOVER, true, true},
  };
  EndEachWay(phases, 2);
}
