// The drawing operations the frames are made of, as Windows GDI does them
// on a 32-bit DIB: opaque picture copies and cosmetic dotted lines, each
// clipped to the frame.
#pragma once

#include "canvas/frame.h"
#include "canvas/picture.h"

void FillArea(Frame& frame, FrameArea area, uint32_t pixel);

// width x height of the picture from its top left (no more than it has),
// ground included, with its top left at (x, y).
void Blit(Frame& frame, const Picture& picture, int x, int y, int width, int height);

// A line from (x0, y0) towards (x1, y1), the end point left out, drawn
// with a one-pixel cosmetic dotted pen (PS_DOT) on a transparent
// background: the dot pattern starts afresh with every line.
void DottedLine(Frame& frame, int x0, int y0, int x1, int y1, uint32_t pixel);
