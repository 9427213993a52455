// The program's texts that are not in the resource script, the same in
// every front end (Shift-JIS, as the program's narrow strings are).
#pragma once

// The playfield.
const char LEAK_LEGEND_TEXT[] = "情報漏洩パケット（打ち返せ！）";
const char NORMAL_LEGEND_TEXT[] = "通常パケット（打ち返しちゃダメ！）";
const char READY_BANNER_TEXT[] = "ＲＥＡＤＹ";
const char GO_BANNER_TEXT[] = "ＧＯ！";
const char GAMEOVER_BANNER_TEXT[] = "ＧＡＭＥＯＶＥＲ！！";
// Two scores of at least nine digits and the five life marks.
#define SCORE_LINE_FORMAT "HI-SCORE: %09u  SCORE: %09u  LIFE: %s%s%s%s%s"
const char LIFE_MARK[] = "●";
const char LOST_LIFE_MARK[] = "○";

// The high-score box of the course choice: the four courses, each line
// ended by a line break.
#define HISCORE_BOX_TITLE "ハイスコア表示"
#define HISCORE_REPORT_FORMAT                                                                    \
  "ダイヤルアップコース：%u点\r\nISDNコース：%u点\r\nADSLコース：%u点\r\n" \
  "光コース：%u点\r\n"

// The score box at the end of a game: the score, then the high score.
#define SCORE_BOX_TITLE "終了"
#define SCORE_REPORT_FORMAT "得点：%u\r\nハイスコア：%u"
