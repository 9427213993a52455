#include "canvas/widgets.h"

#include "canvas/course_template.h"
#include "canvas/draw.h"
#include "canvas/glyphs.h"

DialogUnits MeasureDialogUnits() {
  // As Windows measures a dialog font: the mean width of the 52 letters,
  // rounded, and the height of a line.
  int letters = TextWidth(FONT_DIALOG, DIALOG_UNIT_SAMPLE);
  return {(letters / 26 + 1) / 2, GLYPH_FONTS[FONT_DIALOG].cellHeight};
}

// a * b / c rounded to the nearest, as MulDiv does for positive numbers.
static int MulDiv(int a, int b, int c) {
  return (a * b * 2 + c) / (2 * c);
}

int UnitsToPixelsX(const DialogUnits& units, int x) {
  return MulDiv(x, units.baseX, 4);
}

int UnitsToPixelsY(const DialogUnits& units, int y) {
  return MulDiv(y, units.baseY, 8);
}

int DrawMnemonicText(Frame& frame, int x, int y, const char* text, uint32_t colour) {
  const int height = GLYPH_FONTS[FONT_DIALOG].cellHeight;
  char one[3] = {};
  uint16_t code;
  bool underline = false;
  for (int bytes; (bytes = NextCharacter(text, &code)) != 0; text += bytes) {
    if (code == '&' && !underline) {
      underline = true;
      continue;
    }
    one[0] = text[0];
    one[1] = bytes == 2 ? text[1] : 0;
    int end = DrawText(frame, FONT_DIALOG, colour, x, y, one);
    if (underline && code != '&')
      FillArea(frame, {x, y + height - 1, end, y + height}, PixelOf(colour));
    underline = false;
    x = end;
  }
  return x;
}

int MnemonicTextWidth(const char* text) {
  char one[3] = {};
  uint16_t code;
  bool marked = false;
  int width = 0;
  for (int bytes; (bytes = NextCharacter(text, &code)) != 0; text += bytes) {
    if (code == '&' && !marked) {
      marked = true;
      continue;
    }
    one[0] = text[0];
    one[1] = bytes == 2 ? text[1] : 0;
    width += TextWidth(FONT_DIALOG, one);
    marked = false;
  }
  return width;
}

// Characters that do not begin a line: they stay at the end of the last.
// So does a blank, which ends a line unseen.
static bool HangsOn(uint16_t code) {
  if (code == ' ') return true;
  const char* closers[] = {"、", "。", "）", "」", "！", "？", "ー"};
  for (const char* closer : closers) {
    uint16_t closing;
    NextCharacter(closer, &closing);
    if (code == closing) return true;
  }
  return false;
}

// Letters, digits and the other ASCII marks: a run of them is one word, as
// Windows breaks Latin text only at blanks.
static bool IsWordCharacter(uint16_t code) {
  return code > ' ' && code < 0x7F;
}

static int CharacterWidth(const char* at, int bytes) {
  char one[3] = {at[0], bytes == 2 ? at[1] : '\0', '\0'};
  return TextWidth(FONT_DIALOG, one);
}

int WrappedLineLength(const char* text, int width) {
  // Take characters while they fit (a closing mark may hang over the
  // edge); the line then ends at the last place where it may: never
  // inside a run of letters and digits, unless the run fills the line.
  int used = 0, lineWidth = 0, lastBreak = 0;
  uint16_t code, next;
  for (int bytes; (bytes = NextCharacter(text + used, &code)) != 0;) {
    int advance = CharacterWidth(text + used, bytes);
    if (lineWidth + advance > width && used > 0 && !HangsOn(code)) break;
    lineWidth += advance;
    used += bytes;
    bool more = NextCharacter(text + used, &next) != 0;
    if (!more || !IsWordCharacter(code) || !IsWordCharacter(next)) lastBreak = used;
  }
  if (text[used] && lastBreak > 0) used = lastBreak;
  return used;
}

void DrawWrappedText(Frame& frame, int x, int y, int width, const char* text, uint32_t colour) {
  const int height = GLYPH_FONTS[FONT_DIALOG].cellHeight;
  char line[512];
  while (*text) {
    int used = WrappedLineLength(text, width);
    if (used >= static_cast<int>(sizeof line)) used = sizeof line - 1;
    for (int i = 0; i < used; ++i) line[i] = text[i];
    line[used] = '\0';
    DrawText(frame, FONT_DIALOG, colour, x, y, line);
    text += used;
    y += height;
  }
}

