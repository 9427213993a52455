/*
 * Holds, lays out and paints a message box with a title, lines of text and an OK button. No
 * position is stored: Layout measures the title and text afresh for each mouse event on an open
 * box and each paint of one, so both agree on where OK is. The key and mouse functions return true
 * only for the event that closes the box, and ignore events while it is closed.
 */
#include "canvas/info_box.h"

#include <stdio.h>
#include <string.h>

#include "canvas/course_template.h"
#include "canvas/draw.h"
#include "canvas/glyphs.h"
#include "canvas/widgets.h"

const int BOX_MARGIN = 12;
const int ICON_SIZE = 32;
const int TITLE_HEIGHT = 22;
const int OK_WIDTH = 75, OK_HEIGHT = 23;
const uint32_t TITLE_COLOUR = 0x00D77800;  // blue
const uint32_t ICON_COLOUR = 0x00C06000;

void OpenInfoBox(InfoBox& box, const char* title, const char* text) {
  box.open = true;
  // Only the pointer is kept, so the title must outlive the box; the text is copied, cut to 159
  // bytes and the zero.
  box.title = title;
  snprintf(box.text, sizeof box.text, "%s", text);
  box.pressed = false;
}

// Calls `line` with each line of the text and its index.
template <typename Line>
static int ForEachLine(const char* text, Line line) {
  // As large as InfoBox::text, so any line of it fits. Each line overwrites the one before, so
  // `line` must not keep the pointer.
  char one[BOX_TEXT_SIZE];
  int count = 0;
  while (*text) {
    const char* end = strstr(text, "\r\n");
    size_t length = end ? static_cast<size_t>(end - text) : strlen(text);
    memcpy(one, text, length);
    one[length] = '\0';
    line(one, count++);
    // A closing "\r\n" adds no empty line: "A\r\nB\r\n" counts 2, an empty text 0.
    text += length + (end ? 2 : 0);
  }
  return count;
}

struct BoxLayout {
  FrameArea box, body, ok;
  int textX, textY;
};

static BoxLayout Layout(const InfoBox& box) {
  const int height = GLYPH_FONTS[FONT_DIALOG].cellHeight;
  // The title does not stand beside the icon, so the icon's width comes off: a 100-pixel title
  // gives 100 + 24 - 32 = 92, which makes the box 172 wide.
  int widest = TextWidth(FONT_DIALOG, box.title) + 2 * BOX_MARGIN - ICON_SIZE;
  int lines = ForEachLine(box.text, [&](const char* line, int) {
    int width = TextWidth(FONT_DIALOG, line);
    if (width > widest) widest = width;
  });
  int textHeight = lines * height;
  // Three margins: above, between and below. A text no taller than the icon gives 32 + 36 + 23 =
  // 91.
  int bodyHeight = (textHeight > ICON_SIZE ? textHeight : ICON_SIZE) + 3 * BOX_MARGIN + OK_HEIGHT;
  int width = BOX_MARGIN + ICON_SIZE + BOX_MARGIN + widest + 2 * BOX_MARGIN;
  if (width < OK_WIDTH + 4 * BOX_MARGIN) width = OK_WIDTH + 4 * BOX_MARGIN;
  int left = (CLIENT_WIDTH - width) / 2;
  int top = (CLIENT_HEIGHT - TITLE_HEIGHT - bodyHeight) / 2;
  BoxLayout layout;
  layout.box = {left, top, left + width, top + TITLE_HEIGHT + bodyHeight};
  // Inset by a pixel left, right and below, which leaves the title colour showing as a border.
  layout.body = {left + 1, top + TITLE_HEIGHT, left + width - 1, layout.box.bottom - 1};
  layout.textX = left + 2 * BOX_MARGIN + ICON_SIZE;
  layout.textY =
      layout.body.top + BOX_MARGIN + (textHeight < ICON_SIZE ? (ICON_SIZE - textHeight) / 2 : 0);
  int okLeft = left + (width - OK_WIDTH) / 2;
  int okTop = layout.box.bottom - BOX_MARGIN - OK_HEIGHT;
  layout.ok = {okLeft, okTop, okLeft + OK_WIDTH, okTop + OK_HEIGHT};
  return layout;
}

bool BoxKey(InfoBox& box, UiKey key) {
  if (!box.open) return false;
  if (key == UI_ENTER || key == UI_SPACE || key == UI_ESCAPE) box.open = false;
  return !box.open;
}

bool BoxMouse(InfoBox& box, int x, int y, bool down) {
  if (!box.open) return false;
  bool onOk = Inside(Layout(box).ok, x, y);
  if (down) {
    box.pressed = onOk;
    return false;
  }
  if (box.pressed && onOk) box.open = false;
  box.pressed = false;
  return !box.open;
}

// The information icon: a blue disc with a white "i".
static void DrawInformationIcon(Frame& frame, int x, int y) {
  Disc(frame, x, y, ICON_SIZE, ICON_COLOUR);
  FillArea(frame, {x + 14, y + 7, x + 18, y + 11}, WHITE_PIXEL);
  FillArea(frame, {x + 14, y + 13, x + 18, y + 26}, WHITE_PIXEL);
}

void PaintInfoBox(Frame& frame, const InfoBox& box) {
  if (!box.open) return;
  BoxLayout layout = Layout(box);
  FillArea(frame, layout.box, PixelOf(TITLE_COLOUR));
  FillArea(frame, layout.body, PixelOf(FACE_COLOUR));
  const int height = GLYPH_FONTS[FONT_DIALOG].cellHeight;
  DrawText(frame, FONT_DIALOG, 0x00FFFFFF, layout.box.left + 8,
           layout.box.top + (TITLE_HEIGHT - height) / 2, box.title);
  // The 1 taken off undoes the body's inset, keeping the icon BOX_MARGIN from the box's edge.
  DrawInformationIcon(frame, layout.body.left + BOX_MARGIN - 1, layout.body.top + BOX_MARGIN);
  ForEachLine(box.text, [&](const char* line, int index) {
    DrawText(frame, FONT_DIALOG, INK_COLOUR, layout.textX, layout.textY + index * height, line);
  });
  DrawPushButton(frame, layout.ok, OK_BUTTON_TEXT, true, box.pressed);
}
