// The native INI reader and writer: numbers read as the profile functions
// read them, one key changed, every other byte of the file kept.
#include "profile/profile.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "tests/profile/cases.h"

// Passes the text with its size, as the reader takes a length. The fallback of 0 means that a
// missing key and a stored 0 look alike to callers that leave it out.
static uint32_t Read(const std::string& text, const char* section, const char* key,
                     uint32_t fallback = 0) {
  return ProfileReadInt(text.data(), text.size(), section, key, fallback);
}

// The string is built from the returned size, not from a terminator. A result that does not fit
// the buffer has size 0 and so comes back as an empty string, which the comparisons then report.
static std::string Write(const std::string& text, const char* section, const char* key,
                         const char* value) {
  char out[4096];
  size_t size = ProfileWriteString(text.data(), text.size(), section, key, value, out, sizeof out);
  return std::string(out, size);
}

// Numbers wrap at 32 bits: -5 reads as 4294967296 - 5 = 4294967291, and 4294967296 itself as 0.
// Digits end at the first other character, 0x starts a hexadecimal number, and a key counts only
// within its own section.
TEST(ProfileRead, NumbersAsTheGameStoresAndFindsThem) {
  struct Case {
    const char* text;
    const char* key;
    uint32_t expected;
  } cases[] = {
      {"[HISCORE]\r\nDIALUP=870\r\nISDN=5\r\n", "ISDN", 5},
      {"[HISCORE]\r\nDIALUP=12abc\r\n", "DIALUP", 12},
      {"[HISCORE]\r\nDIALUP=-5\r\n", "DIALUP", 4294967291u},
      {"[HISCORE]\r\nDIALUP=0x10\r\n", "DIALUP", 16},
      {"[HISCORE]\r\nDIALUP=4294967296\r\n", "DIALUP", 0},
      {"[HISCORE]\r\nDIALUP= 7\r\n", "DIALUP", 7},
      {"[OTHER]\r\nDIALUP=5\r\n[HISCORE]\r\nDIALUP=6\r\n", "DIALUP", 6},
      {"[HISCORE]\r\nISDN=870\r\n", "DIALUP", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text, "HISCORE", c.key), c.expected) << c.text;
}

// The table's cases against the numbers GetPrivateProfileIntA answered for
// them, kept with each case: no Wine needed.
TEST(ProfileRead, EveryCaseAsWindowsAnswered) {
  for (int i = 0; i < PROFILE_CASE_COUNT; ++i) {
    const ProfileCase& c = PROFILE_CASES[i];
    // A null text stands for a missing file, which has no length to take, so the fallback is the
    // answer without calling the reader.
    uint32_t native =
        c.text ? ProfileReadInt(c.text, strlen(c.text), c.section, c.key, c.fallback) : c.fallback;
    EXPECT_EQ(native, c.windows) << c.what;
  }
}

// Section and key match whatever their case, and the file's spelling is kept, though blanks around
// the key and value go. A new key follows the last filled line of its section, before any blank
// line, and a last line without a break gets one before a new section is added.
TEST(ProfileWrite, ChangesOneLineAndKeepsEveryOther) {
  struct Case {
    const char* what;
    const char* before;
    const char* after;
  } cases[] = {
      {"no file yet", "", "[HISCORE]\r\nDIALUP=120\r\n"},
      {"the key's value", "[HISCORE]\r\nDIALUP=5\r\nISDN=7\r\n",
       "[HISCORE]\r\nDIALUP=120\r\nISDN=7\r\n"},
      {"the key with blanks", "[HISCORE]\r\n  dialup = 5  \r\n", "[HISCORE]\r\ndialup=120\r\n"},
      {"the key as the file spells it", "[hiscore]\r\nDialUp=5\r\n", "[hiscore]\r\nDialUp=120\r\n"},
      {"a key added to its section", "[HISCORE]\r\nISDN=7\r\n\r\n[OTHER]\r\nX=1\r\n",
       "[HISCORE]\r\nISDN=7\r\nDIALUP=120\r\n\r\n[OTHER]\r\nX=1\r\n"},
      {"line feeds kept", "[HISCORE]\nDIALUP=5\n; note\n", "[HISCORE]\nDIALUP=120\n; note\n"},
      {"a section added", "[OTHER]\r\nDIALUP=1",
       "[OTHER]\r\nDIALUP=1\r\n[HISCORE]\r\nDIALUP=120\r\n"},
      {"the first of two sections", "[HISCORE]\r\nISDN=1\r\n[HISCORE]\r\nDIALUP=7\r\n",
       "[HISCORE]\r\nISDN=1\r\nDIALUP=120\r\n[HISCORE]\r\nDIALUP=7\r\n"},
      {"a section at the very end", "[HISCORE]", "[HISCORE]\r\nDIALUP=120\r\n"},
  };
  for (const Case& c : cases) {
    std::string after = Write(c.before, "HISCORE", "DIALUP", "120");
    EXPECT_EQ(after, c.after) << c.what;
    // Reading back must find the new value too: with two sections of one name, the writer has to
    // change the one the reader looks in, the first.
    EXPECT_EQ(Read(after, "HISCORE", "DIALUP"), 120u) << c.what;
  }
}

// The write cases against what WritePrivateProfileStringA left in the file,
// kept with each case (or, where ours keeps the other lines on purpose,
// against that); no Wine needed.
TEST(ProfileWrite, EveryCaseAsWindowsWrites) {
  for (int i = 0; i < PROFILE_WRITE_CASE_COUNT; ++i) {
    const ProfileWriteCase& c = PROFILE_WRITE_CASES[i];
    // Unlike the reader's cases, a missing file goes through the writer, as an empty text.
    std::string after = Write(c.text ? c.text : "", c.section, c.key, c.value);
    EXPECT_EQ(after, c.ours ? c.ours : c.windows) << c.what;
  }
}

// The result is all or nothing: a size of 0 rather than a cut-off file. Both calls, one creating
// the section and one changing the value, would make the same 23 bytes, and the room is 8.
TEST(ProfileWrite, TooSmallARoomWritesNothing) {
  char out[8];
  EXPECT_EQ(ProfileWriteString("", 0, "HISCORE", "DIALUP", "120", out, sizeof out), 0u);
  const char text[] = "[HISCORE]\r\nDIALUP=5\r\n";
  EXPECT_EQ(ProfileWriteString(text, strlen(text), "HISCORE", "DIALUP", "120", out, sizeof out),
            0u);
}
