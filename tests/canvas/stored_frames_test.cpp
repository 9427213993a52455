// The native painter against the frames the Windows painter drew, as
// tests/frames/reference keeps them: the frame records and the fan of
// dotted lines, checked on every machine, Wine or none, arm64 included.
#include <gtest/gtest.h>

#include <string>

#include "tests/frames/native_frames.h"
#include "tests/frames/records.h"

static Frame stored, native;

static std::string Reference(const std::string& name) {
  return std::string(REFERENCE_FRAMES) + "/" + name + ".gz";
}

TEST(StoredWindowsFrames, EqualTheNativePainterPixelForPixel) {
  for (int i = 0; i < FRAME_RECORD_COUNT; ++i) {
    std::string name = FrameFileName(i);
    uint32_t windowsHiScore = 0;
    ASSERT_TRUE(ReadFrameFile(Reference(name), stored, &windowsHiScore)) << Reference(name);
    GameState state;
    PaintRecordNatively(i, native, state);
    EXPECT_EQ(state.hiScore, windowsHiScore) << name;
    std::string first;
    EXPECT_EQ(CompareFrames(native, stored, &first), 0) << name << ":" << first;
  }
}

TEST(StoredWindowsFrames, DottedLinesStepAsGdiStepsThemInEveryOctant) {
  uint32_t head;
  ASSERT_TRUE(ReadFrameFile(Reference("lines"), stored, &head));
  PaintLineFanNatively(native);
  std::string first;
  EXPECT_EQ(CompareFrames(native, stored, &first), 0) << first;
}
