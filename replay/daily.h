// Today's game: one course and one seed for every player each UTC day,
// decided by the date alone, so that every build, offline too, and the
// world table agree without asking anyone (docs/daily.md).
#pragma once

#include <stdint.h>

#include "game/model.h"

struct DailyGame {
  Course course;
  uint32_t seed;
};

// Days are counted from 1970-01-01 (day 0) to 9999-12-31.
const int32_t LAST_DAY = 2932896;

// The day of "YYYY-MM-DD"; -1 for a text that is no such date.
int32_t ParseDay(const char* text);
// The date of a day, "YYYY-MM-DD" with its terminating zero.
void FormatDay(int32_t day, char text[11]);
const int64_t DAY_SECONDS = 24 * 60 * 60;

// The UTC day a Unix time (seconds) falls in; -1 outside the days counted.
int32_t DayOfUnixTime(int64_t seconds);
// The Unix time (seconds) at which a day begins.
inline int64_t UnixTimeOfDay(int32_t day) {
  return static_cast<int64_t>(day) * DAY_SECONDS;
}

DailyGame GameOfDay(int32_t day);
// The day whose game a course and seed are; -1 when they are no day's.
int32_t DayOfGame(Course course, uint32_t seed);
