// The game window class and window as the shell makes them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>
// After windows.h, which it needs.
#include <imm.h>

#include <string>
#include <thread>

#include "app/shell.h"
#include "game/model.h"
#include "game/platform.h"
#include "gfx/drawing.h"
#include "gfx/game_window.h"
#include "sound/music.h"
#include "tests/e2e/driver.h"
#include "tests/win32/import_hook.h"
#include "tests/win32/test_files.h"

TEST(GameWindow, HasAClientAreaOf620By440AndTheFixedStyle) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  appInstance = instance;
  ASSERT_NE(RegisterGameClass(instance), 0);
  lstrcpyA(windowCaption, "Fendra - ISDNコース");
  HWND window = CreateGameWindow(instance);
  ASSERT_NE(window, nullptr);

  RECT client;
  GetClientRect(window, &client);
  // The size is that of the client area, so the outer window has to be larger by its caption and
  // borders.
  EXPECT_EQ(client.right - client.left, 620);
  EXPECT_EQ(client.bottom - client.top, 440);
  // The system adds WS_CLIPSIBLINGS to every top-level window.
  LONG style = GetWindowLongA(window, GWL_STYLE) & ~WS_CLIPSIBLINGS;
  // WS_CAPTION is 0x00C00000 and WS_SYSMENU 0x00080000. An exact match also rules out a sizing
  // border and the minimize and maximize buttons.
  EXPECT_EQ(style, 0x00C80000) << "caption and system menu, not visible";
  // The system adds WS_EX_WINDOWEDGE by itself to a window with a caption, so it is masked out
  // like WS_CLIPSIBLINGS above.
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, 0);
  char caption[64];
  GetWindowTextA(window, caption, sizeof caption);
  // The katakana are spelled as Shift-JIS bytes, 83 52, 81 5B and 83 58, so this also fails when
  // the compiler stores the literal above in another encoding.
  EXPECT_STREQ(caption, "Fendra - ISDN\x83\x52\x81\x5B\x83\x58");
  EXPECT_EQ(game.phase, PHASE_READY) << "WM_CREATE sets the starting values";
  EXPECT_EQ(game.barX, 300);

  // Destroying the window ends the message loop with exit code 0.
  DestroyWindow(window);
  MSG message;
  // Taking WM_QUIT out matters beyond this check: left pending on the thread, it would end the
  // next message loop or modal box of a later test at once.
  ASSERT_TRUE(PeekMessageA(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 0u);
  // The class name must be free again, because a later test asserts that registering it succeeds.
  // Windows refuses to unregister a class while a window of it exists, hence after DestroyWindow.
  UnregisterClassA(GAME_WINDOW_CLASS, instance);
}

TEST(GameWindow, MessageLoopReturnsTheQuitCode) {
  // The quit request belongs to the thread, so it can be posted before the loop starts and needs
  // no window. The second code, 3, tells a loop that passes the code on from one that returns 0
  // regardless.
  PostQuitMessage(0);
  EXPECT_EQ(RunMessageLoop(), 0);
  PostQuitMessage(3);
  EXPECT_EQ(RunMessageLoop(), 3);
}

