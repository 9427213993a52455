// A stray winmm.dll, as one may lie in a Downloads folder beside the game.
// It exports nothing; when a process loads it, it leaves the empty file
// "planted-winmm-loaded" beside itself.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  while (length && path[length - 1] != '\\') --length;
  lstrcpyA(path + length, "planted-winmm-loaded");
  HANDLE mark = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
  return TRUE;
}
