// Reads every case of tests/profile/cases.cpp with GetPrivateProfileIntA,
// each from a file of its own in FOLDER, and prints one number a line;
// with --write, writes every write case with WritePrivateProfileStringA
// and prints the file's bytes afterwards, in hexadecimal, one case a line.
// Usage: profile_probe [--write] FOLDER (a Windows path)
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "tests/profile/cases.h"

static int Write(const char* folder) {
  for (int i = 0; i < PROFILE_WRITE_CASE_COUNT; ++i) {
    const ProfileWriteCase& c = PROFILE_WRITE_CASES[i];
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s\\write-%02d.ini", folder, i);
    if (c.text) {
      FILE* file = fopen(path, "wb");
      if (!file) return 1;
      fputs(c.text, file);
      fclose(file);
    }
    if (!WritePrivateProfileStringA(c.section, c.key, c.value, path)) return 1;
    FILE* file = fopen(path, "rb");
    if (!file) return 1;
    for (int byte; (byte = fgetc(file)) != EOF;) printf("%02x", byte);
    printf("\n");
    fclose(file);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--write") == 0) return Write(argv[2]);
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
