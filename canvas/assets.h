// The pictures and sounds built into the native and web programs: the same
// BMP and WAVE files as the Windows program's resources (res/), turned
// into arrays by cmake/embed.cmake.
#pragma once

#define DECLARE_ASSET(name)          \
  extern const unsigned char name[]; \
  extern const unsigned long name##_SIZE;

DECLARE_ASSET(NODE_BMP)
DECLARE_ASSET(BAR_BMP)
DECLARE_ASSET(LEAK_BMP)
DECLARE_ASSET(NORMAL_BMP)
DECLARE_ASSET(GET_BMP)
DECLARE_ASSET(THANKS_BMP)
DECLARE_ASSET(BOO_BMP)
DECLARE_ASSET(THANKS_WAV)
DECLARE_ASSET(BOO_WAV)
DECLARE_ASSET(DEFLECT_WAV)
DECLARE_ASSET(GET_WAV)
// The page's copies of the effects: the same samples in FLAC.
DECLARE_ASSET(THANKS_FLAC)
DECLARE_ASSET(BOO_FLAC)
DECLARE_ASSET(DEFLECT_FLAC)
DECLARE_ASSET(GET_FLAC)
DECLARE_ASSET(APP_ICO)

#undef DECLARE_ASSET
