// The fixed facts of the playfield: the computers, the courses, the labels
// and the shape of the game record. Every expected value is written here as
// the game's own figure, never read from the program's tables.
#include <iconv.h>
#include <string.h>

#include <string>
#include <type_traits>

#include "tests/native/game_fixture.h"

namespace {

// The record's fields and the table elements: their types, widths and signs.
template <typename Field, typename Expected>
constexpr bool Is = std::is_same_v<Field, Expected>;
static_assert(Is<std::underlying_type_t<Course>, int32_t>);
static_assert(Is<std::underlying_type_t<GamePhase>, int16_t>);
static_assert(Is<std::underlying_type_t<PacketKind>, uint8_t>);
static_assert(Is<decltype(GameState::course), Course>);
static_assert(Is<decltype(GameState::phase), GamePhase>);
static_assert(Is<decltype(GameState::phaseTicks), int16_t>);
static_assert(Is<decltype(GameState::lives), int16_t>);
static_assert(Is<decltype(GameState::score), uint32_t>);
static_assert(Is<decltype(GameState::hiScore), uint32_t>);
static_assert(Is<decltype(GameState::barX), int16_t>);
static_assert(Is<decltype(GameState::barY), int16_t>);
static_assert(Is<decltype(GameState::spawnClock), uint32_t>);
static_assert(Is<decltype(GameState::lastTickTime), uint32_t>);
static_assert(Is<decltype(GameState::slots), PacketSlot[64]>);
static_assert(Is<decltype(PacketSlot::kind), PacketKind>);
static_assert(Is<decltype(PacketSlot::x), double>);
static_assert(Is<decltype(PacketSlot::y), double>);
static_assert(Is<decltype(PacketSlot::heading), double>);
static_assert(Is<decltype(PacketSlot::speed), double>);
static_assert(Is<decltype(PacketSlot::timer), int16_t>);
static_assert(Is<decltype(PacketSlot::origin), uint8_t>);
static_assert(Is<decltype(PacketSlot::label), const char*>);
static_assert(Is<decltype(NodeTable), const NodeTableData>);
static_assert(Is<decltype(NodeTableData::x), int16_t[10]>);
static_assert(Is<decltype(NodeTableData::y), int16_t[10]>);
static_assert(Is<decltype(CourseTable), const CourseTableData>);
static_assert(Is<decltype(CourseTableData::barStep), int16_t[4]>);
static_assert(Is<decltype(CourseTableData::packetSpeed), double[4]>);
static_assert(Is<decltype(PacketLabelTable), const char* const[104]>);
static_assert(COURSE_DIALUP == 0 && COURSE_ISDN == 1 && COURSE_ADSL == 2 && COURSE_FTTH == 3);
static_assert(PK_FREE == 0 && PK_NORMAL == 1 && PK_LEAK == 2 && PK_GET == 3 && PK_THANKS == 4 &&
              PK_BOO == 5);
static_assert(PHASE_NONE == 0 && PHASE_READY == 1 && PHASE_GO == 2 && PHASE_PLAY == 3 &&
              PHASE_GAMEOVER == 4);

TEST(NodeTable, HoldsTheTenComputers) {
  const int16_t x[10] = {60, 180, 300, 420, 540, 60, 180, 300, 420, 540};
  const int16_t y[10] = {60, 60, 60, 60, 60, 400, 400, 400, 400, 400};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(NodeTable.x[i], x[i]) << "node " << i;
    EXPECT_EQ(NodeTable.y[i], y[i]) << "node " << i;
  }
  // The two arrays lie one after the other: all x, then all y.
  EXPECT_EQ(reinterpret_cast<const int16_t*>(&NodeTable)[10], 60);
  EXPECT_EQ(reinterpret_cast<const int16_t*>(&NodeTable)[15], 400);
}

// Each course seen through the game: the bar's step under a held arrow key,
// and how far a packet launched straight down flies in its first step.
TEST_F(GameTest, EachCourseSetsTheBarStepAndThePacketSpeed) {
  struct Case {
    Course course;
    int16_t barX;    // after one step with the right arrow held
    double packetY;  // from 72 after the step that launches it
  } cases[] = {
      {COURSE_DIALUP, 304, 75.5},
      {COURSE_ISDN, 306, 77.0},
      {COURSE_ADSL, 308, 78.5},
      {COURSE_FTTH, 310, 80.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.course);
    NewGame(c.course);
    game.phase = PHASE_PLAY;
    fake.held = {KEY_RIGHT};
    fake.draws = {2, 1, 0, 2};  // node 2 to node 7, a normal packet
    Tick();
    EXPECT_EQ(game.barX, c.barX);
    EXPECT_EQ(game.slots[0].kind, PK_NORMAL);
    EXPECT_EQ(game.slots[0].x, 312.0);
    EXPECT_EQ(game.slots[0].y, c.packetY);
    EXPECT_EQ(game.slots[0].speed, c.packetY - 72.0);
  }
}

