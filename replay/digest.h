// Digests: of a game's state, which a replay keeps every 100 steps so that
// two builds that part show where, and of a replay's bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "game/model.h"

// FNV-1a over the state's fields as little-endian bytes, in this order:
// phase, phaseTicks, lives, score, barX, barY, spawnClock, then each slot's
// kind, x, y, heading, speed (their IEEE 754 bits), timer, origin and label
// (its entry in the label table, 0xFF for none). The course, the high
// score and the clock's time are not part of it.
uint32_t StateDigest(const GameState& state);

// FNV-1a, 64 bits.
uint64_t BytesDigest(const uint8_t* bytes, size_t size);
