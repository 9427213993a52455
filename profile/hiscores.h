// The high scores as the Windows program keeps them in wallo.ini: the
// section HISCORE, one key per course (HiScoreKeys), the score in decimal.
// The portable front ends read and rewrite that text through these,
// wherever they keep it.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The most of a stored text that is read or rewritten: a longer one is read
// as far as this goes and never rewritten, so nothing of it is lost.
const size_t HISCORE_TEXT_CAPACITY = 1 << 20;

// The score `key` holds in the first `size` bytes of `text`; 0 for none.
uint32_t ReadHiScoreText(const char* text, size_t size, const char* key);

// Whether `key` holds a score at all (one that reads the same whatever the
// default for none).
bool HasHiScoreText(const char* text, size_t size, const char* key);

// `text` with `key` set to `hiScore`, written into `out`: its size, or 0
// when it would not fit in `capacity`.
size_t WriteHiScoreText(const char* text, size_t size, const char* key, uint32_t hiScore, char* out,
                        size_t capacity);