void DrawFrameLines(Frame& frame, FrameArea area, uint32_t topLeft, uint32_t bottomRight) {
  FillArea(frame, {area.left, area.top, area.right - 1, area.top + 1}, PixelOf(topLeft));
  FillArea(frame, {area.left, area.top, area.left + 1, area.bottom - 1}, PixelOf(topLeft));
  FillArea(frame, {area.left, area.bottom - 1, area.right, area.bottom}, PixelOf(bottomRight));
  FillArea(frame, {area.right - 1, area.top, area.right, area.bottom}, PixelOf(bottomRight));
}

void DrawSunkenBox(Frame& frame, FrameArea area) {
  DrawFrameLines(frame, area, SHADOW_COLOUR, LIGHT_COLOUR);
}

void DrawGroupBox(Frame& frame, FrameArea area, const char* heading) {
  const int height = GLYPH_FONTS[FONT_DIALOG].cellHeight;
  FrameArea line = {area.left, area.top + height / 2, area.right, area.bottom};
  DrawFrameLines(frame, {line.left, line.top, line.right - 1, line.bottom - 1}, SHADOW_COLOUR,
                 SHADOW_COLOUR);
  DrawFrameLines(frame, {line.left + 1, line.top + 1, line.right, line.bottom}, LIGHT_COLOUR,
                 LIGHT_COLOUR);
  // The heading interrupts the top line.
  int textX = area.left + 8;
  int width = TextWidth(FONT_DIALOG, heading);
  FillArea(frame, {textX - 2, area.top, textX + width + 2, area.top + height},
           PixelOf(FACE_COLOUR));
  DrawText(frame, FONT_DIALOG, INK_COLOUR, textX, area.top, heading);
}

void Disc(Frame& frame, int x, int y, int diameter, uint32_t colour) {
  int twice = diameter;  // work in half pixels so odd and even sizes centre alike
  for (int row = 0; row < diameter; ++row) {
    for (int column = 0; column < diameter; ++column) {
      int dx = 2 * column + 1 - twice, dy = 2 * row + 1 - twice;
      if (dx * dx + dy * dy <= twice * twice) {
        FillArea(frame, {x + column, y + row, x + column + 1, y + row + 1}, PixelOf(colour));
      }
    }
  }
}

void DrawRadioButton(Frame& frame, FrameArea area, const char* text, bool checked) {
  const int size = 13;
  const int height = GLYPH_FONTS[FONT_DIALOG].cellHeight;
  int top = area.top + (area.bottom - area.top - size) / 2;
  Disc(frame, area.left, top, size, SHADOW_COLOUR);
  Disc(frame, area.left + 1, top + 1, size - 2, LIGHT_COLOUR);
  if (checked) Disc(frame, area.left + 4, top + 4, size - 8, INK_COLOUR);
  DrawMnemonicText(frame, area.left + size + 4, area.top + (area.bottom - area.top - height) / 2,
                   text, INK_COLOUR);
}

void DrawPushButton(Frame& frame, FrameArea area, const char* text, bool focused, bool pressed) {
  const int height = GLYPH_FONTS[FONT_DIALOG].cellHeight;
  FillArea(frame, area, PixelOf(pressed ? 0x00CCE4F7 : 0x00E1E1E1));
  uint32_t border = focused ? 0x00D77800 : 0x00ADADAD;
  DrawFrameLines(frame, area, border, border);
  if (focused) {
    // The dotted focus frame, every other pixel, inside the border.
    for (int x = area.left + 3; x < area.right - 3; x += 2) {
      FillArea(frame, {x, area.top + 3, x + 1, area.top + 4}, PixelOf(INK_COLOUR));
      FillArea(frame, {x, area.bottom - 4, x + 1, area.bottom - 3}, PixelOf(INK_COLOUR));
    }
    for (int y = area.top + 3; y < area.bottom - 3; y += 2) {
      FillArea(frame, {area.left + 3, y, area.left + 4, y + 1}, PixelOf(INK_COLOUR));
      FillArea(frame, {area.right - 4, y, area.right - 3, y + 1}, PixelOf(INK_COLOUR));
    }
  }
  int width = MnemonicTextWidth(text);
  int shift = pressed ? 1 : 0;
  DrawMnemonicText(frame, area.left + (area.right - area.left - width) / 2 + shift,
                   area.top + (area.bottom - area.top - height) / 2 + shift, text, INK_COLOUR);
}
