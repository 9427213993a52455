// The course dialog of the real program, driven from outside.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/driver.h"
#include "tests/win32/test_files.h"

namespace {

// "Fendra - ダイヤルアップ コース" as the Shift-JIS bytes the caption must hold.
const char DIALUP_CAPTION[] =
    "Fendra - \x83\x5F\x83\x43\x83\x84\x83\x8B\x83\x41\x83\x62\x83\x76 \x83\x52\x81\x5B\x83\x58";

// The names come back one after another, each ended by a NUL, so the string is built from the
// returned length to keep the NULs inside it. A file with the one section HISCORE gives 8 bytes:
// seven letters and a NUL.
std::string Sections(const std::string& ini) {
  char names[256] = {};
  DWORD length = GetPrivateProfileSectionNamesA(names, sizeof names, ini.c_str());
  return std::string(names, length);
}

// Gives the section's "key=value" lines in the same NUL-ended form. A comparison with one whole
// line therefore also fails when the section holds a second key.
std::string SectionLines(const std::string& ini, const char* section) {
  char lines[256] = {};
  DWORD length = GetPrivateProfileSectionA(section, lines, sizeof lines, ini.c_str());
  return std::string(lines, length);
}

// The message is sent, not posted, so the answer comes from the dialog's own thread once it has
// handled it.
bool IsChecked(HWND dialog, int id) {
  return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TEST(CourseDialog, OpensOnDialUpWithTheFocusThereAndEnterStartsIt) {
  GameProcess game;
  ASSERT_TRUE(game.Start());
  HWND dialog = game.WaitForCourseDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsChecked(dialog, IDC_DIALUP));
  for (int id : {IDC_ISDN, IDC_ADSL, IDC_FTTH}) EXPECT_FALSE(IsChecked(dialog, id)) << id;
  // PressKey below goes to whichever window is in the foreground, so Enter would miss the dialog
  // without this wait.
  ASSERT_TRUE(WaitForForeground(dialog));
  // Checking the radio made it a tab stop, so it takes the focus.
  EXPECT_EQ(FocusOf(dialog), GetDlgItem(dialog, IDC_DIALUP));

  PressKey(VK_RETURN);
  HWND window = game.WaitForGameWindow();
  ASSERT_NE(window, nullptr) << "Enter did not start a game";
  EXPECT_EQ(WindowText(window), DIALUP_CAPTION);
  RECT client;
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 620);
  EXPECT_EQ(client.bottom, 440);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.WaitForExit(), 0u);
}

// Start with a course chosen (or none touched); the first game ever then
// leaves a file with the one section and the course's key.
TEST(CourseDialog, StartOpensTheCourseAndTheFirstGameWritesItsKey) {
  struct Case {
    int radio;  // 0: none touched
    const char* caption;
    const char* key;
  } cases[] = {
      {0, DIALUP_CAPTION, "DIALUP=0"},
      {IDC_ISDN, "Fendra - ISDNコース", "ISDN=0"},
      {IDC_ADSL, "Fendra - ADSLコース", "ADSL=0"},
      {IDC_FTTH, "Fendra - 光コース", "FTTH=0"},
  };
  // Each case has a new GameProcess and with it a new folder, so no score file is left over from
  // the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    GameProcess game;
    ASSERT_TRUE(game.Start());
    HWND dialog = game.WaitForCourseDialog();
    ASSERT_NE(dialog, nullptr);
    if (c.radio) {
      ClickButton(dialog, c.radio);
      // The click is only posted; until the chosen radio reports its check, the state of the
      // dial-up radio proves nothing.
      EXPECT_TRUE(WaitUntil([&] { return IsChecked(dialog, c.radio); }));
      EXPECT_FALSE(IsChecked(dialog, IDC_DIALUP)) << "the radios exclude one another";
    }
    ClickButton(dialog, IDOK);
    HWND window = game.WaitForGameWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowText(window), c.caption);
    // This must be looked at before WM_CLOSE is posted, while the game still runs.
    EXPECT_FALSE(FileExists(game.Ini())) << "written only when the game ends";
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0u);
    // The length is given because a string made from the bare literal would stop at the NUL and
    // hold 7 bytes.
    EXPECT_EQ(Sections(game.Ini()), std::string("HISCORE\0", 8));
    EXPECT_EQ(SectionLines(game.Ini(), "HISCORE"), std::string(c.key) + '\0');
  }
}

