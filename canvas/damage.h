// The areas the rules mark for repainting, and the paint that brings the
// shown frame up to date: every marked pixel is erased to the white ground
// and painted again, the others stay, as Windows erases and paints the
// invalid region of a window.
#pragma once

#include "canvas/changes.h"
#include "canvas/frame.h"
#include "canvas/playfield.h"

struct Damage {
  bool any;
  uint8_t marked[CLIENT_HEIGHT][CLIENT_WIDTH];
  FrameChanges areas;  // rectangles around the marks
};

void MarkArea(Damage& damage, FrameArea area);  // clipped to the frame
void MarkWhole(Damage& damage);

// When anything is marked: paints the whole playfield into `scratch`,
// copies the marked pixels to `shown`, adds the rectangles around them to
// `changed`, clears the marks and returns true.
bool RepaintMarked(Damage& damage, Frame& shown, Frame& scratch, GameState& state,
                   const PlayfieldPictures& pictures, FrameChanges& changed);
