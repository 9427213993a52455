// The high-score file's text: an INI file read as GetPrivateProfileIntA
// reads it and changed as WritePrivateProfileStringA changes it, one key,
// every other line kept byte for byte. Plain functions over bytes, no
// files: each front end reads and writes the file its own way.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The number `key` of `section` holds (both matched without regard to
// case), or `fallback` when the section, the key or its value is missing.
uint32_t ProfileReadInt(const char* text, size_t size, const char* section, const char* key,
                        uint32_t fallback);

// Writes `text` with `key` of `section` set to `value` into `out`: the
// key's line replaced, or a line added at the end of the section, or the
// section added at the end of the file. Returns the new size, or 0 when
// it would not fit in `capacity`.
size_t ProfileWriteString(const char* text, size_t size, const char* section, const char* key,
                          const char* value, char* out, size_t capacity);
