// The command line, and the language and the character set the locale
// names.
#pragma once

#include "texts/texts.h"

// The command line: --lang, --help and --version, and -- to end the
// options (no argument may follow it either); --replay and a replay file
// to watch; or --verify and the replay files. Those files end the command
// line: an option among them is bad usage, unless a -- stands before them
// (then every argument after it is a file). Or --submit, the world table's
// address and the files to send (--name before it gives the player's name).
// Or --daily (today's game by the UTC clock) or --daily=YYYY-MM-DD.
enum RunMode {
  RUN_PLAY,
  RUN_DAILY,
  RUN_HELP,
  RUN_VERSION,
  RUN_REPLAY,
  RUN_VERIFY,
  RUN_SUBMIT,
  // Bad usage, each said in its own words:
  RUN_BAD_OPTION,    // an option we do not know
  RUN_BAD_LANGUAGE,  // --lang with a language we do not have
  RUN_NO_LANGUAGE,   // --lang with none (at the end, or --lang=)
  RUN_HELP_AND_VERSION,
  RUN_UNEXPECTED,          // an argument that is no option
  RUN_NO_FILE,             // --replay or --verify with no file
  RUN_OPTION_AFTER_FILES,  // an option among --replay's or --verify's files
  RUN_NO_URL,              // --submit with no address, or --name with no name
  RUN_BAD_DAY,             // --daily= with no date
};

struct Options {
  RunMode mode;
  int language;      // a Language, or -1: the locale's
  const char* what;  // the bad option, language or argument
  char** files;      // --replay's one, --verify's, --submit's (maybe none)
  int fileCount;
  const char* url;   // --submit's world table
  const char* name;  // --name's, for the world table
  int32_t day;       // --daily's (replay/daily.h), or -1: today's
};

Options ReadOptions(int argc, char** argv);

// Japanese when the locale names it, English otherwise: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty, as the C
// library looks for the language of messages.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Whether the locale's character set (LC_ALL, LC_CTYPE, LANG) is UTF-8.
bool LocaleIsUtf8();

// The usage error's line on stderr; the exit status for bad usage.
int SayBadUsage(const Options& options);

// On stdout; false (said on stderr) when it cannot be written whole.
bool PrintHelp();
bool PrintVersion();
