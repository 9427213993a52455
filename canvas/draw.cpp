#include "canvas/draw.h"

#include <stdlib.h>
#include <string.h>

void FillFrame(Frame& frame, uint32_t pixel) {
  FillArea(frame, {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT}, pixel);
}

void FillArea(Frame& frame, FrameArea area, uint32_t pixel) {
  int left = area.left < 0 ? 0 : area.left;
  int top = area.top < 0 ? 0 : area.top;
  int right = area.right > CLIENT_WIDTH ? CLIENT_WIDTH : area.right;
  int bottom = area.bottom > CLIENT_HEIGHT ? CLIENT_HEIGHT : area.bottom;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) frame.pixels[y][x] = pixel;
  }
}

void Blit(Frame& frame, const Picture& picture, int x, int y, int width, int height) {
  int left = x < 0 ? -x : 0;
  int top = y < 0 ? -y : 0;
  int right = width < picture.width ? width : picture.width;
  int bottom = height < picture.height ? height : picture.height;
  if (x + right > CLIENT_WIDTH) right = CLIENT_WIDTH - x;
  if (y + bottom > CLIENT_HEIGHT) bottom = CLIENT_HEIGHT - y;
  if (left >= right) return;
  for (int row = top; row < bottom; ++row) {
    const uint32_t* source = picture.pixels + row * picture.width;
    memcpy(frame.pixels[y + row] + x + left, source + left, (right - left) * sizeof *source);
  }
}

// The cosmetic dot: three pixels drawn, three left alone.
const int DOT_LENGTH = 3;
const int DOT_PERIOD = 6;

// Bresenham's walk as GDI steps it: the major axis one pixel at a time,
// the minor axis when the error passes zero. Lines in octants 3, 5, 6 and 8
// (counted anticlockwise from the positive x axis, y downwards) take a bias
// of one, so a line and its reverse cover the same pixels.
template <typename Plot>
static void WalkLine(int x0, int y0, int x1, int y1, Plot plot) {
  int dx = x1 - x0, dy = y1 - y0;
  int adx = abs(dx), ady = abs(dy);
  bool xMajor = adx > ady;
  int octant;
  if (dy > 0) {
    octant = dx > 0 ? (dx > dy ? 1 : 2) : (-dx > dy ? 4 : 3);
  } else {
    octant = dx < 0 ? (-dx > -dy ? 5 : 6) : (dx > -dy ? 8 : 7);
  }
  int bias = (octant == 3 || octant == 5 || octant == 6 || octant == 8) ? 1 : 0;
  int xStep = dx > 0 ? 1 : -1, yStep = dy > 0 ? 1 : -1;
  int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  int error = 2 * minor - major;
  int x = x0, y = y0;
  for (int n = 0; n < major; ++n) {
    plot(x, y, n);
    if (error + bias > 0) {
      if (xMajor) {
        y += yStep;
      } else {
        x += xStep;
      }
      error += 2 * minor - 2 * major;
    } else {
      error += 2 * minor;
    }
    if (xMajor) {
      x += xStep;
    } else {
      y += yStep;
    }
  }
}

static bool InFrame(int x, int y) {
  return x >= 0 && y >= 0 && x < CLIENT_WIDTH && y < CLIENT_HEIGHT;
}

void DottedLine(Frame& frame, int x0, int y0, int x1, int y1, uint32_t pixel) {
  int phase = 0;  // the step's place in the pattern: n % DOT_PERIOD, without a division
  if (InFrame(x0, y0) && InFrame(x1, y1)) {
    // Every pixel between two inside the frame is inside too.
    WalkLine(x0, y0, x1, y1, [&](int x, int y, int) {
      if (phase < DOT_LENGTH) frame.pixels[y][x] = pixel;
      if (++phase == DOT_PERIOD) phase = 0;
    });
    return;
  }
  WalkLine(x0, y0, x1, y1, [&](int x, int y, int) {
    if (phase < DOT_LENGTH && InFrame(x, y)) frame.pixels[y][x] = pixel;
    if (++phase == DOT_PERIOD) phase = 0;
  });
}
