// The texts of the course screen: the course dialog's, as the Windows
// program's resource script has them, in Shift-JIS. "&" marks the key of a
// control, which is drawn underlined.
#pragma once

#include "game/model.h"

#define COURSE_SCREEN_CAPTION "Fendra - モード選択"
const char COURSE_SCREEN_TITLE[] = "Fendra － 情報漏洩を打ち返せ！";
const char STORY_HEADING[] = "ストーリー";
const char STORY_TEXT[] =
    "　あなたはP2Pネットワークを守るファイヤーウォールです。あなたは情報漏洩になるような通信を"
    "シャットアウトしなければなりません。";
const char RULES_HEADING[] = "ルール";
const char RULES_TEXT[] =
    "　中央のバーを移動させ、情報漏洩パケット（●＝黒丸）に当てて打ち返します。通常のパケット（○"
    "＝白丸）は通過させます。逆のことをすると1ミスになります。5回ミスをするとゲームオーバーです。";
const char COURSE_PROMPT[] = "コースを選択してください。";
const char* const COURSE_BUTTON_TEXTS[COURSE_COUNT] = {
    "ダイヤルアップ(&D)",
    "ISDN(&I)",
    "ADSL(&A)",
    "光(&F)",
};
const char HISCORE_BUTTON_TEXT[] = "ハイスコア表示(&H)";
const char START_BUTTON_TEXT[] = "スタート(&S)";
const char EXIT_BUTTON_TEXT[] = "終了(&X)";
const char OK_BUTTON_TEXT[] = "OK";
