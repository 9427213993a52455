#include "canvas/damage.h"

#include <string.h>

#include "canvas/draw.h"

void MarkArea(Damage& damage, FrameArea area) {
  int left = area.left < 0 ? 0 : area.left;
  int top = area.top < 0 ? 0 : area.top;
  int right = area.right > CLIENT_WIDTH ? CLIENT_WIDTH : area.right;
  int bottom = area.bottom > CLIENT_HEIGHT ? CLIENT_HEIGHT : area.bottom;
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) memset(&damage.marked[y][left], 1, right - left);
  damage.any = true;
  AddChange(damage.areas, {left, top, right, bottom});
}

void MarkWhole(Damage& damage) {
  MarkArea(damage, {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT});
}

bool RepaintMarked(Damage& damage, Frame& shown, Frame& scratch, GameState& state,
                   const PlayfieldPictures& pictures, FrameChanges& changed) {
  if (!damage.any) return false;
  // Nothing drawn reads a pixel outside the region, so painting everything
  // and keeping the region's pixels is the same as painting clipped to it.
  PaintPlayfield(scratch, state, pictures);
  // Every mark lies in one of the areas; only their pixels are looked at.
  for (int i = 0; i < damage.areas.count; ++i) {
    FrameArea area = damage.areas.areas[i];
    AddChange(changed, area);
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (!damage.marked[y][x]) continue;
        shown.pixels[y][x] = scratch.pixels[y][x];
        damage.marked[y][x] = 0;
      }
    }
  }
  ClearChanges(damage.areas);
  damage.any = false;
  return true;
}
