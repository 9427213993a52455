/*
 * Reads and rewrites high scores by passing one fixed section name to the profile functions.
 */
#include "profile/hiscores.h"

#include <stdio.h>

#include "profile/profile.h"

static const char SECTION[] = "HISCORE";

uint32_t ReadHiScoreText(const char* text, size_t size, const char* key) {
  return ProfileReadInt(text, size, SECTION, key, 0);
}

bool HasHiScoreText(const char* text, size_t size, const char* key) {
  // A missing key reads as 0 and then 1, which differ; a stored 0 reads as 0 twice and counts.
  return ProfileReadInt(text, size, SECTION, key, 0) == ProfileReadInt(text, size, SECTION, key, 1);
}

size_t WriteHiScoreText(const char* text, size_t size, const char* key, uint32_t hiScore, char* out,
                        size_t capacity) {
  char value[16];
  snprintf(value, sizeof value, "%u", hiScore);
  return ProfileWriteString(text, size, SECTION, key, value, out, capacity);
}
