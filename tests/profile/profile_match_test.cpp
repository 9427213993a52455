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

TEST(ProfileRead, EveryCaseAsWindowsReadsIt) {
  char folder[] = "/tmp/fendra-profile-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string command = std::string(WINE_RUN) + " " + WindowsProgram("profile_probe.exe") +
                        " 'Z:" + folder + "' 2>/dev/null";
  FILE* output = popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::vector<uint32_t> windows;
  for (unsigned value; fscanf(output, "%u", &value) == 1;) windows.push_back(value);
  ASSERT_EQ(pclose(output), 0);
  ASSERT_EQ(static_cast<int>(windows.size()), PROFILE_CASE_COUNT);
  for (int i = 0; i < PROFILE_CASE_COUNT; ++i) {
    const ProfileCase& c = PROFILE_CASES[i];
    uint32_t native =
        c.text ? ProfileReadInt(c.text, strlen(c.text), c.section, c.key, c.fallback) : c.fallback;
    EXPECT_EQ(windows[i], c.windows) << c.what << ": Windows answers otherwise now";
    EXPECT_EQ(native, windows[i]) << c.what;
  }
}

// WritePrivateProfileStringA under Wine against the bytes the table keeps.
TEST(ProfileWrite, EveryCaseAsWindowsWritesIt) {
  char folder[] = "/tmp/fendra-profile-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string command = std::string(WINE_RUN) + " " + WindowsProgram("profile_probe.exe") +
                        " --write 'Z:" + folder + "' 2>/dev/null";
  FILE* output = popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::vector<std::string> windows;
  for (char line[8192]; fgets(line, sizeof line, output);) {
    std::string bytes;
    // Two hexadecimal digits a byte, to the line's end (CRLF from Windows).
    for (const char* hex = line; isxdigit(hex[0]) && isxdigit(hex[1]); hex += 2) {
      bytes += static_cast<char>(strtoul(std::string(hex, 2).c_str(), nullptr, 16));
    }
    windows.push_back(bytes);
  }
  ASSERT_EQ(pclose(output), 0);
  ASSERT_EQ(static_cast<int>(windows.size()), PROFILE_WRITE_CASE_COUNT);
  for (int i = 0; i < PROFILE_WRITE_CASE_COUNT; ++i) {
    EXPECT_EQ(windows[i], PROFILE_WRITE_CASES[i].windows)
        << PROFILE_WRITE_CASES[i].what << ": Windows writes otherwise now";
  }
}
