/*
 * Holds the terminal's messages as one table row per Language and picks the row that the terminal
 * can show. Said() asks SaidLanguage(), which weighs the language chosen in texts.cpp against the
 * UTF-8 flag kept here, and returns that row by reference. The rows are filled by position,
 * Japanese first as in the enum, so a new message needs the same place in the struct and in both
 * rows; two swapped strings would still compile, as both are const char*. Both rows' formats must
 * take the same arguments, in type and in meaning.
 */
#include "texts/terminal.h"

// u8 keeps them UTF-8 in a program whose other texts are Shift-JIS.
const TerminalTexts TERMINAL_TEXTS[LANGUAGE_COUNT] = {
    {
        u8"使い方: fendra [--lang ja|en] [--help] [--version]\n"
        u8"        fendra --daily[=YYYY-MM-DD]\n"
        u8"        fendra --replay ファイル\n"
        u8"        fendra --verify ファイル...\n"
        u8"        fendra [--name 名前] --submit URL [ファイル...]\n"
        u8"\n"
        u8"Fendra: あなたは二列のコンピューターの間に立つファイヤーウォールです。\n"
        u8"情報漏洩パケット（黒丸）は送り主へ打ち返し、通常のパケット（白丸）は\n"
        u8"通過させます。\n"
        u8"\n"
        u8"  矢印キー、十字キー、左スティック  バーを動かす\n"
        u8"  Enter / Escape                    コース選択でスタート / 終了\n"
        u8"  F11 または Alt+Enter              全画面\n"
        u8"  --lang ja|en                      表示の言語（既定ではロケールの\n"
        u8"                                    LC_ALL、LC_MESSAGES、LANG から）\n"
        u8"  --daily                           今日のゲーム（全員が同じコースと同じ乱数）を\n"
        u8"                                    すぐに始め、終わったら共有用の 1 行を表示\n"
        u8"  --daily=YYYY-MM-DD                その日のゲームを練習する\n"
        u8"  --replay ファイル                 リプレイを見る（スペースで一時停止、→ で\n"
        u8"                                    8 倍速、Escape で終了）\n"
        u8"  --verify ファイル...              リプレイを再生して確かめ、1 ファイル 1 行で\n"
        u8"                                    報告（終了コード: 0 すべて再現、1 再現しない\n"
        u8"                                    ものあり、2 読めない・壊れたものあり）\n"
        u8"  --submit URL [ファイル...]        リプレイ（既定では最新のもの）を URL の\n"
        u8"                                    ワールドランキングに送り、順位を 1 行で報告\n"
        u8"  --name 名前                       ランキングでの名前（一度で覚えます）\n"
        u8"\n"
        u8"ハイスコア: $XDG_DATA_HOME/fendra/wallo.ini（~/.local/share/fendra/）\n"
        u8"リプレイ: $XDG_DATA_HOME/fendra/replays/\n"
        u8"描画: グラフィックカードがなければ OpenGL を使わずに描きます。\n"
        u8"FENDRA_RENDERER=software でいつもそうし、FENDRA_RENDERER=gpu で\n"
        u8"いつも OpenGL（SDL のレンダラー）を使います。\n",
        u8"fendra: %s というオプションはありません（fendra --help を参照）\n",
        u8"fendra: %s という言語はありません（ja か en）\n",
        u8"fendra: --lang には言語（ja か en）が必要です\n",
        u8"fendra: --help と --version は一緒に使えません\n",
        u8"fendra: %s にはリプレイのファイルが必要です\n",
        u8"fendra: ファイルの後にオプション %s は置けません（ファイル名なら、ファイルの前に -- "
        u8"を置いてください）\n",
        u8"fendra: 引数 %s は使えません（fendra --help を参照）\n",
        u8"fendra: 標準出力に書けません: %s\n",
        u8"fendra: ウィンドウを開けません: %s\n"
        u8"fendra: グラフィック画面（X11 か Wayland）が必要です\n",
        u8"%s=%s の画面を開けません",
        u8"fendra: ハイスコア %u を %s に保存できませんでした: %s。以前のスコアはそのままです\n",
        u8"fendra: ハイスコアを %s から読めません: %s\n",
        u8"fendra: このゲームのリプレイを %s に保存できませんでした: %s\n",
        u8"fendra: 古いリプレイ %s を削除しました（新しい 100 本と各コースの最高得点を残します）\n",
        u8"fendra: --submit にはワールドランキングの URL（http://ホスト:ポート）が必要です\n",
        u8"fendra: %s は http:// か https:// の URL ではありません\n",
        u8"fendra: ランキングでの名前を一度 --name 名前 で教えてください\n",
        u8"fendra: 名前を %s に残せませんでした: %s\n",
        u8"fendra: 送るリプレイがまだありません\n",
        u8"%1$s: %3$s コースで %4$u 点、%2$u 位\n",
        u8"%1$s: %3$s コースで %4$u 点、%2$u 位（上位に入らないため記録には残りません）\n",
        u8"%s: ランキングに受け付けられませんでした: %s\n",
        u8"%s: ランキングにつながりません: %s\n",
        u8"%s: 読めません: %s\n",
        u8"fendra: %s をロックできません: %s。二重起動の防止なしで遊びます\n",
        u8"fendra: 別の fendra が動いています（%s をロック中）が、前面に呼び出せません\n",
        u8"ファイルが読み取り専用です",
        u8"通常のファイルではありません",
        u8"名前付きパイプ（FIFO）で、通常のファイルではありません",
        u8"フォルダーで、通常のファイルではありません",
        u8"デバイスで、通常のファイルではありません",
        u8"ソケットで、通常のファイルではありません",
        u8"%s はフォルダーではありません",
        u8"フォルダー %s を作れません: %s",
        u8"ファイルが大きすぎます",
        u8"データフォルダーのパスが長すぎます",
        u8"fendra: %s は日付（YYYY-MM-DD、1970-01-01 から）ではありません\n",
        u8"Fendra %s · %sコース · %s点 %s\n",
        {u8"ダイヤルアップ", u8"ISDN", u8"ADSL", u8"光"},
    },
    {
        "Usage: fendra [--lang ja|en] [--help] [--version]\n"
        "       fendra --daily[=YYYY-MM-DD]\n"
        "       fendra --replay FILE\n"
        "       fendra --verify FILE...\n"
        "       fendra [--name NAME] --submit URL [FILE...]\n"
        "\n"
        "Fendra: you are the firewall between two rows of computers. Strike the\n"
        "information-leak packets (black discs) back to their sender and let the\n"
        "normal packets (white discs) through.\n"
        "\n"
        "  Arrow keys, d-pad or left stick  move the bar\n"
        "  Enter / Escape                   start / leave on the course screen\n"
        "  F11 or Alt+Enter                 full screen\n"
        "  --lang ja|en                     the language shown (by default the\n"
        "                                   locale's: LC_ALL, LC_MESSAGES, LANG)\n"
        "  --daily                          play today's game (the same course and draws\n"
        "                                   for everyone) at once; a line to share after it\n"
        "  --daily=YYYY-MM-DD               practise that day's game\n"
        "  --replay FILE                    watch a replay (Space pauses, the right arrow\n"
        "                                   runs it 8 times as fast, Escape leaves)\n"
        "  --verify FILE...                 replay each file headless and say in a line\n"
        "                                   whether it reproduces (exit 0: all do, 1: one\n"
        "                                   does not, 2: one cannot be read or is damaged)\n"
        "  --submit URL [FILE...]           send replays (the newest by default) to the world\n"
        "                                   table at URL and say each one's rank in a line\n"
        "  --name NAME                      your name on the world table (kept for next time)\n"
        "\n"
        "High scores: $XDG_DATA_HOME/fendra/wallo.ini (~/.local/share/fendra/).\n"
        "Replays: $XDG_DATA_HOME/fendra/replays/.\n"
        "Drawing: without a graphics card the game draws without OpenGL;\n"
        "FENDRA_RENDERER=software always does, FENDRA_RENDERER=gpu always uses\n"
        "OpenGL (SDL's renderer).\n",
        "fendra: unknown option %s (try fendra --help)\n",
        "fendra: unknown language %s (ja or en)\n",
        "fendra: --lang needs a language (ja or en)\n",
        "fendra: --help and --version cannot be given together\n",
        "fendra: %s needs a replay file\n",
        "fendra: the option %s cannot follow the files (put -- before the files to read it as a "
        "file's name)\n",
        "fendra: unexpected argument %s (try fendra --help)\n",
        "fendra: cannot write to the standard output: %s\n",
        "fendra: cannot open a window: %s\n"
        "fendra: it needs a graphical display (X11 or Wayland)\n",
        "the display %s=%s cannot be opened",
        "fendra: the high score %u was not saved in %s: %s; the old scores are intact\n",
        "fendra: the high scores cannot be read from %s: %s\n",
        "fendra: this game's replay was not kept in %s: %s\n",
        "fendra: let go of the old replay %s (the newest 100 and each course's best stay)\n",
        "fendra: --submit needs the world table's address (http://HOST:PORT)\n",
        "fendra: %s is no http:// or https:// address\n",
        "fendra: give your name for the world table once, with --name NAME\n",
        "fendra: the name was not kept in %s: %s\n",
        "fendra: there is no replay to send yet\n",
        "%s: rank %u on %s with %u points\n",
        "%s: rank %u on %s with %u points, below the table's best: not kept\n",
        "%s: the world table refused it: %s\n",
        "%s: the world table cannot be reached: %s\n",
        "%s: cannot be read: %s\n",
        "fendra: %s cannot be locked: %s; playing without the guard against a second copy\n",
        "fendra: another copy holds %s but cannot be called forward\n",
        "the file is read-only",
        "it is not a plain file",
        "it is a FIFO (named pipe), not a plain file",
        "it is a folder, not a plain file",
        "it is a device, not a plain file",
        "it is a socket, not a plain file",
        "%s is not a folder",
        "the folder %s cannot be made: %s",
        "the file is too large",
        "the data folder's path is too long",
        "fendra: %s is no date (YYYY-MM-DD, from 1970-01-01)\n",
        u8"Fendra %s · %s · %s points %s\n",
        {"Dial-up", "ISDN", "ADSL", "Fibre"},
    },
};

