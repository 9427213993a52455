// DLLs that are not known to the system come from the system folder only:
// a winmm.dll beside the game is never loaded into it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <string>

#include "tests/e2e/driver.h"
#include "tests/win32/test_files.h"

namespace {

// Where the process has loaded a module from, in lower case; empty when it
// has not loaded it.
std::string ModulePath(DWORD processId, const char* module) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
  if (snapshot == INVALID_HANDLE_VALUE) return "<no snapshot>";
  MODULEENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  std::string path;
  for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szModule, module) == 0) path = CharLowerA(entry.szExePath);
  }
  CloseHandle(snapshot);
  return path;
}

// Wine takes its own WINMM whatever lies beside a program, unless told to
// search as Windows does (WINEDLLOVERRIDES=winmm=n,b): ctest runs this test
// so, as PlantedDll.NotLoadedWhenWineSearchesLikeWindows.
TEST(PlantedDll, AWinmmBesideTheGameIsNotLoaded) {
  const char* overrides = getenv("WINEDLLOVERRIDES");
  if (!overrides || !strstr(overrides, "winmm=n,b")) {
    GTEST_SKIP() << "needs WINEDLLOVERRIDES=winmm=n,b";
  }
  GameProcess game;
  game.CopyTune();
  ASSERT_TRUE(CopyFileA((ProgramFolder() + "plant\\winmm.dll").c_str(),
                        (game.Folder() + "\\winmm.dll").c_str(), FALSE));
  const std::string mark = game.Folder() + "\\planted-winmm-loaded";
  HWND window = game.StartGame();
  EXPECT_FALSE(FileExists(mark)) << "the planted winmm.dll was loaded";
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitForForeground(window));
  ASSERT_TRUE(WaitForPhase(window, ShownPhase::GO));
  // The tune was decoded and handed to the device when the window was made:
  // WINMM and the audio driver are in the game by now.
  EXPECT_EQ(ModulePath(game.Id(), "winmm.dll"), "c:\\windows\\system32\\winmm.dll");
  EXPECT_NE(ModulePath(game.Id(), "winealsa.drv"), "") << "no audio device was opened";
  EXPECT_FALSE(FileExists(mark)) << "the planted winmm.dll was loaded";
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(game.WaitForExit(), 0u);
  EXPECT_FALSE(FileExists(mark)) << "the planted winmm.dll was loaded at the end";
}

}  // namespace
