// The game's Japanese texts, each written once: the Windows program and its
// resource script and the portable frame take them from here (the packets'
// labels are data of the rules, in game/model.cpp). Only #define lines, so
// that windres can read them too (UTF-8 here; Shift-JIS in the programs,
// UTF-16 in the resources).
#pragma once

// The course screen: the dialog's caption and its controls, in the order
// of the resource script.
#define JA_COURSE_SCREEN_CAPTION "Fendra - モード選択"
#define JA_COURSE_TITLE "Fendra － 情報漏洩を打ち返せ！"
#define JA_STORY_GROUP "ストーリー"
#define JA_STORY                                                                                                                         \
  "　あなたはP2Pネットワークを守るファイヤーウォールです。あなたは情報漏洩になるような通信を" \
  "シャットアウトしなければなりません。"
#define JA_RULES_GROUP "ルール"
#define JA_RULES                                                                                                                               \
  "　中央のバーを移動させ、情報漏洩パケット（●＝黒丸）に当てて打ち返します。通常のパケット（○" \
  "＝白丸）は通過させます。逆のことをすると1ミスになります。5回ミスをするとゲームオーバーです"     \
  "。"
#define JA_CHOOSE_COURSE "コースを選択してください。"
#define JA_DIALUP_CHOICE "ダイヤルアップ(&D)"
#define JA_ISDN_CHOICE "ISDN(&I)"
#define JA_ADSL_CHOICE "ADSL(&A)"
#define JA_FTTH_CHOICE "光(&F)"
#define JA_HISCORE_BUTTON "ハイスコア表示(&H)"
#define JA_START_BUTTON "スタート(&S)"
#define JA_EXIT_BUTTON "終了(&X)"

// The game window's captions, a course chosen: title, blank, hyphen,
// blank, course name; only dial-up has a blank before "コース".
#define JA_DIALUP_CAPTION "Fendra - ダイヤルアップ コース"
#define JA_ISDN_CAPTION "Fendra - ISDNコース"
#define JA_ADSL_CAPTION "Fendra - ADSLコース"
#define JA_FTTH_CAPTION "Fendra - 光コース"

// The playfield's legend.
#define JA_LEAK_LEGEND "情報漏洩パケット（打ち返せ！）"
#define JA_NORMAL_LEGEND "通常パケット（打ち返しちゃダメ！）"

// The high-score box of the course choice: the four courses, each line
// ended by a line break; the score box at the end of a game: the score,
// then the high score.
#define JA_HISCORE_BOX_TITLE "ハイスコア表示"
#define JA_HISCORE_REPORT_FORMAT                                                                 \
  "ダイヤルアップコース：%u点\r\nISDNコース：%u点\r\nADSLコース：%u点\r\n" \
  "光コース：%u点\r\n"
#define JA_SCORE_BOX_TITLE "終了"
#define JA_SCORE_REPORT_FORMAT "得点：%u\r\nハイスコア：%u"

// A replay's caption on the portable programs: the course's caption, then
// the replay's score.
#define JA_REPLAY_CAPTION_FORMAT "%s（リプレイ、%u点）"
// A replay that parts from its file: the caption (the course's caption,
// the step), and a box that says so (the course's name, the step).
#define JA_REPLAY_PARTED_CAPTION_FORMAT "%s（リプレイ：ステップ %u で記録から外れました）"
#define JA_REPLAY_PARTED_TITLE "リプレイ"
#define JA_REPLAY_PARTED_FORMAT                                                                                              \
  "このリプレイは、%1$sコースのステップ %2$u で\r\n記録から外れました。このビルドは、\r\n" \
  "このファイルを違うゲームとして再生します。"
// A replay paused or at its end: after its caption, and the keys.
#define JA_WATCH_STATE_FORMAT "%s　%s"
#define JA_WATCH_PAUSED "一時停止中：スペースで再開、Esc で終了"
#define JA_WATCH_ENDED "リプレイの終わり：Enter か Esc で閉じる"
// The courses' names, as a box's sentence takes them.
#define JA_DIALUP_NAME "ダイヤルアップ"
#define JA_ISDN_NAME "ISDN"
#define JA_ADSL_NAME "ADSL"
#define JA_FTTH_NAME "光"
// Today's game: the date, then the course's name.
#define JA_DAILY_CAPTION_FORMAT "Fendra - 今日のゲーム、%s、%sコース"

// A second copy of the Windows program.
#define JA_ALREADY_RUNNING "すでに起動しています。"
