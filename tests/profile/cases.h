// INI texts whose numbers the native reader must read exactly as
// GetPrivateProfileIntA reads them. Each keeps the number Windows answered
// (Wine 8, 32- and 64-bit alike): the native reader is checked against it
// on every machine, and where Wine runs the probe checks it again.
#pragma once

#include <stdint.h>

struct ProfileCase {
  const char* what;
  const char* text;  // null: no file at all
  const char* section;
  const char* key;
  uint32_t fallback;
  uint32_t windows;  // what GetPrivateProfileIntA returned
};

extern const ProfileCase PROFILE_CASES[];
extern const int PROFILE_CASE_COUNT;
