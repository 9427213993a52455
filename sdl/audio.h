// Sound: the tune decoded whole with libvorbisfile, played once and then
// repeated from its loop point, and the four effects, one at a time (a new
// one cuts the one sounding, as PlaySound does), mixed over it. Without a
// device, a tune or a whole tune, the game goes on silently or with what
// decoded.
#pragma once

#include <stdint.h>

#include "game/platform.h"

// Opens the device and decodes the tune at `tunePath` (before the game's
// first frame); false when there is no device (then all is silent).
bool StartSound(const char* tunePath);
// Silence, and the device closed.
void StopSound();
void StopTune();
void StopEffect();
// One of the rules' effects from its start.
void StartEffect(Effect effect);

// For the tests: what the mixer has played so far, in bytes of the tune,
// and the number of times it went back to the loop point.
uint32_t TunePosition();
uint32_t TuneRepeats();
