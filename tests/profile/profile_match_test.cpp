// GetPrivateProfileIntA under Wine against the numbers the table keeps, and
// the native reader against both: every case read by both in this run.
#include <ctype.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "profile/profile.h"
#include "tests/profile/cases.h"
#include "tests/support/windows_program.h"

// The probe's lines under Wine, in a folder of its own; none when it failed.
static std::vector<std::string> Probe(const char* mode) {
  char folder[] = "/tmp/fendra-profile-XXXXXX";
  std::vector<std::string> lines;
  if (!mkdtemp(folder)) return lines;
  std::string command = std::string(WINE_RUN) + " " + WindowsProgram("profile_probe.exe") + " " +
                        mode + " 'Z:" + folder + "' 2>/dev/null";
  FILE* output = popen(command.c_str(), "r");
  if (!output) return lines;
  for (char line[8192]; fgets(line, sizeof line, output);) lines.push_back(line);
  if (pclose(output) != 0) lines.clear();
  return lines;
}

TEST(ProfileRead, EveryCaseAsWindowsReadsIt) {
  std::vector<std::string> windows = Probe("");
  ASSERT_EQ(static_cast<int>(windows.size()), PROFILE_CASE_COUNT);
  for (int i = 0; i < PROFILE_CASE_COUNT; ++i) {
    const ProfileCase& c = PROFILE_CASES[i];
    uint32_t answer = static_cast<uint32_t>(strtoul(windows[i].c_str(), nullptr, 10));
    uint32_t native =
        c.text ? ProfileReadInt(c.text, strlen(c.text), c.section, c.key, c.fallback) : c.fallback;
    EXPECT_EQ(answer, c.windows) << c.what << ": Windows answers otherwise now";
    EXPECT_EQ(native, answer) << c.what;
  }
}

// WritePrivateProfileStringA under Wine against the bytes the table keeps.
TEST(ProfileWrite, EveryCaseAsWindowsWritesIt) {
  std::vector<std::string> windows = Probe("--write");
  ASSERT_EQ(static_cast<int>(windows.size()), PROFILE_WRITE_CASE_COUNT);
  for (int i = 0; i < PROFILE_WRITE_CASE_COUNT; ++i) {
    std::string bytes;
    // Two hexadecimal digits a byte, to the line's end (CRLF from Windows).
    for (const char* hex = windows[i].c_str(); isxdigit(hex[0]) && isxdigit(hex[1]); hex += 2) {
      bytes += static_cast<char>(strtoul(std::string(hex, 2).c_str(), nullptr, 16));
    }
    EXPECT_EQ(bytes, PROFILE_WRITE_CASES[i].windows)
        << PROFILE_WRITE_CASES[i].what << ": Windows writes otherwise now";
  }
}
