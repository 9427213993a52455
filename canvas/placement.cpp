#include "canvas/placement.h"

FramePlacement PlaceFrame(int windowWidth, int windowHeight) {
  int across = windowWidth / CLIENT_WIDTH, down = windowHeight / CLIENT_HEIGHT;
  int scale = across < down ? across : down;
  if (scale < 1) scale = 1;
  return {scale, (windowWidth - CLIENT_WIDTH * scale) / 2,
          (windowHeight - CLIENT_HEIGHT * scale) / 2};
}

// Division rounding down, for points left of or above the frame.
static int FloorDivide(int value, int by) {
  return value >= 0 ? value / by : -((-value + by - 1) / by);
}

void WindowToFrame(FramePlacement place, int* x, int* y) {
  *x = FloorDivide(*x - place.left, place.scale);
  *y = FloorDivide(*y - place.top, place.scale);
}

static int Clamp(int value, int low, int high) {
  return value < low ? low : value > high ? high : value;
}

FrameArea ScaleArea(const Frame& frame, FrameArea area, FramePlacement place, WindowPixels window,
                    uint32_t setBits) {
  int s = place.scale;
  // The area in the window, clipped to the frame and to the window.
  area.left = Clamp(area.left, 0, CLIENT_WIDTH);
  area.right = Clamp(area.right, area.left, CLIENT_WIDTH);
  area.top = Clamp(area.top, 0, CLIENT_HEIGHT);
  area.bottom = Clamp(area.bottom, area.top, CLIENT_HEIGHT);
  FrameArea out = {Clamp(place.left + area.left * s, 0, window.width),
                   Clamp(place.top + area.top * s, 0, window.height), 0, 0};
  out.right = Clamp(place.left + area.right * s, out.left, window.width);
  out.bottom = Clamp(place.top + area.bottom * s, out.top, window.height);
  for (int y = out.top; y < out.bottom; ++y) {
    const uint32_t* source = frame.pixels[(y - place.top) / s];
    uint32_t* row = window.pixels + static_cast<long>(y) * window.pitch;
    if (s == 1) {
      for (int x = out.left; x < out.right; ++x) row[x] = source[x - place.left] | setBits;
      continue;
    }
    // Each pixel of a row once, repeated; the rows of a square after the
    // first are copies of the first.
    if ((y - place.top) % s != 0 && y != out.top) {
      const uint32_t* above = row - window.pitch;
      for (int x = out.left; x < out.right; ++x) row[x] = above[x];
      continue;
    }
    for (int x = out.left; x < out.right; ++x) row[x] = source[(x - place.left) / s] | setBits;
  }
  return out;
}
