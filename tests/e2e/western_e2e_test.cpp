// The game on a Windows whose own code page is not Japanese (run by make
// test in a Wine session under en_US.UTF-8, code page 1252). Every text is
// read back in UTF-16 through the W functions, so what is checked is what
// the player sees, whatever this program's own code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/driver.h"
#include "tests/win32/reference.h"
#include "tests/win32/test_files.h"

namespace {

std::wstring TextW(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

// The message box's text, in UTF-16.
std::wstring BoxTextW(HWND box) {
  return TextW(GetDlgItem(box, 0xFFFF));
}

TEST(WesternWindows, CourseDialogAndHighScoreBoxShowTheirJapanese) {
  const wchar_t* const texts[13] = {
      L"Fendra － 情報漏洩を打ち返せ！",
      L"ストーリー",
      L"　あなたはP2Pネットワークを守るファイヤーウォールです。あなたは情報漏洩になるような"
      L"通信をシャットアウトしなければなりません。",
      L"ルール",
      L"　中央のバーを移動させ、情報漏洩パケット（●＝黒丸）に当てて打ち返します。通常の"
      L"パケット（○＝白丸）は通過させます。逆のことをすると1ミスになります。5回ミスをすると"
      L"ゲームオーバーです。",
      L"コースを選択してください。",
      L"ダイヤルアップ(&D)",
      L"ISDN(&I)",
      L"ADSL(&A)",
      L"光(&F)",
      L"ハイスコア表示(&H)",
      L"スタート(&S)",
      L"終了(&X)",
  };
  GameProcess game;
  WriteFileBytes(game.Ini(), "[HISCORE]\r\nISDN=870\r\n");
  ASSERT_TRUE(game.Start());
  HWND dialog = game.WaitForWindow("#32770", nullptr);  // by its class: the caption is checked
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextW(dialog), L"Fendra - モード選択");
  std::vector<HWND> controls;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&controls));
  ASSERT_EQ(controls.size(), 13u);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(TextW(controls[i]), texts[i]) << "control " << i + 1;

  ClickButton(dialog, IDC_HISCORE);
  HWND box = game.WaitForWindow("#32770", "ハイスコア表示");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextW(box), L"ハイスコア表示");
  EXPECT_EQ(
      BoxTextW(box),
      L"ダイヤルアップコース：0点\r\nISDNコース：870点\r\nADSLコース：0点\r\n光コース：0点\r\n");
  ClickButton(box, IDOK);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the box closes";
  ClickButton(dialog, IDCANCEL);
  EXPECT_EQ(game.WaitForExit(), 0u);
}

TEST(WesternWindows, GameWindowIsCaptionedInJapaneseForEachCourse) {
  struct Case {
    int radio;
    const wchar_t* caption;
  } cases[] = {
      {0, L"Fendra - ダイヤルアップ コース"},
      {IDC_ISDN, L"Fendra - ISDNコース"},
      {IDC_ADSL, L"Fendra - ADSLコース"},
      {IDC_FTTH, L"Fendra - 光コース"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    GameProcess game;
    HWND window = game.StartGame(c.radio);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextW(window), c.caption);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0u);
  }
}

TEST(WesternWindows, AlreadyRunningBoxIsJapanese) {
  GameProcess first;
  ASSERT_TRUE(first.Start());
  HWND dialog = first.WaitForCourseDialog();
  ASSERT_NE(dialog, nullptr);
  GameProcess second;
  ASSERT_TRUE(second.Start());
  HWND box = second.WaitForWindow("#32770", "Fendra");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxTextW(box), L"すでに起動しています。");
  ClickButton(box, IDOK);
  EXPECT_EQ(second.WaitForExit(), 0u);
  ClickButton(dialog, IDCANCEL);
  EXPECT_EQ(first.WaitForExit(), 0u);
}

// The playfield at the start of a game, pixel for pixel the reference
// rendering of a new game, which the Japanese run's playfield test also
// equals.
TEST(WesternWindows, PlayfieldIsTheOneOfAJapaneseWindows) {
  GameProcess game;
  HWND window = game.StartGame();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForForeground(window));
  Dib shot = ShotInPhase(window, ShownPhase::READY);
  ASSERT_EQ(shot.width, 620) << "READY never showed";
  CreateDirectoryA((ProgramFolder() + "screenshots").c_str(), NULL);
  SaveBmp(shot, ProgramFolder() + "screenshots\\playfield-western.bmp");  // to compare by eye
  Dib expected = reference::StartingFrame(game.Exe(), 0);
  EXPECT_EQ(Difference(shot, expected, RECT{0, 0, 620, 440}), "");
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.WaitForExit(), 0u);
}

// A whole fibre game without input, to its score box.
TEST(WesternWindows, ScoreBoxIsJapanese) {
  GameProcess game;
  HWND window = game.StartGame(IDC_FTTH);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForForeground(window));
  HWND box = game.WaitForWindow("#32770", "終了", 200000);
  ASSERT_NE(box, nullptr) << "no score box";
  EXPECT_EQ(TextW(box), L"終了");
  std::wstring text = BoxTextW(box);
  EXPECT_EQ(text.compare(0, 3, L"得点："), 0) << text.size();
  EXPECT_NE(text.find(L"\r\nハイスコア："), std::wstring::npos);
  ClickButton(box, IDOK);
  EXPECT_EQ(game.WaitForExit(), 0u);
}

}  // namespace
