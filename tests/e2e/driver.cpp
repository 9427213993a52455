/*
 * Runs a copy of the game and works it from outside, by window messages, synthetic keys and
 * pictures of the screen. Start fills in the process information that the window searches, the
 * wait for the exit and the destructor depend on. Button clicks are posted and return at once, so
 * a caller follows them with a polling wait for their effect. The state of play is read from
 * pixels alone: a shot of the client area is taken, ink colours are counted in fixed rectangles,
 * and the phase follows from the counts. Shots come from the screen itself, so a window lying over
 * the game would be in them too.
 */
#include "tests/e2e/driver.h"

#include <stdlib.h>
#include <string.h>

#include "tests/win32/test_files.h"

// The static controls a message box puts its icon and text in.
const int MSGBOX_ICON_ID = 0x0440;
const int MSGBOX_TEXT_ID = 0xFFFF;

// A folder passed in stays the caller's and is not removed at the end; only one made here is. The
// result of the copy is not checked here, so a missing program shows up as Start returning false.
GameProcess::GameProcess(const std::string& folder, const std::string& exeName)
    : folder_(folder.empty() ? MakeScratchFolder("game") : folder),
      exeName_(exeName),
      ownsFolder_(folder.empty()) {
  CopyFileA((ProgramFolder() + "wallo.exe").c_str(), Exe().c_str(), FALSE);
}

// The process handle stays null until a Start succeeds, and then there is nothing to close. A game
// still running is ended and waited for before the folder is removed, because Windows does not
// delete the file of a running program.
GameProcess::~GameProcess() {
  if (info_.hProcess) {
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 99);
      WaitForSingleObject(info_.hProcess, WAIT_MS);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
  if (ownsFolder_) RemoveFolderTree(folder_);
}

void GameProcess::CopyTune() const {
  CopyFileA((ProgramFolder() + "wallo.ogg").c_str(), (folder_ + "\\wallo.ogg").c_str(), FALSE);
}

// Call it once for each object: the destructor closes only the handles of the latest start.
bool GameProcess::Start(const char* workingFolder) {
  std::string exe = Exe();
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  return CreateProcessA(exe.c_str(), NULL, NULL, NULL, FALSE, 0, NULL, workingFolder, &startup,
                        &info_);
}

// A timeout and a failed query both give STILL_ACTIVE, so a test that expects 0 fails in either
// case.
DWORD GameProcess::WaitForExit(DWORD ms) {
  if (WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

namespace {
// Carries the question into the EnumWindows callback and the answer back out; a null class name or
// caption matches anything.
struct WindowSearch {
  DWORD processId;
  const char* className;
  const char* caption;
  HWND found;
};

// TRUE goes on to the next window and FALSE ends the enumeration, so the first visible match wins.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  char name[256];
  if (search->className) {
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, search->className) != 0) return TRUE;
  }
  if (search->caption && WindowText(window) != search->caption) return TRUE;
  search->found = window;
  return FALSE;
}
}  // namespace

// Looks at least once, even with a bound of 0. The unsigned subtraction stays right when the tick
// count wraps: from 0xFFFFFFF0 to 0x10 it gives 32 ms.
HWND GameProcess::WaitForWindow(const char* className, const char* caption, DWORD ms) const {
  DWORD start = GetTickCount();
  do {
    WindowSearch search = {info_.dwProcessId, className, caption, NULL};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(50);
  } while (GetTickCount() - start < ms);
  return NULL;
}

HWND GameProcess::WaitForCourseDialog() const {
  return WaitForWindow("#32770", "Fendra - モード選択");
}

// Found by class alone, since the caption changes with the course.
HWND GameProcess::WaitForGameWindow() const {
  return WaitForWindow("wallo", nullptr);
}

HWND GameProcess::StartGame(int courseRadio, const char* workingFolder) {
  if (!Start(workingFolder)) return NULL;
  HWND dialog = WaitForCourseDialog();
  if (!dialog) return NULL;
  if (courseRadio) {
    ClickButton(dialog, courseRadio);
    HWND radio = GetDlgItem(dialog, courseRadio);
    // Gives the posted click time to take effect before Start is clicked. The result is not used,
    // so a radio that never becomes checked does not stop the start.
    WaitUntil([&] { return SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED; });
  }
  ClickButton(dialog, IDOK);
  return WaitForGameWindow();
}

