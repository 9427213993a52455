// The program's texts that are not in the resource script, the same in
// every front end (Shift-JIS, as the program's narrow strings are).
#pragma once

#include "texts/japanese.h"

// The playfield.
const char LEAK_LEGEND_TEXT[] = JA_LEAK_LEGEND;
const char NORMAL_LEGEND_TEXT[] = JA_NORMAL_LEGEND;
const char READY_BANNER_TEXT[] = "ＲＥＡＤＹ";
const char GO_BANNER_TEXT[] = "ＧＯ！";
const char GAMEOVER_BANNER_TEXT[] = "ＧＡＭＥＯＶＥＲ！！";
// Two scores of at least nine digits and the five life marks.
#define SCORE_LINE_FORMAT "HI-SCORE: %09u  SCORE: %09u  LIFE: %s%s%s%s%s"
const char LIFE_MARK[] = "●";
const char LOST_LIFE_MARK[] = "○";

// The high-score box of the course choice: the four courses, each line
// ended by a line break.
#define HISCORE_BOX_TITLE JA_HISCORE_BOX_TITLE
#define HISCORE_REPORT_FORMAT JA_HISCORE_REPORT_FORMAT

// The score box at the end of a game: the score, then the high score.
#define SCORE_BOX_TITLE JA_SCORE_BOX_TITLE
#define SCORE_REPORT_FORMAT JA_SCORE_REPORT_FORMAT
