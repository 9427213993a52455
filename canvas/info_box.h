// A message box drawn over the frame, as MessageBoxA shows one with the
// information icon and one OK button: the high-score box of the course
// screen and the score box at the end of a game. Enter, Space, Escape or a
// click on OK closes it.
#pragma once

#include "canvas/frame.h"
#include "canvas/ui.h"

const int BOX_TEXT_SIZE = 160;

struct InfoBox {
  bool open;
  const char* title;
  char text[BOX_TEXT_SIZE];  // lines end with "\r\n"
  bool pressed;              // the mouse holds OK down
};

void OpenInfoBox(InfoBox& box, const char* title, const char* text);
// Each returns true when the box has just closed.
bool BoxKey(InfoBox& box, UiKey key);
bool BoxMouse(InfoBox& box, int x, int y, bool down);
// Draws the box over whatever the frame shows.
void PaintInfoBox(Frame& frame, const InfoBox& box);
