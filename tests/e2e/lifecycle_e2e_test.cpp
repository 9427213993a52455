// Second copies, closing the game in each phase, and the high-score file
// when it cannot be written or the program lives in an awkward folder.
#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"
#include "tests/e2e/driver.h"
#include "tests/win32/test_files.h"

namespace {

// Notepad, ended when the test ends, whatever its outcome.
struct Notepad {
  PROCESS_INFORMATION process = {};
  ~Notepad() {
    if (!process.hProcess) return;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, WAIT_MS);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
};

// Starts Notepad and waits until its window is in front; false when it
// never is.
bool PutNotepadInFront(PROCESS_INFORMATION* notepad) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  char command[] = "notepad.exe";
  if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, notepad)) {
    return false;
  }
  for (DWORD start = GetTickCount(); GetTickCount() - start < WAIT_MS; Sleep(50)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &owner);
    if (owner == notepad->dwProcessId) return true;
  }
  return false;
}

// A second copy while a game is on: it shows nothing, brings the game
// window forward (restoring it when minimised, raising it from behind
// another program's window) and ends with 0.
TEST(SingleInstance, SecondCopyDuringPlayBringsTheGameForward) {
  enum Where { IN_FRONT, MINIMISED, BEHIND_ANOTHER };
  for (Where where : {IN_FRONT, MINIMISED, BEHIND_ANOTHER}) {
    SCOPED_TRACE(where);
    GameProcess first;
    HWND window = first.StartGame();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForForeground(window));
    Notepad notepad;
    if (where == MINIMISED) {
      ShowWindow(window, SW_MINIMIZE);
      ASSERT_TRUE(WaitUntil([&] { return IsIconic(window) != FALSE; }));
    } else if (where == BEHIND_ANOTHER) {
      ASSERT_TRUE(PutNotepadInFront(&notepad.process));
      ASSERT_NE(GetForegroundWindow(), window);
    }

    GameProcess second;
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(WaitForForeground(window));
    // It stands still until it is in front again: play means it ran on.
    EXPECT_TRUE(WaitForPlay(window)) << "repainted and running";

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.WaitForExit(), 0u);
  }
}

// Closing the window before the game is over: no score box, and the high
// score is written (rewritten from "0050" to "50").
TEST(Closing, BeforeGameOverWritesTheHighScoreWithoutABox) {
  for (ShownPhase phase : {ShownPhase::READY, ShownPhase::GO, ShownPhase::NONE}) {
    SCOPED_TRACE(static_cast<int>(phase));
    GameProcess game;
    WriteFileBytes(game.Ini(), "[HISCORE]\r\nDIALUP=0050\r\n");
    HWND window = game.StartGame();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForForeground(window));
    if (phase == ShownPhase::NONE) {  // play: the banner has gone after GO
      ASSERT_TRUE(WaitForPhase(window, ShownPhase::GO));
    }
    ASSERT_TRUE(WaitForPhase(window, phase)) << "the phase to close in";
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0u) << "no box holds it up";
    EXPECT_EQ(IniValue(game.Ini(), "HISCORE", "DIALUP"), "50");
  }
}

// Closing during the game-over banner: the score box still comes, with a
// stored high score the game did not beat, and that score is kept.
TEST(Closing, DuringGameOverShowsTheScoreBox) {
  GameProcess game;
  WriteFileBytes(game.Ini(), "[HISCORE]\r\nFTTH=999999\r\n");
  HWND window = game.StartGame(IDC_FTTH);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForForeground(window));
  ASSERT_TRUE(WaitForPhase(window, ShownPhase::GAMEOVER, 200000)) << "no game over";
  PostMessageA(window, WM_CLOSE, 0, 0);
  HWND box = game.WaitForWindow("#32770", "終了");
  ASSERT_NE(box, nullptr);
  MessageBoxView view = ReadMessageBox(box);
  const std::string& text = view.text;
  EXPECT_EQ(text.substr(text.find("\r\n")), "\r\nハイスコア：999999") << text;
  EXPECT_EQ(view.icon, "information");
  EXPECT_TRUE(view.okOnly);
  ClickButton(box, IDOK);
  EXPECT_EQ(game.WaitForExit(), 0u);
  EXPECT_EQ(IniValue(game.Ini(), "HISCORE", "FTTH"), "999999");
}

