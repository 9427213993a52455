// INI texts whose numbers the native reader must read exactly as
// GetPrivateProfileIntA reads them: each is read by both, the Windows side
// under Wine in the same test run.
#pragma once

#include <stdint.h>

struct ProfileCase {
  const char* what;
  const char* text;  // null: no file at all
  const char* section;
  const char* key;
  uint32_t fallback;
};

extern const ProfileCase PROFILE_CASES[];
extern const int PROFILE_CASE_COUNT;
