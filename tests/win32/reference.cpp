/*
 * Redraws the game's frame with GDI calls of its own and finds the first pixel at which two
 * canvases disagree. TopBand and Field build their parts from Text and Picture, and StartingFrame
 * lays both on one canvas from back to front, the banner last. The helpers put back any font or
 * pen they select into the canvas, but leave its background mode and text colour changed.
 */
#include "tests/win32/reference.h"

namespace reference {

static HFONT Font(int height, int weight, BOOL italic, const char* face) {
  return CreateFontA(height, 0, 0, 0, weight, italic, FALSE, FALSE, 128, 4, 0, 0, 1, face);
}

// Made on the first call and shared by later ones, so a caller must not delete it.
HFONT Banner() {
  static HFONT font = Font(28, 700, TRUE, "ＭＳ ゴシック");
  return font;
}

HFONT Status() {
  static HFONT font = Font(12, 500, FALSE, "ＭＳ Ｐゴシック");
  return font;
}

HFONT Label() {
  static HFONT font = Font(10, 500, FALSE, "ＭＳ Ｐゴシック");
  return font;
}

void Text(const Dib& canvas, HFONT font, COLORREF colour, int x, int y, const char* text) {
  HDC dc = canvas.Dc();
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ kept = SelectObject(dc, font);
  SetTextColor(dc, colour);
  // The length counts bytes, so a full-width Shift-JIS character counts as two.
  TextOutA(dc, x, y, text, lstrlenA(text));
  SelectObject(dc, kept);
}

void Picture(const Dib& canvas, HMODULE module, int id, int x, int y, int width, int height) {
  HBITMAP picture = static_cast<HBITMAP>(
      LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
  HDC source = CreateCompatibleDC(NULL);
  HGDIOBJ kept = SelectObject(source, picture);
  BitBlt(canvas.Dc(), x, y, width, height, source, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while a DC holds it, so it is taken out first.
  SelectObject(source, kept);
  DeleteDC(source);
  DeleteObject(picture);
}

void TopBand(const Dib& canvas, HMODULE module, const char* scoreLine) {
  const COLORREF blue = 0x00EE0000;
  Picture(canvas, module, 137, 8, 6, 8, 8);   // leak
  Picture(canvas, module, 138, 8, 26, 8, 8);  // normal
  Text(canvas, Status(), blue, 20, 4, "情報漏洩パケット（打ち返せ！）");
  Text(canvas, Status(), blue, 20, 24, "通常パケット（打ち返しちゃダメ！）");
  Text(canvas, Status(), blue, 250, 4, scoreLine);
}

void Field(const Dib& canvas, HMODULE module, int barX, int barY) {
  const int columns[5] = {60, 180, 300, 420, 540};
  HPEN dotted = CreatePen(PS_DOT, 1, 0x00CCCCCC);
  // Keeps the gaps between the dots showing the ground instead of filling them.
  SetBkMode(canvas.Dc(), TRANSPARENT);
  HGDIOBJ kept = SelectObject(canvas.Dc(), dotted);
  for (int top = 0; top < 5; ++top) {
    for (int bottom = 0; bottom < 5; ++bottom) {
      // Half of a 32-pixel picture leads to its centre: the first line runs from (76, 76) to (76,
      // 416).
      MoveToEx(canvas.Dc(), columns[top] + 16, 60 + 16, NULL);
      LineTo(canvas.Dc(), columns[bottom] + 16, 400 + 16);
    }
  }
  SelectObject(canvas.Dc(), kept);
  DeleteObject(dotted);
  for (int column : columns) {
    Picture(canvas, module, 130, column, 60, 32, 32);
    Picture(canvas, module, 130, column, 400, 32, 32);
  }
  Picture(canvas, module, 131, barX, barY, 32, 9);
}

Dib StartingFrame(const std::string& exe, unsigned hiScore) {
  HMODULE module = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  Dib frame(620, 440, GetSysColor(COLOR_WINDOW));
  char scoreLine[96];
  wsprintfA(scoreLine, "HI-SCORE: %09u  SCORE: 000000000  LIFE: ●●●●●", hiScore);
  TopBand(frame, module, scoreLine);
  Field(frame, module, 300, 230);
  Text(frame, Banner(), 0x00555500, 240, 200, "ＲＥＡＤＹ");
  // The pictures are already copied into the frame's pixels, so the module can go before the
  // return.
  FreeLibrary(module);
  return frame;
}

}  // namespace reference

// Scans row by row, right and bottom edges excluded: {0, 58, 620, 440} covers rows 58 to 439.
std::string Difference(const Dib& drawn, const Dib& expected, RECT area) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (drawn.At(x, y) != expected.At(x, y)) {
        char text[96];
        wsprintfA(text, "differs at (%d, %d): drawn %06X, expected %06X", x, y,
                  static_cast<unsigned>(drawn.At(x, y)), static_cast<unsigned>(expected.At(x, y)));
        return text;
      }
    }
  }
  return std::string();
}
