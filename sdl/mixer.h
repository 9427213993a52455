// What the audio thread plays: the tune, once and then from its loop point
// again and again, and at most one effect over it, mixed into 16-bit
// samples. Plain code, no SDL: the front end calls it from its callback.
#pragma once

#include <stdint.h>

#include "tune/loop.h"

struct Mixer {
  const char* tune;     // 16-bit little-endian samples, the silent tail included
  uint32_t tuneLength;  // bytes
  uint32_t loopAt;      // bytes
  uint32_t position;    // bytes
  uint32_t repeats;     // times it went back to the loop point
  bool tunePlaying;
  const uint8_t* effect;  // null when none sounds
  uint32_t effectLength, effectPosition;
};

// The loop point in bytes for a tune of `channels` 16-bit channels.
uint32_t LoopPointBytes(int channels);

// Starts an effect from its beginning, cutting off the one sounding.
void StartEffectOn(Mixer& mixer, const uint8_t* samples, uint32_t length);

// Fills `out` with `count` samples: the tune and the effect added, clipped.
void MixInto(Mixer& mixer, int16_t* out, int count);
