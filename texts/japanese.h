// The game's Japanese texts, each written once: the Windows program and its
// resource script, the portable frame and the rules' packet labels all
// take them from here. Only #define lines, so that windres can read them
// too (UTF-8 here; Shift-JIS in the programs, UTF-16 in the resources).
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

// A second copy of the Windows program.
#define JA_ALREADY_RUNNING "すでに起動しています。"

// The packets' labels: entries 0-49 normal, 50-103 leak. "IP電話" stands
// twice, so it comes twice as often.
// clang-format off
#define JA_PACKET_LABELS \
    /*   0 */ "メール", "暗号化", "Webページ", "情報", "ブログ", "攻略情報", "公開日記", "交換日記", "レシピ", "フリーソフト", \
    /*  10 */ "掲示板", "公開写真", "ネトゲ", "絵", "画像", "公開動画", "公開音楽", "PR情報", "たらこ", "スルメ", \
    /*  20 */ "ニュース", "地図", "路線情報", "割引券", "TV番組欄", "割引情報", "チャット", "辞書", "辞典", "国語辞書", \
    /*  30 */ "国語辞典", "英語辞書", "英語辞典", "検索", "検索結果", "地球儀", "IP電話", "TV会議", "Web小説", "SNS", \
    /*  40 */ "Web2.0", "IP電話", "名言集", "迷言集", "体験版", "修正パッチ", "診断", "ワクチン", "製品情報", "緑案内人", \
    /*  50 */ "個人情報", "住所", "電話番号", "氏名", "機密情報", "原子力", "スタッフ", "顧客", "会議資料", "機密資料", \
    /*  60 */ "顧客資料", "製品資料", "社外秘", "部外秘", "持出禁止", "捜査資料", "護衛艦", "潜水艦", "納税記録", "イージス", \
    /*  70 */ "戦艦", "戦闘機", "カードNo", "パスワード", "ID番号", "恋文", "写真", "恥", "名簿", "アドレス", \
    /*  80 */ "秘密", "秘密日記", "ウイルス", "ワーム", "医療情報", "国家機密", "機密文章", "機密文書", "映画", "違法", \
    /*  90 */ "恥い写真", "有明方面", "ネズミ型", "ネズミ風", "丸３つ", "未来猫", "未来狸", "貝名主婦", "栄螺主婦", "猫型装置", \
    /* 100 */ "邪守楽", "是泥棒猫", "電話帳", "アドレス帳"
// clang-format on
