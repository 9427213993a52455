/*
 * Hashes a game state into 32 bits and a byte buffer into 64, keeping nothing between calls. The
 * state goes in field by field through Fnv32, not as raw memory, so struct padding and the host's
 * byte order stay out of the result. Reordering the calls or changing a width changes every
 * digest.
 */
#include "replay/digest.h"

#include <string.h>

const uint32_t FNV32_OFFSET = 2166136261u;
const uint32_t FNV32_PRIME = 16777619u;
const uint64_t FNV64_OFFSET = 14695981039346656037ull;
const uint64_t FNV64_PRIME = 1099511628211ull;

struct Fnv32 {
  uint32_t hash = FNV32_OFFSET;
  // Takes the low `count` bytes of `value`, lowest first: 0x0102 with a count of 2 feeds 02, then
  // 01.
  void Bytes(uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
      hash ^= static_cast<uint8_t>(value >> (8 * i));
      hash *= FNV32_PRIME;
    }
  }
  void Double(double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    Bytes(bits, 8);
  }
};

static uint8_t LabelIndex(const char* label) {
  for (int i = 0; i < LABEL_COUNT; ++i) {
    // Compares addresses, not text: an equal string stored elsewhere gives 0xFF.
    if (PacketLabelTable[i] == label) return static_cast<uint8_t>(i);
  }
  return 0xFF;
}

uint32_t StateDigest(const GameState& state) {
  Fnv32 fnv;
  fnv.Bytes(static_cast<uint16_t>(state.phase), 2);
  fnv.Bytes(static_cast<uint16_t>(state.phaseTicks), 2);
  fnv.Bytes(static_cast<uint16_t>(state.lives), 2);
  fnv.Bytes(state.score, 4);
  fnv.Bytes(static_cast<uint16_t>(state.barX), 2);
  fnv.Bytes(static_cast<uint16_t>(state.barY), 2);
  fnv.Bytes(state.spawnClock, 4);
  for (const PacketSlot& slot : state.slots) {
    fnv.Bytes(slot.kind, 1);
    fnv.Double(slot.x);
    fnv.Double(slot.y);
    fnv.Double(slot.heading);
    fnv.Double(slot.speed);
    fnv.Bytes(static_cast<uint16_t>(slot.timer), 2);
    fnv.Bytes(slot.origin, 1);
    fnv.Bytes(LabelIndex(slot.label), 1);
  }
  return fnv.hash;
}

uint64_t BytesDigest(const uint8_t* bytes, size_t size) {
  uint64_t hash = FNV64_OFFSET;
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= FNV64_PRIME;
  }
  return hash;
}
