// The line a day's game gives to share: its score with the thousands marked.
#include "sdl/share.h"

#include <gtest/gtest.h>

TEST(Share, ScoresHaveTheirThousandsMarked) {
  const struct {
    uint32_t score;
    const char* written;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1234, "1,234"},
      {12345, "12,345"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {4294967295u, "4,294,967,295"},
  };
  for (const auto& c : cases) {
    char text[16];
    ScoreWithThousands(c.score, text);
    EXPECT_STREQ(text, c.written) << c.score;
  }
}
