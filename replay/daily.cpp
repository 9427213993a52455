/*
 * Maps a calendar day to its course and seed, and back. Dates become day numbers counted from
 * 1970-01-01, and the game is computed from that number alone. The seed is a reversible mix of the
 * day, so the way back unmixes it and then confirms the course by building that day's game again.
 */
#include "replay/daily.h"

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar
// (Howard Hinnant's days_from_civil).
static int32_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so a leap day comes last: 2024-02-29 is day 365, counted from 0,
  // of year 2023.
  year -= month <= 2;
  int era = year / 400;
  int yearOfEra = year - era * 400;
  int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

static int DaysInMonth(int year, int month) {
  static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : DAYS[month - 1];
}

static int Digits(const char* text, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

int32_t ParseDay(const char* text) {
  if (!text) return -1;
  // Counting stops at 11, enough to tell that a text is too long without reading on.
  int length = 0;
  while (length < 11 && text[length]) ++length;
  if (length != 10 || text[4] != '-' || text[7] != '-') return -1;
  // A character that is not a digit makes the field -1, which the range checks below refuse.
  int year = Digits(text, 4), month = Digits(text + 5, 2), day = Digits(text + 8, 2);
  // The month is checked before DaysInMonth, which uses it as a table index.
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return -1;
  }
  return DaysFromCivil(year, month, day);
}

void FormatDay(int32_t day, char text[11]) {
  // Hinnant's civil_from_days.
  int32_t shifted = day + 719468;
  int32_t era = shifted / 146097;
  int32_t dayOfEra = shifted - era * 146097;
  // Leap days are taken out before dividing by 365. Day 0 is day 135080 of era 4, which gives year
  // 369, day 306 from 1 March and month index 10: 1 January 1970.
  int32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int32_t monthIndex = (5 * dayOfYear + 2) / 153;
  int dayOfMonth = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  int year = yearOfEra + era * 400 + (month <= 2);
  int fields[3] = {year, month, dayOfMonth};
  int widths[3] = {4, 2, 2};
  int at = 0;
  for (int f = 0; f < 3; ++f) {
    if (f > 0) text[at++] = '-';
    // Digits are filled in from the right, so short fields get leading zeros.
    for (int i = widths[f] - 1; i >= 0; --i) {
      text[at + i] = static_cast<char>('0' + fields[f] % 10);
      fields[f] /= 10;
    }
    at += widths[f];
  }
  text[at] = '\0';
}

int32_t DayOfUnixTime(int64_t seconds) {
  if (seconds < 0) return -1;
  int64_t day = seconds / DAY_SECONDS;
  // Compared in 64 bits before narrowing, so a huge time cannot wrap into a valid day.
  return day > LAST_DAY ? -1 : static_cast<int32_t>(day);
}

// Chris Wellons' lowbias32: every bit of the input moves about half the
// output's.
static uint32_t Mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Mix undone, step by step from its end.
static uint32_t Unmix(uint32_t x) {
  x ^= x >> 16;
  // Each multiplier is the inverse, modulo 2^32, of one in Mix, taken in reverse order; changing
  // Mix means changing these too.
  x *= 0x43021123U;
  // Undoing a shift by 15 also needs the term at 30; for 16 the next term would be 32, past the
  // word.
  x ^= (x >> 15) ^ (x >> 30);
  x *= 0x1d69e2a5U;
  x ^= x >> 16;
  return x;
}

// The 24 orders of the four courses, in lexicographic order.
static const uint8_t ORDERS[24][4] = {
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
    {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
    {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0}};

DailyGame GameOfDay(int32_t day) {
  // Every four days (from day 0) play each course once, in an order drawn
  // for those four days; the seed is drawn for the day.
  uint32_t block = static_cast<uint32_t>(day) / 4;
  // Days 4 to 7 share block 1 and so one order; day 5 takes its second entry.
  const uint8_t* order = ORDERS[Mix(block ^ 0x434f5552U) % 24];
  DailyGame game;
  game.course = static_cast<Course>(order[static_cast<uint32_t>(day) % 4]);
  game.seed = Mix(static_cast<uint32_t>(day) ^ 0x44415953U);
  return game;
}

int32_t DayOfGame(Course course, uint32_t seed) {
  // The constant must match the one in GameOfDay. Every seed unmixes to some number, so the range
  // and the course decide whether it is a daily game.
  uint32_t day = Unmix(seed) ^ 0x44415953U;
  if (day > static_cast<uint32_t>(LAST_DAY)) return -1;
  return GameOfDay(static_cast<int32_t>(day)).course == course ? static_cast<int32_t>(day) : -1;
}
