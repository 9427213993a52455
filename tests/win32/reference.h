// Reference renderings: what the game's frame must show, drawn by the tests
// themselves with GDI from the figures the game is specified by (places,
// colours, fonts, picture ids as literals), to compare pixel for pixel with
// what the game drew.
#pragma once

#include <windows.h>

#include <string>

#include "tests/win32/dib.h"

namespace reference {

HFONT Banner();  // 28 px, bold, italic, "ＭＳ ゴシック"
HFONT Status();  // 12 px, medium, "ＭＳ Ｐゴシック"
HFONT Label();   // 10 px, medium, "ＭＳ Ｐゴシック"

// A text with a transparent background, its top-left corner at (x, y).
void Text(const Dib& canvas, HFONT font, COLORREF colour, int x, int y, const char* text);
// A bitmap resource of `module` by its id, copied whole at (x, y) at the size
// given, white ground included.
void Picture(const Dib& canvas, HMODULE module, int id, int x, int y, int width, int height);
// The top band: both legend lines and the score line of these figures.
void TopBand(const Dib& canvas, HMODULE module, const char* scoreLine);
// The 25 dotted lines between the computer centres, the ten computers over
// their ends and the bar at (barX, barY).
void Field(const Dib& canvas, HMODULE module, int barX, int barY);
// The whole frame of a new game in its READY phase, with the pictures of the
// program at `exe`: window ground, top band with a high score of `hiScore`,
// field with the bar at its start, banner.
Dib StartingFrame(const std::string& exe, unsigned hiScore);

}  // namespace reference

// The first pixel at which the two differ inside `area`, as text; empty
// when they are the same.
std::string Difference(const Dib& drawn, const Dib& expected, RECT area);
