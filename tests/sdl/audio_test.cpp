// Sound of the Linux program on SDL's dummy audio driver: a missing or
// damaged tune leaves the music silent and the effects working; a short
// tune whose end comes before the loop point plays once.
#include "sdl/audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

class Audio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { StopSound(); }
  static void Wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

TEST_F(Audio, MissingOrDamagedTunesLeaveTheMusicSilent) {
  std::string text = std::string(MUSIC_FIXTURES) + "/not-a-tune.ogg";
  FILE* file = fopen(text.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs("[HISCORE]\nDIALUP=1\n", file);
  fclose(file);
  for (const std::string& path : {std::string("/nonexistent/wallo.ogg"), text}) {
    ASSERT_TRUE(StartSound(path.c_str())) << path << ": the device opens all the same";
    StartEffect(EFFECT_DEFLECT);
    Wait(300);
    EXPECT_EQ(TunePosition(), 0u) << path;
    StopSound();
  }
  remove(text.c_str());
}

TEST_F(Audio, TuneEndingBeforeTheLoopPointPlaysOnce) {
  std::string path = std::string(MUSIC_FIXTURES) + "/short.ogg";
  ASSERT_TRUE(StartSound(path.c_str()));
  Wait(300);
  EXPECT_GT(TunePosition(), 0u);
  Wait(1700);  // past its end (1 s) and the silence after it
  uint32_t end = TunePosition();
  Wait(300);
  EXPECT_EQ(TunePosition(), end) << "it went on playing";
  EXPECT_EQ(TuneRepeats(), 0u);
}

TEST_F(Audio, TuneRepeatsFromItsLoopPoint) {
  std::string path = std::string(MUSIC_FIXTURES) + "/stereo44.ogg";
  ASSERT_TRUE(StartSound(path.c_str()));
  for (int i = 0; i < 400 && TuneRepeats() == 0; ++i) Wait(50);
  ASSERT_GE(TuneRepeats(), 1u);
  EXPECT_GE(TunePosition(), 736256u);  // back at the loop point or after it
}
