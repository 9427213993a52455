// Reads every case of tests/profile/cases.cpp with GetPrivateProfileIntA,
// each from a file of its own in FOLDER, and prints one number a line.
// Usage: profile_probe FOLDER (a Windows path)
#include <stdio.h>
#include <windows.h>

#include "tests/profile/cases.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (int i = 0; i < PROFILE_CASE_COUNT; ++i) {
    const ProfileCase& c = PROFILE_CASES[i];
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\case-%02d.ini", argv[1], i);
    if (c.text) {
      FILE* file = fopen(path, "wb");
      if (!file) return 1;
      fputs(c.text, file);
      fclose(file);
    }
    printf("%u\n", GetPrivateProfileIntA(c.section, c.key, static_cast<INT>(c.fallback), path));
  }
  return 0;
}
