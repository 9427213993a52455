/*
 * Gathers the changed rectangles of a frame in a fixed list. AddChange clips each one, then drops,
 * appends or merges it; once ChangeWhole has run, further areas are ignored until ClearChanges
 * empties the record.
 */
#include "canvas/changes.h"

static FrameArea Clipped(FrameArea area) {
  if (area.left < 0) area.left = 0;
  if (area.top < 0) area.top = 0;
  if (area.right > CLIENT_WIDTH) area.right = CLIENT_WIDTH;
  if (area.bottom > CLIENT_HEIGHT) area.bottom = CLIENT_HEIGHT;
  return area;
}

static FrameArea Union(FrameArea a, FrameArea b) {
  return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
          a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

static long Size(FrameArea area) {
  return static_cast<long>(area.right - area.left) * (area.bottom - area.top);
}

void AddChange(FrameChanges& changes, FrameArea area) {
  area = Clipped(area);
  // An area wholly outside the frame ends up inverted by the clipping (left -20, right -5 becomes
  // 0, -5) and is dropped here.
  if (changes.whole || area.left >= area.right || area.top >= area.bottom) return;
  int best = -1;
  long bestGrowth = 0;
  for (int i = 0; i < changes.count; ++i) {
    // Ten by ten areas side by side have a union of 200, so growth is 100; an area already inside
    // gives 0.
    long growth = Size(Union(changes.areas[i], area)) - Size(changes.areas[i]);
    if (growth == 0) return;  // already covered
    if (best < 0 || growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  if (changes.count < CHANGE_AREAS) {
    changes.areas[changes.count++] = area;
  } else {
    changes.areas[best] = Union(changes.areas[best], area);
  }
}

void ChangeWhole(FrameChanges& changes) {
  changes.whole = true;
  changes.count = 0;
}

void ClearChanges(FrameChanges& changes) {
  changes.whole = false;
  changes.count = 0;
}

bool AnyChange(const FrameChanges& changes) {
  return changes.whole || changes.count > 0;
}
