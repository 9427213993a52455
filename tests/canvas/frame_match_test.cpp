// The native painter against the Windows painter: each frame record is
// painted by PaintFrame under Wine (frame_dump.exe, in this run) and by
// PaintPlayfield here, and the two must agree on every pixel and on the
// high score the paint leaves behind; and what Windows painted in this run
// must be what tests/frames/reference keeps of it. And the glyph atlas: the
// maker, run again here, must draw every text of every language as GDI
// does and give the atlas the repository keeps.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/frames/native_frames.h"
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

static Frame windows, native, stored;

TEST(NativeFrames, EqualTheWindowsPainterPixelForPixel) {
  std::string folder = DumpFolder();
  ASSERT_FALSE(folder.empty()) << "frame_dump.exe did not run under Wine";
  for (int i = 0; i < FRAME_RECORD_COUNT; ++i) {
    std::string name = FrameFileName(i);
    uint32_t windowsHiScore = 0;
    ASSERT_TRUE(ReadFrameFile(folder + "/" + name, windows, &windowsHiScore)) << name;
    GameState state;
    PaintRecordNatively(i, native, state);
    EXPECT_EQ(state.hiScore, windowsHiScore) << name;
    std::string first;
    int differing = CompareFrames(native, windows, &first);
    EXPECT_EQ(differing, 0) << name << ":" << first;
    if (differing) {
      KeepFrame(native, folder + "/" + name + "-native.ppm");
      KeepFrame(windows, folder + "/" + name + "-windows.ppm");
    }
  }
}

TEST(NativeFrames, DottedLinesStepAsGdiStepsThemInEveryOctant) {
  ASSERT_FALSE(DumpFolder().empty()) << "frame_dump.exe did not run under Wine";
  uint32_t head;
  ASSERT_TRUE(ReadFrameFile(DumpFolder() + "/lines", windows, &head));
  PaintLineFanNatively(native);
  std::string first;
  EXPECT_EQ(CompareFrames(native, windows, &first), 0) << first;
}

// The kept frames are what Windows paints today: remade here, byte for
// byte. Where they differ, tools/frames/make-reference.sh makes them anew.
TEST(WindowsFrames, AreTheOnesKeptInTheRepository) {
  std::string folder = DumpFolder();
  ASSERT_FALSE(folder.empty()) << "frame_dump.exe did not run under Wine";
  for (int i = 0; i <= FRAME_RECORD_COUNT; ++i) {
    std::string name = i < FRAME_RECORD_COUNT ? FrameFileName(i) : "lines";
    uint32_t head = 0, storedHead = 0;
    ASSERT_TRUE(ReadFrameFile(folder + "/" + name, windows, &head)) << name;
    ASSERT_TRUE(
        ReadFrameFile(std::string(REFERENCE_FRAMES) + "/" + name + ".gz", stored, &storedHead))
        << name << ".gz";
    EXPECT_EQ(head, storedHead) << name;
    std::string first;
    EXPECT_EQ(CompareFrames(windows, stored, &first), 0) << name << ":" << first;
  }
}

// The atlas maker draws each text of the catalog (both languages) with GDI,
// reads the glyphs back, and checks every text put together from them
// against GDI's own drawing in each colour and over two grounds; it fails
// on any difference. What it writes must be the atlas the build uses.
TEST(GlyphAtlas, IsWhatGdiDrawsForEveryTextOfEveryLanguage) {
  char made[] = "/tmp/fendra-atlas-XXXXXX";
  int file = mkstemp(made);
  ASSERT_GE(file, 0);
  close(file);
  std::string command =
      std::string(WINE_RUN) + " " + WindowsProgram("atlas_maker.exe") + " >" + made;
  EXPECT_EQ(system(command.c_str()), 0) << "the maker's check against GDI failed";
  std::ifstream ours(made, std::ios::binary), kept(GLYPH_ATLAS, std::ios::binary);
  std::stringstream oursText, keptText;
  oursText << ours.rdbuf();
  keptText << kept.rdbuf();
  EXPECT_GT(keptText.str().size(), 0u);
  EXPECT_TRUE(oursText.str() == keptText.str()) << "tools/atlas/make-atlas.sh makes it anew";
  unlink(made);
}
