// Which parts of a frame changed since it was last shown, so that a front
// end sends only those to the screen: a few rectangles that together cover
// every changed pixel (they may overlap and cover a little more), or the
// whole frame.
#pragma once

#include "canvas/frame.h"

// Enough for a busy step's packets; past it, areas merge.
const int CHANGE_AREAS = 24;

struct FrameChanges {
  bool whole;
  int count;
  FrameArea areas[CHANGE_AREAS];
};

// Adds `area`, clipped to the frame. When the list is full it grows the
// area whose growth covers the fewest extra pixels.
void AddChange(FrameChanges& changes, FrameArea area);
void ChangeWhole(FrameChanges& changes);
void ClearChanges(FrameChanges& changes);
bool AnyChange(const FrameChanges& changes);
