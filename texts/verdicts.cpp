/*
 * Puts the Japanese verdict texts together and pairs them with the English set in a table indexed
 * by Language, Japanese first.
 */
#include "texts/verdicts.h"

// u8 keeps them UTF-8 in a program whose other texts are Shift-JIS.
static const char* const JAPANESE_COURSES[COURSE_COUNT] = {u8"ダイヤルアップ", "ISDN", "ADSL",
                                                           u8"光"};

// Filled by position, so the order must be that of the replay problems; an entry left out at the
// end would be a null pointer, not a compile error.
static const char* const JAPANESE_PROBLEMS[REPLAY_PROBLEM_COUNT] = {
    u8"完全なリプレイです",
    u8"短すぎてリプレイではありません",
    u8"リプレイとしては大きすぎます",
    u8"リプレイではありません",
    u8"このゲームより新しい形式のリプレイです",
    u8"このゲームより新しいルールのリプレイです",
    u8"壊れています（版が 0）",
    u8"壊れています（長さが大きさと合いません）",
    u8"壊れています（ダイジェストが中身と合いません）",
    u8"壊れています（そのコースはありません）",
    u8"壊れています（ステップが多すぎます）",
    u8"壊れています（チェックポイントがステップと合いません）",
    u8"壊れています（入力がステップと合いません）",
};

static const VerdictWords JAPANESE_VERDICT_WORDS = {
    JAPANESE_COURSES,
    JAPANESE_PROBLEMS,
    u8"%sコース、%u ステップ、%u 点、再現しました",
    u8"チェックポイント %u（ステップ %u）で違います: 記録のダイジェスト %08x、再生では %08x",
    u8"ゲームがステップ %u で終わり、最後のステップ %u まで続きません",
    u8"最終得点が違います: 記録は %u 点、再生では %u 点",
};

const VerdictWords* const VERDICT_WORDS[LANGUAGE_COUNT] = {&JAPANESE_VERDICT_WORDS,
                                                           &ENGLISH_VERDICT_WORDS};
