/*
 * Makes and frees the GDI objects the painter selects, all kept in one global record. The fonts
 * and the memory DC come from one call, the pen and the bitmaps from a second, and one release
 * call ends the life of everything except the bitmaps.
 */
#include "gfx/drawing.h"

#include "game/layout.h"
#include "res/resource.h"

DrawingResources drawing;

static HFONT MakeFont(int height, int weight, BOOL italic, const char* face) {
  return CreateFontA(height, 0, 0, 0, weight, italic, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, face);
}

static HBITMAP LoadPicture(HINSTANCE instance, int id) {
  // A repeated shared load of the same picture returns the same handle, which must not be passed
  // to DeleteObject.
  return static_cast<HBITMAP>(
      LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
}

void CreateFontsAndBlitDC(HWND window) {
  drawing.bannerFont = MakeFont(BANNER_FONT_HEIGHT, FW_BOLD, TRUE, "ＭＳ ゴシック");
  drawing.statusFont = MakeFont(STATUS_FONT_HEIGHT, FW_MEDIUM, FALSE, "ＭＳ Ｐゴシック");
  drawing.labelFont = MakeFont(LABEL_FONT_HEIGHT, FW_MEDIUM, FALSE, "ＭＳ Ｐゴシック");
  HDC windowDC = GetDC(window);
  // The memory DC does not depend on the window DC it is modelled on, so that one goes straight
  // back.
  drawing.blitDC = CreateCompatibleDC(windowDC);
  ReleaseDC(window, windowDC);
}

void CreatePenAndPictures(HINSTANCE instance) {
  drawing.linkPen = CreatePen(PS_DOT, 1, LINK_COLOUR);
  drawing.bar = LoadPicture(instance, IDB_BAR);
  drawing.node = LoadPicture(instance, IDB_NODE);
  drawing.normal = LoadPicture(instance, IDB_NORMAL);
  drawing.leak = LoadPicture(instance, IDB_LEAK);
  drawing.boo = LoadPicture(instance, IDB_BOO);
  drawing.get = LoadPicture(instance, IDB_GET);
  drawing.thanks = LoadPicture(instance, IDB_THANKS);
}

void ReleaseDrawingResources() {
  DeleteDC(drawing.blitDC);
  DeleteObject(drawing.labelFont);
  DeleteObject(drawing.statusFont);
  DeleteObject(drawing.bannerFont);
  DeleteObject(drawing.linkPen);
  // The bitmaps were loaded shared: they stay until the process ends.
}
