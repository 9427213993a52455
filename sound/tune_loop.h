// Where the repeating part of the tune begins, in sample frames: the
// portable front ends' copy of the loop point that the Windows program
// reads from its resources.
#pragma once

#include <stdint.h>

const uint32_t TUNE_LOOP_START_FRAMES = 184064;
