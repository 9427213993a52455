/*
 * Supplies the native half of a pixel comparison. A record or the line fan is painted into a whole
 * Frame, its expected twin is read from a file, and the two are compared pixel by pixel. A caller
 * must heed the reader's result before comparing, because a failed read can leave the frame partly
 * overwritten.
 */
#include "tests/frames/native_frames.h"

#include <stdio.h>
#include <zlib.h>

#include "canvas/draw.h"
#include "canvas/playfield.h"
#include "tests/frames/records.h"

void PaintRecordNatively(int index, Frame& frame, GameState& state) {
  static PlayfieldPictures pictures;
  // The pictures load once, at the first call, and later calls share them. If loading fails, the
  // state is still filled but the frame stays white.
  static bool loaded = LoadPlayfieldPictures(pictures);
  MakeFrameRecord(index, state);
  FillFrame(frame, WHITE_PIXEL);
  if (loaded) PaintPlayfield(frame, state, pictures);
}

void PaintLineFanNatively(Frame& frame) {
  FillFrame(frame, WHITE_PIXEL);
  for (int i = 0; i < LINE_FAN_COUNT; ++i) {
    FanLine line = LineOfFan(i);
    DottedLine(frame, line.x0, line.y0, line.x1, line.y1, PixelOf(LINE_FAN_COLOUR));
  }
}

// gzread reads a file that is not gzip'd as it is.
bool ReadFrameFile(const std::string& path, Frame& frame, uint32_t* head) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return false;
  bool whole = gzread(file, head, 4) == 4 &&
               gzread(file, frame.pixels, sizeof frame.pixels) == sizeof frame.pixels;
  char more;
  // One further read must return 0, so a file longer than one frame is refused just as a short one
  // is.
  whole = whole && gzread(file, &more, 1) == 0;
  gzclose(file);
  return whole;
}

int CompareFrames(const Frame& drawn, const Frame& expected, std::string* first) {
  int differing = 0;
  for (int y = 0; y < CLIENT_HEIGHT; ++y) {
    for (int x = 0; x < CLIENT_WIDTH; ++x) {
      if (drawn.pixels[y][x] == expected.pixels[y][x]) continue;
      // Counting goes on past five, but only the first five are described, appended to what
      // `first` already holds.
      if (differing++ < 5) {
        char at[80];
        snprintf(at, sizeof at, " (%d, %d) %06X not %06X", x, y, drawn.pixels[y][x],
                 expected.pixels[y][x]);
        *first += at;
      }
    }
  }
  return differing;
}

void KeepFrame(const Frame& frame, const std::string& path) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return;
  fprintf(file, "P6\n%d %d\n255\n", CLIENT_WIDTH, CLIENT_HEIGHT);
  for (int y = 0; y < CLIENT_HEIGHT; ++y) {
    for (int x = 0; x < CLIENT_WIDTH; ++x) {
      uint32_t p = frame.pixels[y][x];
      unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                              static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)};
      fwrite(rgb, 1, 3, file);
    }
  }
  fclose(file);
}

std::string FrameFileName(int index) {
  char name[16];
  snprintf(name, sizeof name, "frame-%02d", index);
  return name;
}
