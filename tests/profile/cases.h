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

// INI texts that WritePrivateProfileStringA changes: the native writer
// must leave each as Windows leaves it (`windows`, the bytes the file held
// afterwards under Wine), but where `ours` says otherwise: Wine writes the
// whole file anew from what it parsed (every line break CRLF, blank lines
// dropped), where ours changes only the course's line and keeps every
// other byte as the player or another tool left it.
struct ProfileWriteCase {
  const char* what;
  const char* text;  // null: no file at all
  const char* section;
  const char* key;
  const char* value;
  const char* windows;
  const char* ours = nullptr;  // null: the same as Windows
};

extern const ProfileWriteCase PROFILE_WRITE_CASES[];
extern const int PROFILE_WRITE_CASE_COUNT;