std::string IniValue(const std::string& ini, const char* section, const char* key) {
  char text[64];
  GetPrivateProfileStringA(section, key, "<none>", text, sizeof text, ini.c_str());
  return text;
}

bool WaitForForeground(HWND window, DWORD ms) {
  DWORD start = GetTickCount();
  while (GetForegroundWindow() != window) {
    if (GetTickCount() - start >= ms) return false;
    Sleep(50);
  }
  return true;
}

// Press and release are sent apart, with the wait between them, so that a program polling the key
// state finds the key down. The caller must bring its window to the foreground first.
void HoldKey(WORD virtualKey, DWORD ms) {
  INPUT input[2] = {};
  input[0].type = INPUT_KEYBOARD;
  input[0].ki.wVk = virtualKey;
  input[1] = input[0];
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &input[0], sizeof(INPUT));
  Sleep(ms);
  SendInput(1, &input[1], sizeof(INPUT));
}

void ClickButton(HWND dialog, int id) {
  // Posted: a click that opens a modal box must not block the driver.
  PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// The buffer starts zeroed, so a failed call gives an empty string; a text longer than 1023 bytes
// is cut.
std::string WindowText(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// GetFocus would answer only for the calling thread's own message queue, so the other thread is
// asked about by its id.
HWND FocusOf(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info);
  return info.hwndFocus;
}

static Dib ScreenArea(int x, int y, int width, int height);

// Which system icon the icon control shows on screen: its picture compared
// with each system icon drawn on the box's own ground. The box may still be
// painting when it is found, so this looks again for a while.
static std::string IconOnScreen(HWND icon) {
  if (!icon || !IsWindowVisible(icon)) return "none";
  const struct {
    const char* name;
    LPCSTR id;
  } icons[] = {{"information", IDI_INFORMATION},
               {"warning", IDI_WARNING},
               {"error", IDI_ERROR},
               {"question", IDI_QUESTION}};
  for (DWORD start = GetTickCount(); GetTickCount() - start < WAIT_MS; Sleep(50)) {
    RECT area;
    GetWindowRect(icon, &area);
    Dib shot = ScreenArea(area.left, area.top, area.right - area.left, area.bottom - area.top);
    for (const auto& candidate : icons) {
      // The shot's top left pixel serves as the ground colour, which relies on the icon leaving
      // that corner free.
      Dib expected(shot.width, shot.height, shot.At(0, 0));
      DrawIconEx(expected.Dc(), 0, 0, LoadIconA(NULL, candidate.id), shot.width, shot.height, 0,
                 NULL, DI_NORMAL);
      RECT all = {0, 0, shot.width, shot.height};
      // RGB(1, 2, 3) is the colour ScreenArea starts each shot with; a pixel still holding it was
      // not copied from the screen, so such a shot is not compared.
      if (CountColour(shot, all, RGB(1, 2, 3)) == 0 && BlockEquals(shot, 0, 0, expected)) {
        return candidate.name;
      }
    }
  }
  return "other";
}

// hasIcon tells whether the control holds an icon, while icon names the one really seen on screen.
// Without the first, IconOnScreen gets NULL and answers "none" at once.
MessageBoxView ReadMessageBox(HWND box) {
  MessageBoxView view;
  view.text = WindowText(GetDlgItem(box, MSGBOX_TEXT_ID));
  HWND icon = GetDlgItem(box, MSGBOX_ICON_ID);
  view.hasIcon = icon && IsWindowVisible(icon) && SendMessageA(icon, STM_GETICON, 0, 0) != 0;
  view.okOnly = GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDYES);
  view.icon = IconOnScreen(view.hasIcon ? icon : NULL);
  return view;
}