// Closing the window: the score box only after a game over, with the high
// score raised to points scored since the last paint.
TEST(GameWindow, DestroyShowsTheScoreBoxOnlyAfterAGameOver) {
  struct Case {
    GamePhase phase;
    UINT score, hiScore;
    const char* box;  // nullptr: no box
    // What game.hiScore must hold once the window is gone. The last row expects the raise without
    // a box: 900 points against 120 give 900.
    UINT savedHiScore;
  } cases[] = {
      {PHASE_GAMEOVER, 1234, 5000, "得点：1234\r\nハイスコア：5000", 5000},
      {PHASE_GAMEOVER, 7000, 5000, "得点：7000\r\nハイスコア：7000", 7000},
      {PHASE_READY, 0, 120, nullptr, 120},
      {PHASE_PLAY, 900, 120, nullptr, 900},
  };
  HINSTANCE instance = GetModuleHandleA(NULL);
  appInstance = instance;
  RegisterGameClass(instance);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    HWND window = CreateGameWindow(instance);
    ASSERT_NE(window, nullptr);
    // Set after creation, because WM_CREATE puts the starting values into game and would overwrite
    // them.
    game.phase = c.phase;
    game.score = c.score;
    game.hiScore = c.hiScore;

    // The box is modal on this thread: another one reads and closes it.
    MessageBoxView seen = {};
    bool shown = false;
    // Started before DestroyWindow, which does not return while the box is open. If no box turns
    // up, the thread gives up at its time limit and the test goes on.
    std::thread closer([&] {
      DWORD start = GetTickCount();
      // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from
      // 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms. A row without a box waits its full second, since
      // absence shows only by waiting.
      while (GetTickCount() - start < (c.box ? 10000u : 1000u)) {
        HWND box = FindWindowA("#32770", "終了");
        // The dialog can be found before its controls exist, so the thread waits for the OK button
        // too before reading the box.
        if (box && GetDlgItem(box, IDOK)) {
          seen = ReadMessageBox(box);
          shown = true;
          EXPECT_EQ(GetWindow(box, GW_OWNER), window);
          // This is the message a click on OK sends. Posting it leaves the handling to the box's
          // own loop on the other thread.
          PostMessageA(box, WM_COMMAND, IDOK, 0);
          return;
        }
        Sleep(20);
      }
    });
    DestroyWindow(window);
    // The thread writes seen and shown, so they are read only after the join.
    closer.join();
    EXPECT_EQ(shown, c.box != nullptr);
    if (c.box) {
      EXPECT_EQ(seen.text, c.box);
      EXPECT_TRUE(seen.hasIcon);
      EXPECT_EQ(seen.icon, "information");
      EXPECT_TRUE(seen.okOnly);
    }
    EXPECT_EQ(game.hiScore, c.savedHiScore);
    MSG message;
    // Each round must use up its own WM_QUIT, or the box of the next round would close by itself.
    EXPECT_TRUE(PeekMessageA(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
  UnregisterClassA(GAME_WINDOW_CLASS, instance);
}

namespace {

// What WM_CREATE hands to Windows, caught on the way through this program's
// import table.
struct Recorded {
  UINT_PTR timerId;
  UINT timerMs;
  TIMERPROC timerProc;
  UINT_PTR killedTimer;
  // The number of entries used in the arrays below. They hold eight, one more than the seven
  // pictures expected, so a surplus load still shows in the count.
  int pictures;
  UINT_PTR pictureIds[8];
  UINT pictureTypes[8], pictureFlags[8];
  int pictureSizes[8][2];
} recorded;
HWND immWindow;
// Starts as a non-null dummy, so that finding nullptr later proves that the call was made with it.
HIMC immContext = reinterpret_cast<HIMC>(1);
// The recorders must have the exact signatures of the Windows functions, which leaves no room for
// a context argument, so they find their hooks through these globals. They point at locals of a
// test and hold only while that test runs.
ImportHook* setTimerHook;
ImportHook* immHook;
ImportHook* killTimerHook;
ImportHook* loadImageHook;

// Notes the arguments and passes the call on, so the window gets a real timer. A second call would
// overwrite the first one's values.
UINT_PTR WINAPI RecordSetTimer(HWND window, UINT_PTR id, UINT ms, TIMERPROC proc) {
  recorded.timerId = id;
  recorded.timerMs = ms;
  recorded.timerProc = proc;
  return reinterpret_cast<decltype(&SetTimer)>(setTimerHook->original)(window, id, ms, proc);
}

BOOL WINAPI RecordKillTimer(HWND window, UINT_PTR id) {
  recorded.killedTimer = id;
  return reinterpret_cast<decltype(&KillTimer)>(killTimerHook->original)(window, id);
}

HANDLE WINAPI RecordLoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy,
                              UINT flags) {
  if (recorded.pictures < 8) {
    int n = recorded.pictures++;
    // A resource given by number travels in the name pointer itself, so the pointer value is the
    // id and is not read as text.
    recorded.pictureIds[n] = reinterpret_cast<UINT_PTR>(name);
    recorded.pictureTypes[n] = type;
    recorded.pictureFlags[n] = flags;
    recorded.pictureSizes[n][0] = cx;
    recorded.pictureSizes[n][1] = cy;
  }
  return reinterpret_cast<decltype(&LoadImageA)>(loadImageHook->original)(instance, name, type, cx,
                                                                          cy, flags);
}

HIMC WINAPI RecordImmAssociateContext(HWND window, HIMC context) {
  immWindow = window;
  immContext = context;
  return reinterpret_cast<decltype(&ImmAssociateContext)>(immHook->original)(window, context);
}

// Replaces the clock instead of forwarding to it, so that the test knows the seed.
DWORD WINAPI FixedTickCount() {
  return 424242;
}

// Every field of a font as the window made it.
void ExpectFont(HFONT font, LONG height, LONG weight, BYTE italic, const char* face) {
  LOGFONTA made = {};
  // GetObjectA returns the number of bytes it copied, 0 for a bad handle. A failed ASSERT leaves
  // just this helper, and the calling test carries on.
  ASSERT_EQ(GetObjectA(font, sizeof made, &made), static_cast<int>(sizeof made));
  // A positive height is that of the character cell; a negative one would mean the character
  // height without internal leading.
  EXPECT_EQ(made.lfHeight, height);
  EXPECT_EQ(made.lfWidth, 0);
  EXPECT_EQ(made.lfEscapement, 0);
  EXPECT_EQ(made.lfOrientation, 0);
  EXPECT_EQ(made.lfWeight, weight);
  EXPECT_EQ(made.lfItalic, italic);
  EXPECT_EQ(made.lfUnderline, 0);
  EXPECT_EQ(made.lfStrikeOut, 0);
  EXPECT_EQ(made.lfCharSet, 128) << "SHIFTJIS_CHARSET";
  EXPECT_EQ(made.lfOutPrecision, 4) << "OUT_TT_PRECIS";
  EXPECT_EQ(made.lfClipPrecision, 0);
  EXPECT_EQ(made.lfQuality, 0);
  EXPECT_EQ(made.lfPitchAndFamily, 1) << "FIXED_PITCH";
  EXPECT_STREQ(made.lfFaceName, face);
}

TEST(GameWindow, CreationMakesTheFontsPenPicturesAndTimerOfTheGame) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  appInstance = instance;
  ASSERT_NE(RegisterGameClass(instance), 0);
  // Clears the picture count along with the rest; entries left from before would shift the order
  // checked below.
  recorded = Recorded();
  ImportHook setTimer("user32.dll", "SetTimer", reinterpret_cast<void*>(RecordSetTimer));
  ImportHook killTimer("user32.dll", "KillTimer", reinterpret_cast<void*>(RecordKillTimer));
  ImportHook loadImage("user32.dll", "LoadImageA", reinterpret_cast<void*>(RecordLoadImage));
  setTimerHook = &setTimer;
  killTimerHook = &killTimer;
  loadImageHook = &loadImage;
  // The recorders call through original, so a null one has to stop the test before the window is
  // created.
  ASSERT_TRUE(setTimer.original && killTimer.original && loadImage.original);
  HWND window = CreateGameWindow(instance);
  ASSERT_NE(window, nullptr);

  EXPECT_EQ(recorded.timerId, 5115u);
  // 50 ms asks for 20 ticks a second.
  EXPECT_EQ(recorded.timerMs, 50u);
  EXPECT_EQ(recorded.timerProc, nullptr) << "WM_TIMER messages, no callback";
  SCOPED_TRACE("fonts");
  ExpectFont(drawing.bannerFont, 28, 700, 1, "ＭＳ ゴシック");
  ExpectFont(drawing.statusFont, 12, 500, 0, "ＭＳ Ｐゴシック");
  ExpectFont(drawing.labelFont, 10, 500, 0, "ＭＳ Ｐゴシック");
  LOGPEN pen = {};
  ASSERT_EQ(GetObjectA(drawing.linkPen, sizeof pen, &pen), static_cast<int>(sizeof pen));
  EXPECT_EQ(pen.lopnStyle, 2u) << "PS_DOT";
  // A cosmetic dotted pen needs width 1; Windows draws a wider one solid.
  EXPECT_EQ(pen.lopnWidth.x, 1);
  EXPECT_EQ(pen.lopnColor, 0x00CCCCCCu);
  // The seven pictures at their own size, shared, in this order: bar, node,
  // normal, leak, boo, get, thanks.
  const UINT_PTR order[7] = {131, 130, 138, 137, 141, 139, 140};
  // An ASSERT, because the loop below reads seven entries.
  ASSERT_EQ(recorded.pictures, 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(recorded.pictureIds[i], order[i]) << i;
    EXPECT_EQ(recorded.pictureTypes[i], 0u) << "IMAGE_BITMAP";
    EXPECT_EQ(recorded.pictureFlags[i], 0x8040u) << "LR_SHARED | LR_DEFAULTSIZE";
    EXPECT_EQ(recorded.pictureSizes[i][0], 0);
    EXPECT_EQ(recorded.pictureSizes[i][1], 0);
  }

  // The class the shell registered for it.
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  // The class is looked up by its literal name, not by the constant, so a change to the constant's
  // value is noticed here.
  ASSERT_TRUE(GetClassInfoExA(instance, "wallo", &windowClass));
  EXPECT_EQ(windowClass.style, 3u) << "CS_HREDRAW | CS_VREDRAW";
  EXPECT_EQ(windowClass.cbClsExtra, 0);
  EXPECT_EQ(windowClass.cbWndExtra, 0);
  // A class background may be a system colour index plus one in place of a brush: COLOR_WINDOW is
  // 5, so 6.
  EXPECT_EQ(windowClass.hbrBackground, reinterpret_cast<HBRUSH>(6)) << "COLOR_WINDOW + 1";
  // Loading a standard cursor or a resource icon again yields the same shared handle, so equal
  // handles mean the same resource.
  EXPECT_EQ(windowClass.hCursor, LoadCursorA(NULL, MAKEINTRESOURCEA(32512))) << "IDC_ARROW";
  EXPECT_EQ(windowClass.hIcon, LoadIconA(instance, MAKEINTRESOURCEA(107))) << "IDI_APP";
  EXPECT_EQ(windowClass.lpszMenuName, nullptr);

  DestroyWindow(window);
  EXPECT_EQ(recorded.killedTimer, 5115u);
  MSG message;
  PeekMessageA(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
  UnregisterClassA("wallo", instance);
}

}  // namespace

// The rest of what WM_CREATE sets up: the input method detached from the
// window, the random generator seeded with the tick count, the tune beside
// the program (the working folder) started with its loop point; and the
// stop of the tune when the window goes.
TEST(GameWindow, CreationDetachesTheInputMethodSeedsTheDrawsAndStartsTheTune) {
  HINSTANCE instance = GetModuleHandleA(NULL);
  appInstance = instance;
  ASSERT_NE(RegisterGameClass(instance), 0);
  std::string folder = MakeScratchFolder("window");
  RemoveTreeOnExit removeFolder{folder};
  // Done before the current folder changes, so a relative TUNE_PATH would still resolve from the
  // starting folder.
  WriteFileBytes(folder + "\\wallo.ogg", ReadFileBytes(TUNE_PATH));
  char kept[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, kept);
  SetCurrentDirectoryA(folder.c_str());
  ImportHook imm("imm32.dll", "ImmAssociateContext",
                 reinterpret_cast<void*>(RecordImmAssociateContext));
  immHook = &imm;
  ASSERT_NE(imm.original, nullptr);
  HWND window;
  {
    // The fixed clock is wanted for the creation alone, so this hook has a block of its own.
    ImportHook ticks("kernel32.dll", "GetTickCount", reinterpret_cast<void*>(FixedTickCount));
    ASSERT_NE(ticks.original, nullptr);
    window = CreateGameWindow(instance);
  }
  // Put back before the ASSERT below, which returns on failure: the guard could not remove the
  // scratch folder while it is current.
  SetCurrentDirectoryA(kept);
  ASSERT_NE(window, nullptr);

  EXPECT_EQ(immWindow, window);
  EXPECT_EQ(immContext, nullptr) << "no input context";
  // The first draw after creation has to equal the first draw after srand(424242). This also fails
  // if creation itself draws a number after seeding.
  int drawn = rand();
  srand(424242);
  EXPECT_EQ(drawn, rand()) << "seeded with GetTickCount()";
  EXPECT_NE(music.musicDevice, nullptr) << "the tune plays";
  // At 44100 samples a second this is about 4.17 seconds into the tune.
  EXPECT_EQ(music.loopPoint.u.sample, 184064u);
  // Two channels of two bytes each make 4 bytes per sample frame.
  EXPECT_EQ(music.blockAlign, 4) << "the game's tune, 44.1 kHz stereo";

  DestroyWindow(window);
  EXPECT_EQ(music.musicDevice, nullptr) << "stopped with the window";
  MSG message;
  PeekMessageA(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
  UnregisterClassA("wallo", instance);
}

namespace {
struct Invalidation {
  HWND window;
  // True when the caller passed no rectangle, which to InvalidateRect means the whole client area;
  // area is then left unset.
  bool whole;
  RECT area;
  BOOL erase;
} invalidations[4];
int invalidationCount;

// Does not forward the call, as the test's window handle is made up. The rectangle is copied
// because the caller's may be gone after the call.
BOOL WINAPI RecordInvalidateRect(HWND window, const RECT* area, BOOL erase) {
  if (invalidationCount < 4) {
    Invalidation& seen = invalidations[invalidationCount++];
    seen.window = window;
    seen.whole = area == nullptr;
    if (area) seen.area = *area;
    seen.erase = erase;
  }
  return TRUE;
}
}  // namespace

// The rules' two ways of marking what changed: an area or the whole client
// area, each erased with the window's ground before the repaint.
TEST(GameWindow, RepaintAreasAreMarkedForAnErasedRepaint) {
  HWND window = reinterpret_cast<HWND>(0x1234);
  invalidationCount = 0;
  {
    ImportHook invalidate("user32.dll", "InvalidateRect",
                          reinterpret_cast<void*>(RecordInvalidateRect));
    ASSERT_NE(invalidate.original, nullptr);
    // The numbers must arrive unchanged as left, top, right and bottom. Right and bottom lie just
    // outside a RECT, so this one covers x 250 to 618 and y 0 to 23.
    InvalidateArea(window, 250, 0, 619, 24);
    InvalidateWhole(window);
  }
  ASSERT_EQ(invalidationCount, 2);
  EXPECT_EQ(invalidations[0].window, window);
  EXPECT_FALSE(invalidations[0].whole);
  EXPECT_EQ(invalidations[0].area.left, 250);
  EXPECT_EQ(invalidations[0].area.top, 0);
  EXPECT_EQ(invalidations[0].area.right, 619);
  EXPECT_EQ(invalidations[0].area.bottom, 24);
  EXPECT_EQ(invalidations[0].erase, TRUE);
  EXPECT_EQ(invalidations[1].window, window);
  EXPECT_TRUE(invalidations[1].whole);
  EXPECT_EQ(invalidations[1].erase, TRUE);
}
