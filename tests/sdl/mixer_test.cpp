// The mixer of the Linux program: the tune once, then from its loop point
// again and again (or once only when the loop point lies past its end),
// one effect at a time over it, and the sum clipped.
#include "sdl/mixer.h"

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

// A tune of `count` samples numbered 1, 2, 3, ...
static std::vector<int16_t> Numbered(int count) {
  std::vector<int16_t> samples(count);
  for (int i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(i + 1);
  return samples;
}

static Mixer TuneMixer(const std::vector<int16_t>& tune, uint32_t loopAt) {
  Mixer mixer = {};
  mixer.tune = reinterpret_cast<const char*>(tune.data());
  mixer.tuneLength = static_cast<uint32_t>(tune.size() * 2);
  mixer.loopAt = loopAt;
  mixer.tunePlaying = true;
  return mixer;
}

TEST(Mixer, LoopPointIsFrame184064InBytesOfTheTunesFormat) {
  EXPECT_EQ(LoopPointBytes(2), 736256u);  // 44.1 kHz stereo: 4.174 s in
  EXPECT_EQ(LoopPointBytes(1), 368128u);  // mono
}

TEST(Mixer, PlaysTheTuneThenRepeatsFromTheLoopPoint) {
  std::vector<int16_t> tune = Numbered(5);
  Mixer mixer = TuneMixer(tune, 4);  // the loop starts at the third sample
  int16_t out[11];
  MixInto(mixer, out, 11);
  const int16_t expected[11] = {1, 2, 3, 4, 5, 3, 4, 5, 3, 4, 5};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(mixer.repeats, 2u);
}

TEST(Mixer, PlaysOnceWhenTheLoopPointLiesAtOrPastTheEnd) {
  std::vector<int16_t> tune = Numbered(3);
  for (uint32_t loopAt : {6u, 100u}) {
    Mixer mixer = TuneMixer(tune, loopAt);
    int16_t out[6];
    MixInto(mixer, out, 6);
    const int16_t expected[6] = {1, 2, 3, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]) << loopAt << " " << i;
    EXPECT_FALSE(mixer.tunePlaying);
  }
}

TEST(Mixer, OneEffectAtATimeOverTheTuneClipped) {
  std::vector<int16_t> tune(8, 30000);
  std::vector<int16_t> ping = {10, 20, 30};
  std::vector<int16_t> boom = {5000, -5000};
  Mixer mixer = TuneMixer(tune, 0);
  StartEffectOn(mixer, reinterpret_cast<const uint8_t*>(ping.data()), 6);
  int16_t out[8];
  MixInto(mixer, out, 2);
  EXPECT_EQ(out[0], 30010);
  EXPECT_EQ(out[1], 30020);
  StartEffectOn(mixer, reinterpret_cast<const uint8_t*>(boom.data()), 4);  // cuts the ping
  MixInto(mixer, out, 3);
  EXPECT_EQ(out[0], 32767);  // 35000 clipped
  EXPECT_EQ(out[1], 25000);
  EXPECT_EQ(out[2], 30000);  // the effect is over
  EXPECT_EQ(mixer.effect, nullptr);
}
