#include "sdl/options.h"

#include <stdio.h>
#include <string.h>

#include "texts/terminal.h"

Options ReadOptions(int argc, char** argv) {
  Options options = {RUN_PLAY, -1, nullptr};
  int asked = 0;  // --help and --version, of which one at most
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* language = nullptr;
    if (strcmp(arg, "--lang") == 0 && i + 1 < argc) {
      language = argv[++i];
    } else if (strncmp(arg, "--lang=", 7) == 0) {
      language = arg + 7;
    } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
      options.mode = RUN_HELP;
      ++asked;
    } else if (strcmp(arg, "--version") == 0) {
      options.mode = RUN_VERSION;
      ++asked;
    } else {
      return {RUN_BAD_OPTION, -1, arg};
    }
    if (asked > 1) return {RUN_BAD_OPTION, -1, arg};
    if (language) {
      // Exactly a table's own tag: "ja" or "en".
      options.language = -1;
      for (int known = 0; known < LANGUAGE_COUNT; ++known) {
        if (strcmp(language, TEXT_TABLES[known].code) == 0) options.language = known;
      }
      if (options.language < 0) return {RUN_BAD_LANGUAGE, -1, language};
    }
  }
  return options;
}

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* names[] = {lcAll, lcMessages, lang};
  for (const char* name : names) {
    if (name && name[0]) {
      return LanguageOfTag(name) == LANGUAGE_JAPANESE ? LANGUAGE_JAPANESE : LANGUAGE_ENGLISH;
    }
  }
  return LANGUAGE_ENGLISH;
}

void PrintHelp() {
  fputs(Said().help, stdout);
}

void PrintVersion() {
  printf("fendra %s\n", FENDRA_VERSION);
}
