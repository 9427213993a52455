// Headings and their cosines and sines, correctly rounded on every build:
// the values where the builds' C libraries part (musl's atan2 and cos a bit
// off in some directions, mingw-w64's cos of a right angle cut short).
#include "game/heading.h"

#include <gtest/gtest.h>
#include <math.h>

TEST(Headings, AreCorrectlyRoundedWhereTheLibrariesPart) {
  const struct {
    double dy, dx;
    double heading, cosine, sine;
  } cases[] = {
      {340, 120, 0x1.3b43d3c96813bp+0, 0x1.54cecc047e3e8p-2, 0x1.e2cfa1065d832p-1},
      {340, -360, 0x1.313fc14754e13p+1, -0x1.743b1163ed38fp-1, 0x1.5f8d1ea57c7cep-1},
      {340, 360, 0x1.837fcff3b7c15p-1, 0x1.743b1163ed38fp-1, 0x1.5f8d1ea57c7cep-1},
      {-340, 0, -0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.0000000000000p+0},
      {340, 0, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, 0x1.0000000000000p+0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dy << ", " << c.dx);
    double heading = HeadingOf(c.dy, c.dx);
    EXPECT_EQ(heading, c.heading);
    EXPECT_EQ(HeadingCos(heading), c.cosine);
    EXPECT_EQ(HeadingSin(heading), c.sine);
  }
}

// A heading no packet takes (a test's own) is the C library's.
TEST(Headings, OthersAreTheLibrarys) {
  EXPECT_EQ(HeadingOf(3, 4), atan2(3.0, 4.0));
  EXPECT_EQ(HeadingCos(1.0), cos(1.0));
  EXPECT_EQ(HeadingSin(1.0), sin(1.0));
}