// Starts as true, so until SetTerminalUtf8() is called the messages simply follow
// CurrentLanguage(). It is a constant initial value, so Said() can already be used while other
// globals are being constructed. It is a plain bool without a lock: set it before a second thread
// starts asking for messages.
static bool terminalUtf8 = true;

// Changes only what SaidLanguage() and Said() answer. The language chosen with SetLanguage() stays
// as it is, so Texts() can go on giving Japanese for the frame while the terminal gets English.
// Nothing is converted or stored per message: the flag is read afresh at each call, and setting it
// back to true brings the chosen language back. The order against SetLanguage() does not matter,
// since the two values are combined only when a message is asked for.
void SetTerminalUtf8(bool utf8) {
  terminalUtf8 = utf8;
}

// Worked out from both settings on each call. With Japanese chosen and a UTF-8 terminal it gives
// 0; with Japanese chosen and SetTerminalUtf8(false) it gives 1, English, though CurrentLanguage()
// is still 0. With English chosen the flag makes no difference. The result is a valid index for
// any table of LANGUAGE_COUNT entries, because SetLanguage() refuses values outside the enum. Use
// it, rather than CurrentLanguage(), to pick from another table for the terminal, or one line
// could mix two languages.
Language SaidLanguage() {
  return terminalUtf8 ? CurrentLanguage() : LANGUAGE_ENGLISH;
}

// The reference is to a constant row that lives as long as the program, so neither it nor its
// strings may be freed. A reference kept across a change of language or of the flag still names
// the old row; ask again instead. Pass a format's arguments in the order the struct gives: for
// submitted, a file "a", rank 2, ISDN and 500 points, English prints "a: rank 2 on ISDN with 500
// points", while the Japanese format numbers its arguments (%1$s, %3$s, %4$u, %2$u) to put the
// course and score before the rank. Such numbering is POSIX printf's, and one format cannot mix it
// with plain conversions.
const TerminalTexts& Said() {
  return TERMINAL_TEXTS[SaidLanguage()];
}