// The score cannot be written: another program holds wallo.ini open with
// no sharing, or wallo.ini is a folder. The game plays, ends as usual with
// no box and no word, and the file stays as it was, although the game
// would have rewritten "0050" as "50".
TEST(HiScoreFile, UnwritableFileLosesTheScoreQuietly) {
  enum How { HELD_OPEN, A_FOLDER };
  for (How how : {HELD_OPEN, A_FOLDER}) {
    SCOPED_TRACE(how);
    GameProcess game;
    const std::string stored = "[HISCORE]\r\nDIALUP=0050\r\n";
    if (how == HELD_OPEN) {
      WriteFileBytes(game.Ini(), stored);
    } else {
      ASSERT_TRUE(CreateDirectoryA(game.Ini().c_str(), NULL));
    }
    HWND window = game.StartGame();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForForeground(window));
    ASSERT_TRUE(WaitForPhase(window, ShownPhase::GO));
    HANDLE held = INVALID_HANDLE_VALUE;
    if (how == HELD_OPEN) {  // after the game has read its high score
      held = CreateFileA(game.Ini().c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0u);
    if (how == HELD_OPEN) {
      CloseHandle(held);
      EXPECT_EQ(ReadFileBytes(game.Ini()), stored) << "the write was lost";
    } else {
      DWORD attributes = GetFileAttributesA(game.Ini().c_str());
      EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    }
  }
}

// A folder or program name holding ソ (0x83 0x5C: its second byte is a
// backslash) is no separator: the game still works in its own folder and
// keeps its scores there, not in the folder it was started from.
TEST(ProgramFolder, DoubleByteNamesWithABackslashByteWork) {
  struct Case {
    const char* folderName;
    const char* exeName;
  } cases[] = {
      {"fendraソ", "wallo.exe"},   // the folder name ends on the 0x5C byte
      {"ソフト", "ゲームソ.exe"},  // in the middle, and in the program's name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exeName);
    std::string parent = MakeScratchFolder("dbcs");
    RemoveTreeOnExit removeParent{parent};
    std::string folder = parent + "\\" + c.folderName;
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL));
    {
      GameProcess game(folder, c.exeName);
      WriteFileBytes(game.Ini(), "[HISCORE]\r\nDIALUP=0042\r\n");
      HWND window = game.StartGame();
      ASSERT_NE(window, nullptr);
      PostMessageA(window, WM_CLOSE, 0, 0);
      EXPECT_EQ(game.WaitForExit(), 0u);
      EXPECT_EQ(IniValue(game.Ini(), "HISCORE", "DIALUP"), "42") << "read and written there";
      EXPECT_FALSE(FileExists("C:\\wallo.ini")) << "not where it was started from";
    }
  }
}

// A program lying directly in a drive root works there: the working folder
// becomes the root, with its backslash, and the scores are kept beside it.
TEST(ProgramFolder, DriveRootBecomesTheWorkingFolder) {
  std::string elsewhere = MakeScratchFolder("root");
  RemoveTreeOnExit removeElsewhere{elsewhere};
  // Declared first, so it runs last: after the game has ended.
  DeleteOnExit rootFiles{"C:\\wallo.exe", "C:\\wallo.ini"};
  {
    GameProcess game("C:");
    WriteFileBytes("C:\\wallo.ini", "[HISCORE]\r\nDIALUP=0077\r\n");
    HWND window = game.StartGame(0, elsewhere.c_str());
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0u);
    EXPECT_EQ(IniValue("C:\\wallo.ini", "HISCORE", "DIALUP"), "77");
    EXPECT_FALSE(FileExists(elsewhere + "\\wallo.ini"));
  }
}

}  // namespace
