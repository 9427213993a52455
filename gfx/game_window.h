// The game window: its procedure and the module it draws and sounds from.
#pragma once

#include <windows.h>

// The module the game window loads its pictures and plays its sounds from;
// stored by WinMain before the window is created.
extern HINSTANCE appInstance;

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
