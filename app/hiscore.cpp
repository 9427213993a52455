/*
 * Stores and reports one score per course, using the course as an index into HiScoreKeys, so it
 * must be a real course and not -1.
 */
#include "app/hiscore.h"

#include "texts/courses.h"
#include "texts/japanese.h"

UINT ReadHiScore(Course course) {
  return GetPrivateProfileIntA(HISCORE_SECTION, HiScoreKeys[course], 0, HISCORE_FILE);
}

void WriteHiScore(Course course, UINT hiScore) {
  // A 32-bit UINT has at most ten digits, 11 bytes with the zero.
  char text[16];
  wsprintfA(text, "%u", hiScore);
  WritePrivateProfileStringA(HISCORE_SECTION, HiScoreKeys[course], text, HISCORE_FILE);
}

void FormatHiScoreReport(char (&text)[HISCORE_REPORT_SIZE]) {
  UINT dialup = ReadHiScore(COURSE_DIALUP);
  UINT isdn = ReadHiScore(COURSE_ISDN);
  UINT adsl = ReadHiScore(COURSE_ADSL);
  UINT ftth = ReadHiScore(COURSE_FTTH);
  wsprintfA(text, JA_HISCORE_REPORT_FORMAT, dialup, isdn, adsl, ftth);
}
