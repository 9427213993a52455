// The native painter against the Windows painter: each frame record is
// painted by PaintFrame under Wine (frame_dump.exe, in this run) and by
// PaintPlayfield here, and the two must agree on every pixel and on the
// high score the paint leaves behind.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "canvas/draw.h"
#include "canvas/playfield.h"
#include "tests/frames/records.h"
#include "tests/support/windows_program.h"

static std::string DumpFolder() {
  static std::string folder;
  if (!folder.empty()) return folder;
  char pattern[] = "/tmp/fendra-frames-XXXXXX";
  if (!mkdtemp(pattern)) return "";
  std::string command =
      std::string(WINE_RUN) + " " + WindowsProgram("frame_dump.exe") + " 'Z:" + pattern + "'";
  if (system(command.c_str()) != 0) return "";
  folder = pattern;
  return folder;
}

// Where the two differ, both frames go to PPM files for a look.
static void Keep(const Frame& frame, const std::string& path) {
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

static Frame windows, native;

// Reads one frame the Windows side wrote, and the number before it.
static bool ReadDump(const std::string& name, Frame& frame, uint32_t* head) {
  FILE* file = fopen((DumpFolder() + "/" + name).c_str(), "rb");
  if (!file) return false;
  size_t read = fread(head, 4, 1, file);
  read += fread(frame.pixels, sizeof frame.pixels, 1, file);
  fclose(file);
  return read == 2;
}

// The pixels where the frames differ: how many, and the first few.
static int Compare(const Frame& drawn, const Frame& expected, std::string* first) {
  int differing = 0;
  for (int y = 0; y < CLIENT_HEIGHT; ++y) {
    for (int x = 0; x < CLIENT_WIDTH; ++x) {
      if (drawn.pixels[y][x] == expected.pixels[y][x]) continue;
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

TEST(NativeFrames, EqualTheWindowsPainterPixelForPixel) {
  std::string folder = DumpFolder();
  ASSERT_FALSE(folder.empty()) << "frame_dump.exe did not run under Wine";
  static PlayfieldPictures pictures;
  ASSERT_TRUE(LoadPlayfieldPictures(pictures));
  for (int i = 0; i < FRAME_RECORD_COUNT; ++i) {
    GameState state;
    const char* title = MakeFrameRecord(i, state);
    char name[16];
    snprintf(name, sizeof name, "frame-%02d", i);
    uint32_t windowsHiScore = 0;
    ASSERT_TRUE(ReadDump(name, windows, &windowsHiScore)) << name;

    FillFrame(native, WHITE_PIXEL);
    PaintPlayfield(native, state, pictures);
    EXPECT_EQ(state.hiScore, windowsHiScore) << title;
    std::string first;
    int differing = Compare(native, windows, &first);
    EXPECT_EQ(differing, 0) << "record " << i << ", " << title << ":" << first;
    if (differing) {
      Keep(native, folder + "/" + name + "-native.ppm");
      Keep(windows, folder + "/" + name + "-windows.ppm");
    }
  }
}

TEST(NativeFrames, DottedLinesStepAsGdiStepsThemInEveryOctant) {
  ASSERT_FALSE(DumpFolder().empty()) << "frame_dump.exe did not run under Wine";
  uint32_t head;
  ASSERT_TRUE(ReadDump("lines", windows, &head));
  FillFrame(native, WHITE_PIXEL);
  for (int i = 0; i < LINE_FAN_COUNT; ++i) {
    FanLine line = LineOfFan(i);
    DottedLine(native, line.x0, line.y0, line.x1, line.y1, PixelOf(LINE_FAN_COLOUR));
  }
  std::string first;
  EXPECT_EQ(Compare(native, windows, &first), 0) << first;
}
