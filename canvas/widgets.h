// The pieces the course screen and the boxes are drawn with, in the look of
// the Windows program's dialog: its face colour, the dialog font, sunken and
// etched frames, radio buttons and push buttons.
#pragma once

#include "canvas/frame.h"

const uint32_t FACE_COLOUR = 0x00F0F0F0;    // colour references, 0x00BBGGRR
const uint32_t SHADOW_COLOUR = 0x00A0A0A0;  // the dark side of a frame
const uint32_t LIGHT_COLOUR = 0x00FFFFFF;   // the light side
const uint32_t INK_COLOUR = 0x00000000;     // texts

// The dialog's base units, from its font: dialog units become pixels as
// x * baseX / 4 and y * baseY / 8, rounded.
struct DialogUnits {
  int baseX, baseY;
};
DialogUnits MeasureDialogUnits();
int UnitsToPixelsX(const DialogUnits& units, int x);
int UnitsToPixelsY(const DialogUnits& units, int y);

// A text in the dialog font whose "&" underlines the next character ("&&"
// is one "&"); returns the pen's x after it.
int DrawMnemonicText(Frame& frame, int x, int y, const char* text, uint32_t colour);
int MnemonicTextWidth(const char* text);

// How many bytes of `text` its first line takes, wrapped at `width` pixels
// in the dialog font: a line ends at a blank (which it keeps, unseen) or
// between two Japanese characters, never inside a run of ASCII letters,
// digits and marks unless the run alone is wider than the line; a closing
// mark or a blank may hang over the edge.
int WrappedLineLength(const char* text, int width);
// A text wrapped at `width` pixels, one line per cell height from y.
void DrawWrappedText(Frame& frame, int x, int y, int width, const char* text, uint32_t colour);

// A disc of `diameter` pixels, filled, with its top left at (x, y).
void Disc(Frame& frame, int x, int y, int diameter, uint32_t colour);
void DrawFrameLines(Frame& frame, FrameArea area, uint32_t topLeft, uint32_t bottomRight);
void DrawSunkenBox(Frame& frame, FrameArea area);
void DrawGroupBox(Frame& frame, FrameArea area, const char* heading);
void DrawRadioButton(Frame& frame, FrameArea area, const char* text, bool checked);
void DrawPushButton(Frame& frame, FrameArea area, const char* text, bool focused, bool pressed);

inline bool Inside(FrameArea area, int x, int y) {
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}