void SaveBmp(const Dib& picture, const std::string& path) {
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = picture.width;
  // A negative height stores the rows from the top down, in the order the loop below writes them.
  // At 4 bytes a pixel the rows need no padding.
  info.biHeight = -picture.height;
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  std::string pixels;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      COLORREF c = picture.At(x, y);
      char bgra[4] = {char(GetBValue(c)), char(GetGValue(c)), char(GetRValue(c)), 0};
      pixels.append(bgra, 4);
    }
  }
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  // For a client shot of 620 x 440 this is 54 bytes of headers and 1,091,200 of pixels, 1,091,254
  // in all.
  file.bfSize = file.bfOffBits + pixels.size();
  std::string bytes(reinterpret_cast<char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<char*>(&info), sizeof info);
  WriteFileBytes(path, bytes + pixels);
}

static Dib ScreenArea(int x, int y, int width, int height) {
  Dib shot(width, height, RGB(1, 2, 3));
  HDC screen = GetDC(NULL);
  BitBlt(shot.Dc(), 0, 0, width, height, screen, x, y, SRCCOPY);
  ReleaseDC(NULL, screen);
  return shot;
}

Dib ClientShot(HWND window) {
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  return ScreenArea(origin.x, origin.y, CLIENT_WIDTH_PX, CLIENT_HEIGHT_PX);
}

Dib WindowShot(HWND window) {
  RECT area;
  GetWindowRect(window, &area);
  return ScreenArea(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

// Loaded as a data file, the program is mapped for its resources without being run. A missing
// bitmap gives a 1 x 1 picture, and the copy is made before the bitmap and the module are let go.
Dib ExePicture(const GameProcess& game, int id) {
  HMODULE exe = LoadLibraryExA(game.Exe().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  HBITMAP picture = static_cast<HBITMAP>(
      LoadImageA(exe, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
  Dib copy = picture ? Dib::Of(picture) : Dib(1, 1, RGB(1, 2, 3));
  if (picture) DeleteObject(picture);
  FreeLibrary(exe);
  return copy;
}

// The banners: READY from x 240, GO from x 280, both teal; GAMEOVER blue.
const COLORREF READY_GO_INK = RGB(0, 85, 85);
const COLORREF GAMEOVER_INK = RGB(0, 0, 255);

// The order matters. READY reaches into the area where GO is drawn, so teal in the whole banner
// means GO only after the strip from x 240 to 278, which GO never touches, has been found without
// it.
ShownPhase PhaseOnScreen(const Dib& shot) {
  RECT readyOnly = {240, 200, 278, 245};  // left of where GO begins
  RECT banner = {200, 200, 560, 245};
  if (CountColour(shot, banner, GAMEOVER_INK) > 300) return ShownPhase::GAMEOVER;
  if (CountColour(shot, readyOnly, READY_GO_INK) > 20) return ShownPhase::READY;
  if (CountColour(shot, banner, READY_GO_INK) > 20) return ShownPhase::GO;
  return ShownPhase::NONE;
}

// The first shot of the client area that `shows` accepts; a 1 x 1 picture
// when none does within the bound or the window goes.
template <typename Shows>
static Dib ShotWhen(HWND window, Shows shows, DWORD ms) {
  DWORD start = GetTickCount();
  do {
    if (!IsWindow(window)) break;
    Dib shot = ClientShot(window);
    if (shows(shot)) return shot;
    Sleep(50);
  } while (GetTickCount() - start < ms);
  return Dib(1, 1, RGB(1, 2, 3));
}

Dib ShotInPhase(HWND window, ShownPhase phase, DWORD ms) {
  return ShotWhen(
      window, [&](const Dib& shot) { return PhaseOnScreen(shot) == phase; }, ms);
}

bool WaitForPhase(HWND window, ShownPhase phase, DWORD ms) {
  // A real shot is 620 pixels wide and the failure picture 1, so the width tells them apart.
  return ShotInPhase(window, phase, ms).width > 1;
}

bool WaitForPlay(HWND window, DWORD ms) {
  const COLORREF STATUS_INK = RGB(0, 0, 238);
  const RECT scoreLine = {250, 4, 620, 18};
  auto playing = [&](const Dib& shot) {
    // A missing banner alone is not enough, since a window not yet painted shows none either; the
    // ink of the score line proves that the game has drawn.
    return PhaseOnScreen(shot) == ShownPhase::NONE && CountColour(shot, scoreLine, STATUS_INK) > 40;
  };
  return ShotWhen(window, playing, ms).width > 1;
}
