// The playfield's texts that are the same in every language: the banners,
// the score line and the life marks (Shift-JIS in the programs, as both
// painters draw them).
#pragma once

const char READY_BANNER_TEXT[] = "ＲＥＡＤＹ";
const char GO_BANNER_TEXT[] = "ＧＯ！";
const char GAMEOVER_BANNER_TEXT[] = "ＧＡＭＥＯＶＥＲ！！";
// Two scores of at least nine digits and the five life marks.
#define SCORE_LINE_FORMAT "HI-SCORE: %09u  SCORE: %09u  LIFE: %s%s%s%s%s"
const char LIFE_MARK[] = "●";
const char LOST_LIFE_MARK[] = "○";