// The labels as the game shows them, in UTF-8; the test turns them into
// Shift-JIS itself and compares with the program's bytes.
const char* const LABELS_UTF8[104] = {
    u8"メール",
    u8"暗号化",
    u8"Webページ",
    u8"情報",
    u8"ブログ",
    u8"攻略情報",
    u8"公開日記",
    u8"交換日記",
    u8"レシピ",
    u8"フリーソフト",
    u8"掲示板",
    u8"公開写真",
    u8"ネトゲ",
    u8"絵",
    u8"画像",
    u8"公開動画",
    u8"公開音楽",
    u8"PR情報",
    u8"たらこ",
    u8"スルメ",
    u8"ニュース",
    u8"地図",
    u8"路線情報",
    u8"割引券",
    u8"TV番組欄",
    u8"割引情報",
    u8"チャット",
    u8"辞書",
    u8"辞典",
    u8"国語辞書",
    u8"国語辞典",
    u8"英語辞書",
    u8"英語辞典",
    u8"検索",
    u8"検索結果",
    u8"地球儀",
    u8"IP電話",
    u8"TV会議",
    u8"Web小説",
    u8"SNS",
    u8"Web2.0",
    u8"IP電話",
    u8"名言集",
    u8"迷言集",
    u8"体験版",
    u8"修正パッチ",
    u8"診断",
    u8"ワクチン",
    u8"製品情報",
    u8"緑案内人",
    // Leak packets from entry 50 on.
    u8"個人情報",
    u8"住所",
    u8"電話番号",
    u8"氏名",
    u8"機密情報",
    u8"原子力",
    u8"スタッフ",
    u8"顧客",
    u8"会議資料",
    u8"機密資料",
    u8"顧客資料",
    u8"製品資料",
    u8"社外秘",
    u8"部外秘",
    u8"持出禁止",
    u8"捜査資料",
    u8"護衛艦",
    u8"潜水艦",
    u8"納税記録",
    u8"イージス",
    u8"戦艦",
    u8"戦闘機",
    u8"カードNo",
    u8"パスワード",
    u8"ID番号",
    u8"恋文",
    u8"写真",
    u8"恥",
    u8"名簿",
    u8"アドレス",
    u8"秘密",
    u8"秘密日記",
    u8"ウイルス",
    u8"ワーム",
    u8"医療情報",
    u8"国家機密",
    u8"機密文章",
    u8"機密文書",
    u8"映画",
    u8"違法",
    u8"恥い写真",
    u8"有明方面",
    u8"ネズミ型",
    u8"ネズミ風",
    u8"丸３つ",
    u8"未来猫",
    u8"未来狸",
    u8"貝名主婦",
    u8"栄螺主婦",
    u8"猫型装置",
    u8"邪守楽",
    u8"是泥棒猫",
    u8"電話帳",
    u8"アドレス帳",
};

std::string ToShiftJis(const char* utf8) {
  iconv_t convert = iconv_open("CP932", "UTF-8");
  char out[64] = {};
  char* in = const_cast<char*>(utf8);
  size_t inLeft = strlen(utf8), outLeft = sizeof out;
  char* at = out;
  size_t result = iconv(convert, &in, &inLeft, &at, &outLeft);
  iconv_close(convert);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return "<not convertible>";
  return std::string(out, at - out);
}

TEST(PacketLabelTable, HoldsTheHundredAndFourLabelsInShiftJis) {
  for (int i = 0; i < 104; ++i) {
    std::string expected = ToShiftJis(LABELS_UTF8[i]);
    EXPECT_EQ(std::string(PacketLabelTable[i]), expected) << "entry " << i;
    EXPECT_GE(strlen(PacketLabelTable[i]), 2u) << "entry " << i;
    EXPECT_LE(strlen(PacketLabelTable[i]), 12u) << "entry " << i;
  }
  // The converter itself, on two labels whose bytes are known: the 0x5C
  // second byte of ソ and the full-width ３.
  EXPECT_EQ(ToShiftJis(u8"フリーソフト"), "\x83\x74\x83\x8A\x81\x5B\x83\x5C\x83\x74\x83\x67");
  EXPECT_EQ(ToShiftJis(u8"丸３つ"), "\x8A\xDB\x82\x52\x82\xC2");
}

}  // namespace
