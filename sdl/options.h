// The command line: --lang, --help and --version, nothing else; and the
// language the locale names.
#pragma once

#include "texts/texts.h"

enum RunMode { RUN_PLAY, RUN_HELP, RUN_VERSION, RUN_BAD_OPTION, RUN_BAD_LANGUAGE };

struct Options {
  RunMode mode;
  int language;      // a Language, or -1: the locale's
  const char* what;  // the bad option or language
};

Options ReadOptions(int argc, char** argv);

// Japanese when the locale names it, English otherwise: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty, as the C
// library looks for the language of messages.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

void PrintHelp();
void PrintVersion();
