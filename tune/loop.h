// Where the repeating part of the tune begins, in sample frames: the
// Windows player, the Linux mixer and the page all repeat from here.
#pragma once

#include <stdint.h>

const uint32_t TUNE_LOOP_START_FRAMES = 184064;
