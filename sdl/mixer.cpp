/*
 * Mixes one tune and at most one effect into 16-bit samples, one sample at a time. All state lives
 * in the caller's Mixer, so each call goes on where the last one stopped. Positions count bytes
 * and move by two.
 */
#include "sdl/mixer.h"

#include <string.h>

uint32_t LoopPointBytes(int channels) {
  return TUNE_LOOP_START_FRAMES * static_cast<uint32_t>(channels) * 2;
}

void StartEffectOn(Mixer& mixer, const uint8_t* samples, uint32_t length) {
  // An effect shorter than one sample never starts, so MixInto may read two bytes before checking
  // the length.
  mixer.effect = length >= 2 ? samples : nullptr;
  mixer.effectLength = length;
  mixer.effectPosition = 0;
}

void MixInto(Mixer& mixer, int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    int sum = 0;
    if (mixer.tunePlaying && mixer.position + 2 > mixer.tuneLength) {
      // The end of a pass: again from the loop point, if it lies before it.
      if (mixer.loopAt + 2 > mixer.tuneLength) {
        // Without a whole sample after the loop point, the tune stops for good.
        mixer.tunePlaying = false;
      } else {
        mixer.position = mixer.loopAt;
        ++mixer.repeats;
      }
    }
    if (mixer.tunePlaying) {
      int16_t sample;
      // Copied, since a byte position need not be aligned for int16_t.
      memcpy(&sample, mixer.tune + mixer.position, 2);
      sum += sample;
      mixer.position += 2;
    }
    if (mixer.effect) {
      int16_t sample;
      memcpy(&sample, mixer.effect + mixer.effectPosition, 2);
      sum += sample;
      mixer.effectPosition += 2;
      if (mixer.effectPosition + 2 > mixer.effectLength) mixer.effect = nullptr;
    }
    // Summed as int first: 30000 + 10000 gives 40000, clipped to 32767 instead of wrapping to a
    // negative sample.
    out[i] = static_cast<int16_t>(sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum);
  }
}
