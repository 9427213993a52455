/*
 * Remembers one day and prints a line for a replay only when it parses and has that day's course
 * and seed. Until ShareDailyResult has set a day of zero or more, or when anything fails to match,
 * ShareIfDaily returns silently.
 */
#include "sdl/share.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "replay/base64url.h"
#include "replay/daily.h"
#include "replay/format.h"
#include "texts/terminal.h"

const char SHARE_PAGE[] = "https://fendra.example.org/";

static int32_t sharedDay = -1;

void ShareDailyResult(int32_t day) {
  sharedDay = day;
}

void ScoreWithThousands(uint32_t score, char (&text)[16]) {
  char digits[12];
  int count = snprintf(digits, sizeof digits, "%u", score);
  int at = 0;
  for (int i = 0; i < count; ++i) {
    // A comma goes in when the digits left, this one included, are a multiple of three: in 1234, i
    // = 1 leaves 3, giving 1,234. The longest score takes 13 characters and the null.
    if (i > 0 && (count - i) % 3 == 0) text[at++] = ',';
    text[at++] = digits[i];
  }
  text[at] = '\0';
}

void ShareIfDaily(const uint8_t* bytes, size_t size, uint32_t score) {
  Replay replay;
  if (sharedDay < 0 || ReadReplay(bytes, size, &replay) != REPLAY_FINE) return;
  DailyGame daily = GameOfDay(sharedDay);
  if (replay.course != daily.course || replay.seed != daily.seed) return;
  // The page's address, then #replay= and the file as text.
  static const char PREFIX[] = "#replay=";
  // The null that sizeof counts is taken off here and added back in the malloc.
  size_t prefix = strlen(SHARE_PAGE) + sizeof PREFIX - 1;
  char* link = static_cast<char*>(malloc(prefix + Base64UrlLength(size) + 1));
  if (!link) return;
  snprintf(link, prefix + 1, "%s%s", SHARE_PAGE, PREFIX);
  EncodeBase64Url(bytes, size, link + prefix);
  char date[11], points[16];
  FormatDay(sharedDay, date);
  ScoreWithThousands(score, points);
  printf(Said().shareLine, date, Said().courseNames[replay.course], points, link);
  fflush(stdout);
  free(link);
}