TEST(CourseDialog, LeavingEndsWithExitCodeZeroAndNoFile) {
  enum Way { ESCAPE_KEY, CLOSE_BOX, EXIT_BUTTON };
  for (Way way : {ESCAPE_KEY, CLOSE_BOX, EXIT_BUTTON}) {
    SCOPED_TRACE(way);
    GameProcess game;
    ASSERT_TRUE(game.Start());
    HWND dialog = game.WaitForCourseDialog();
    ASSERT_NE(dialog, nullptr);
    if (way == ESCAPE_KEY) {
      // Only the key needs the foreground; the other two ways post straight to a window.
      ASSERT_TRUE(WaitForForeground(dialog));
      PressKey(VK_ESCAPE);
    } else if (way == CLOSE_BOX) {
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
      ClickButton(dialog, IDCANCEL);
    }
    EXPECT_EQ(game.WaitForExit(), 0u);
    EXPECT_FALSE(FileExists(game.Ini()));
  }
}

// The box reads the file afresh at every press: the file changes between
// the presses, and the box follows it; the dialog never writes it.
TEST(CourseDialog, HiScoreBoxShowsTheStoredScoresAndLeavesTheFileAlone) {
  // The first file shows that a number is read up to its first other character (12abc gives 12)
  // and that a missing key counts as 0. The second drops DIALUP, so a box still showing 12 would
  // be using old values; FTTH holds the largest unsigned 32-bit number.
  struct Press {
    std::string ini;
    const char* text;
  } presses[] = {
      {"[HISCORE]\r\nDIALUP=12abc\r\nISDN=870\r\n",
       "ダイヤルアップコース：12点\r\nISDNコース：870点\r\nADSLコース：0点\r\n光コース：0点\r\n"},
      {"[HISCORE]\r\nISDN=871\r\nADSL=5\r\nFTTH=4294967295\r\n",
       "ダイヤルアップコース：0点\r\nISDNコース：871点\r\nADSLコース：5点\r\n"
       "光コース：4294967295点\r\n"},
  };
  GameProcess game;
  WriteFileBytes(game.Ini(), presses[0].ini);
  ASSERT_TRUE(game.Start());
  HWND dialog = game.WaitForCourseDialog();
  ASSERT_NE(dialog, nullptr);
  for (const Press& press : presses) {
    WriteFileBytes(game.Ini(), press.ini);
    ClickButton(dialog, IDC_HISCORE);
    // Message boxes and the course dialog share the class #32770, so the caption has to tell them
    // apart.
    HWND box = game.WaitForWindow("#32770", "ハイスコア表示");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
    MessageBoxView view = ReadMessageBox(box);
    EXPECT_EQ(view.text, press.text);
    EXPECT_TRUE(view.hasIcon);
    EXPECT_EQ(view.icon, "information");
    EXPECT_TRUE(view.okOnly);
    ClickButton(box, IDOK);
    // The next press looks for the same class and caption, and would find this box again if it
    // were still open.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the box closes";
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
  }
  ClickButton(dialog, IDCANCEL);
  EXPECT_EQ(game.WaitForExit(), 0u);
  // The last text written by the test must come back byte for byte, after the box has been shown
  // and the program has ended.
  EXPECT_EQ(ReadFileBytes(game.Ini()), presses[1].ini);
}

// The two copies run from different folders, so the second must notice the first by something
// other than its own folder. The second has to end by itself with code 0, and the first must still
// be usable afterwards.
TEST(SingleInstance, SecondCopyDuringTheDialogSaysOneRuns) {
  GameProcess first;
  ASSERT_TRUE(first.Start());
  HWND dialog = first.WaitForCourseDialog();
  ASSERT_NE(dialog, nullptr);

  GameProcess second;
  ASSERT_TRUE(second.Start());
  // Captions are compared whole, so the course dialog, whose caption only begins with this word,
  // does not match.
  HWND box = second.WaitForWindow("#32770", "Fendra");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
  MessageBoxView view = ReadMessageBox(box);
  EXPECT_EQ(view.text, "すでに起動しています。");
  EXPECT_FALSE(view.hasIcon);
  EXPECT_EQ(view.icon, "none");
  EXPECT_TRUE(view.okOnly);
  ClickButton(box, IDOK);
  EXPECT_EQ(second.WaitForExit(), 0u);
  EXPECT_FALSE(FileExists(second.Ini()));

  EXPECT_TRUE(IsWindow(dialog)) << "the first copy goes on";
  ClickButton(dialog, IDCANCEL);
  EXPECT_EQ(first.WaitForExit(), 0u);
}

}  // namespace
