/*
 * Holds the one game record and the constant tables of nodes, courses and labels, and puts a game
 * at its start.
 */
#include "game/model.h"

// Zeroed static storage means PHASE_NONE, and PK_FREE in every slot, before any code runs.
GameState game;

// Node 7, for example, stands at (300, 400). HEADINGS in game/heading.cpp lists just the offsets
// this spacing gives; with other distances HeadingOf falls back to atan2, whose last bit may
// differ between builds.
const NodeTableData NodeTable = {
    {60, 180, 300, 420, 540, 60, 180, 300, 420, 540},
    {60, 60, 60, 60, 60, 400, 400, 400, 400, 400},
};

const CourseTableData CourseTable = {
    {4, 6, 8, 10},
    {3.5, 5.0, 6.5, 8.0},
};

// "IP電話" stands twice, so it comes twice as often. The texts of the
// portable front ends take their Japanese labels from here.
// clang-format off
const char* const PacketLabelTable[LABEL_COUNT] = {
    /*   0 */ "メール", "暗号化", "Webページ", "情報", "ブログ", "攻略情報", "公開日記", "交換日記", "レシピ", "フリーソフト",
    /*  10 */ "掲示板", "公開写真", "ネトゲ", "絵", "画像", "公開動画", "公開音楽", "PR情報", "たらこ", "スルメ",
    /*  20 */ "ニュース", "地図", "路線情報", "割引券", "TV番組欄", "割引情報", "チャット", "辞書", "辞典", "国語辞書",
    /*  30 */ "国語辞典", "英語辞書", "英語辞典", "検索", "検索結果", "地球儀", "IP電話", "TV会議", "Web小説", "SNS",
    /*  40 */ "Web2.0", "IP電話", "名言集", "迷言集", "体験版", "修正パッチ", "診断", "ワクチン", "製品情報", "緑案内人",
    /*  50 */ "個人情報", "住所", "電話番号", "氏名", "機密情報", "原子力", "スタッフ", "顧客", "会議資料", "機密資料",
    /*  60 */ "顧客資料", "製品資料", "社外秘", "部外秘", "持出禁止", "捜査資料", "護衛艦", "潜水艦", "納税記録", "イージス",
    /*  70 */ "戦艦", "戦闘機", "カードNo", "パスワード", "ID番号", "恋文", "写真", "恥", "名簿", "アドレス",
    /*  80 */ "秘密", "秘密日記", "ウイルス", "ワーム", "医療情報", "国家機密", "機密文章", "機密文書", "映画", "違法",
    /*  90 */ "恥い写真", "有明方面", "ネズミ型", "ネズミ風", "丸３つ", "未来猫", "未来狸", "貝名主婦", "栄螺主婦", "猫型装置",
    /* 100 */ "邪守楽", "是泥棒猫", "電話帳", "アドレス帳"
};
// clang-format on

void SetStartingValues(GameState& state) {
  // The course is not set here either, and MoveBar indexes barStep with it.
  state.phase = PHASE_READY;
  state.phaseTicks = 0;
  state.lives = START_LIVES;
  state.spawnClock = 0;
  state.barX = BAR_START_X;
  state.barY = BAR_START_Y;
}
