/*
 * Describes the course screen as a constant table, a row per control: its kind, the course or
 * button it stands for (-1 for none), left, top, width, height and text.
 */
#include "canvas/course_dialog.h"

// Positions are absolute, so a frame and its text must move together: the first group spans 39 to
// 83 down, its text 56 to 77.
const CourseControl COURSE_CONTROLS[COURSE_CONTROL_COUNT] = {
    {CONTROL_TITLE, -1, 7, 7, 214, 21, "Fendra － 情報漏洩を打ち返せ！"},
    {CONTROL_GROUP, -1, 7, 39, 213, 44, "ストーリー"},
    {CONTROL_TEXT, -1, 14, 56, 198, 21,
     "　あなたはP2Pネットワークを守るファイヤーウォールです。あなたは情報漏洩になるような通信を"
     "シャットアウトしなければなりません。"},
    {CONTROL_GROUP, -1, 7, 90, 213, 52, "ルール"},
    {CONTROL_TEXT, -1, 14, 107, 198, 27,
     "　中央のバーを移動させ、情報漏洩パケット（●＝黒丸）に当てて打ち返します。通常のパケット（○"
     "＝白丸）は通過させます。逆のことをすると1ミスになります。5回ミスをするとゲームオーバーです"
     "。"},
    {CONTROL_TEXT, -1, 7, 155, 213, 8, "コースを選択してください。"},
    {CONTROL_RADIO, COURSE_DIALUP, 7, 175, 69, 10, "ダイヤルアップ(&D)"},
    {CONTROL_RADIO, COURSE_ISDN, 85, 175, 37, 10, "ISDN(&I)"},
    {CONTROL_RADIO, COURSE_ADSL, 133, 175, 42, 10, "ADSL(&A)"},
    {CONTROL_RADIO, COURSE_FTTH, 186, 175, 31, 10, "光(&F)"},
    {CONTROL_BUTTON, BUTTON_HISCORE, 7, 202, 73, 14, "ハイスコア表示(&H)"},
    {CONTROL_BUTTON, BUTTON_START, 119, 202, 50, 14, "スタート(&S)"},
    {CONTROL_BUTTON, BUTTON_EXIT, 170, 202, 50, 14, "終了(&X)"},
};
