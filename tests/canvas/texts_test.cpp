// The two languages' tables: every text present and in its place, every
// English text inside the room it is drawn in, and the tags that choose a
// language.
#include "texts/texts.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include "canvas/course_screen.h"
#include "canvas/course_template.h"
#include "canvas/draw.h"
#include "canvas/glyphs.h"
#include "canvas/info_box.h"
#include "canvas/widgets.h"

static Frame frame;
const uint32_t SENTINEL = 0x00123456;

class TextsTest : public ::testing::Test {
 protected:
  void TearDown() override { SetLanguage(LANGUAGE_JAPANESE); }
};

// The labels stand entry for entry: the leaks begin at 50 in both, and the
// doubled entry is doubled in both.
TEST_F(TextsTest, BothTablesHoldEveryLabelInTheRulesOrder) {
  for (const TextTable& texts : TEXT_TABLES) {
    SCOPED_TRACE(texts.code);
    for (int i = 0; i < 104; ++i) {
      ASSERT_NE(texts.labels[i], nullptr) << i;
      EXPECT_GT(strlen(texts.labels[i]), 0u) << i;
    }
    EXPECT_STREQ(texts.labels[36], texts.labels[41]);
  }
  const TextTable& ja = TEXT_TABLES[LANGUAGE_JAPANESE];
  const TextTable& en = TEXT_TABLES[LANGUAGE_ENGLISH];
  EXPECT_STREQ(ja.labels[0], "メール");
  EXPECT_STREQ(ja.labels[49], "緑案内人");
  EXPECT_STREQ(ja.labels[50], "個人情報");
  EXPECT_STREQ(ja.labels[103], "アドレス帳");
  EXPECT_STREQ(en.labels[0], "Mail");
  EXPECT_STREQ(en.labels[49], "Green guide");
  EXPECT_STREQ(en.labels[50], "Personal data");
  EXPECT_STREQ(en.labels[103], "Address book");
  EXPECT_EQ(ja.labels, PacketLabelTable);
}

// A flying packet keeps its Japanese label; the painter shows the same
// entry of the table of the language shown.
TEST_F(TextsTest, APacketShowsItsEntryInTheLanguageShown) {
  const char* address = PacketLabelTable[51];
  EXPECT_EQ(LabelText(address), address);
  SetLanguage(LANGUAGE_ENGLISH);
  EXPECT_STREQ(LabelText(address), "Address");
  EXPECT_STREQ(LabelText(PacketLabelTable[41]), "Net call");
  EXPECT_STREQ(LabelText(PacketLabelTable[77]), "Eek!");
}

// The boxes' formats take the same numbers in the same order.
TEST_F(TextsTest, TheBoxesSayTheSameNumbersInEitherLanguage) {
  struct Case {
    Language language;
    const char* hiScores;
    const char* score;
  } cases[] = {
      {LANGUAGE_JAPANESE,
       "ダイヤルアップコース：1点\r\nISDNコース：22点\r\nADSLコース：333点\r\n光コース：4294967295"
       "点\r\n",
       "得点：5\r\nハイスコア：66"},
      {LANGUAGE_ENGLISH,
       "Dial-up course: 1 points\r\nISDN course: 22 points\r\nADSL course: 333 points\r\n"
       "Fibre course: 4294967295 points\r\n",
       "Score: 5\r\nHigh score: 66"},
  };
  for (const Case& c : cases) {
    const TextTable& texts = TEXT_TABLES[c.language];
    char text[256];
    snprintf(text, sizeof text, texts.hiScoreReportFormat, 1u, 22u, 333u, 4294967295u);
    EXPECT_STREQ(text, c.hiScores);
    snprintf(text, sizeof text, texts.scoreReportFormat, 5u, 66u);
    EXPECT_STREQ(text, c.score);
  }
}

// A label is drawn from 8 pixels right of its packet, and the rules
// repaint 10 pixels for each byte of its Japanese entry there: an English
// label wider than that would leave a trail behind its packet.
TEST_F(TextsTest, EveryEnglishLabelFitsTheRoomTheRulesRepaint) {
  const TextTable& en = TEXT_TABLES[LANGUAGE_ENGLISH];
  for (int i = 0; i < 104; ++i) {
    int room = 10 * static_cast<int>(strlen(PacketLabelTable[i]));
    EXPECT_LE(TextWidth(FONT_LABEL, en.labels[i]), room) << i << " " << en.labels[i];
  }
}

// The legend's two lines begin at x 20; the score line begins at x 250.
TEST_F(TextsTest, TheLegendEndsBeforeTheScoreLine) {
  for (const TextTable& texts : TEXT_TABLES) {
    EXPECT_LE(20 + TextWidth(FONT_STATUS, texts.leakLegend), 250) << texts.code;
    EXPECT_LE(20 + TextWidth(FONT_STATUS, texts.normalLegend), 250) << texts.code;
  }
}

// Each control of the course screen, painted alone, stays inside its own
// place: no text runs past its button, its group's frame or its lines.
TEST_F(TextsTest, EveryCourseScreenTextStaysInsideItsControl) {
  CourseScreen screen;
  OpenCourseScreen(screen);
  for (Language language : {LANGUAGE_JAPANESE, LANGUAGE_ENGLISH}) {
    SetLanguage(language);
    for (int i = 0; i < COURSE_CONTROL_COUNT; ++i) {
      SCOPED_TRACE(Texts().courseScreen[i]);
      FillFrame(frame, SENTINEL);
      PaintCourseControl(frame, screen, i);
      FrameArea area = CourseControlArea(i);
      int outside = 0, inside = 0;
      for (int y = 0; y < CLIENT_HEIGHT; ++y) {
        for (int x = 0; x < CLIENT_WIDTH; ++x) {
          bool in = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
          if (frame.pixels[y][x] != SENTINEL) ++(in ? inside : outside);
        }
      }
      EXPECT_EQ(outside, 0);
      EXPECT_GT(inside, 0);
    }
  }
}

// The boxes, with the widest numbers, inside the frame.
TEST_F(TextsTest, TheBoxesFitTheFrameInEitherLanguage) {
  for (const TextTable& texts : TEXT_TABLES) {
    char report[BOX_TEXT_SIZE];
    snprintf(report, sizeof report, texts.hiScoreReportFormat, 4294967295u, 4294967295u,
             4294967295u, 4294967295u);
    InfoBox box;
    OpenInfoBox(box, texts.hiScoreBoxTitle, report);
    FillFrame(frame, SENTINEL);
    PaintInfoBox(frame, box);
    for (int y : {0, CLIENT_HEIGHT - 1}) {
      for (int x = 0; x < CLIENT_WIDTH; ++x) EXPECT_EQ(frame.pixels[y][x], SENTINEL) << texts.code;
    }
    for (int x : {0, CLIENT_WIDTH - 1}) {
      for (int y = 0; y < CLIENT_HEIGHT; ++y) EXPECT_EQ(frame.pixels[y][x], SENTINEL) << texts.code;
    }
  }
}

// Where a wrapped line ends: English at a blank, which stays unseen at the
// end of its line; Japanese between any two characters but before a
// closing mark. Each width is that of the text the line would hold.
TEST(WrappedLines, EndAtBlanksInEnglishAndBetweenCharactersInJapanese) {
  const struct {
    const char* text;
    const char* room;  // as wide as the line may be
    int length;        // bytes of the first line
  } cases[] = {
      {"to information-leak packets", "to information-", 3},
      {"the (black) dots", "the (black", 4},
      {"white ○ dots, through", "white ○", 9},
      {"white ○ dots, through", "white ○ dot", 9},
      {"Supercalifragilistic", "Supercal", 8},
      {"あなたはネット", "あなた", 6},
      {"あなた。はネット", "あなた", 8},
      {"P2Pネット", "P2Pネ", 5},
      {"ab", "abc", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrappedLineLength(c.text, TextWidth(FONT_DIALOG, c.room)), c.length) << c.text;
  }
}

TEST(LanguageTags, NameTheirLanguage) {
  const struct {
    const char* tag;
    int language;
  } cases[] = {
      {"ja", LANGUAGE_JAPANESE},
      {"ja_JP.UTF-8", LANGUAGE_JAPANESE},
      {"ja-JP", LANGUAGE_JAPANESE},
      {"JA", LANGUAGE_JAPANESE},
      {"ja_JP@x", LANGUAGE_JAPANESE},
      {"en", LANGUAGE_ENGLISH},
      {"en_US.UTF-8", LANGUAGE_ENGLISH},
      {"en-GB", LANGUAGE_ENGLISH},
      {"C", -1},
      {"C.UTF-8", -1},
      {"POSIX", -1},
      {"jam", -1},
      {"j", -1},
      {"", -1},
      {"de_DE.UTF-8", -1},
      {nullptr, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageOfTag(c.tag), c.language) << (c.tag ? c.tag : "(null)");
  }
}
