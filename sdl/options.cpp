/*
 * Turns the command line into an Options value, picks a language from the locale's names, and
 * prints usage errors, help and version. Parsing prints nothing: bad usage comes back as a mode of
 * its own with the offending word in `what`, which SayBadUsage later turns into a message and exit
 * status 2. Arguments are read left to right, and the options that take files end the reading at
 * once.
 */
#include "sdl/options.h"

#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

#include "replay/daily.h"
#include "texts/terminal.h"

static Options Bad(RunMode mode, const char* what) {
  // Whatever was read before the error is dropped, the language too; -1 stands for no language and
  // no day.
  return {mode, -1, what, nullptr, 0, nullptr, nullptr, -1};
}

// An option's form: a dash and more ("-" alone would be a name).
static bool IsOption(const char* arg) {
  return arg[0] == '-' && arg[1] != '\0';
}

// The files after --replay or --verify (argv[at]), which end the command
// line: an option among them is bad usage, unless a -- stands before them.
static Options TakeFiles(Options options, RunMode mode, int argc, char** argv, int at) {
  // After "--replay -- -x", `first` lands on "-x", which is then taken as a file name; without the
  // "--" it would be refused.
  bool guarded = at + 1 < argc && strcmp(argv[at + 1], "--") == 0;
  int first = guarded ? at + 2 : at + 1;
  if (first >= argc || (!guarded && IsOption(argv[first]))) return Bad(RUN_NO_FILE, argv[at]);
  for (int i = first; i < argc && !guarded; ++i) {
    if (IsOption(argv[i])) return Bad(RUN_OPTION_AFTER_FILES, argv[i]);
  }
  // A replay takes one file, while --verify takes as many as are given.
  if (mode == RUN_REPLAY && argc - first > 1) return Bad(RUN_UNEXPECTED, argv[first + 1]);
  if (options.name) return Bad(RUN_UNEXPECTED, "--name");  // a name for no --submit
  options.mode = mode;
  options.files = argv + first;
  options.fileCount = argc - first;
  return options;
}

Options ReadOptions(int argc, char** argv) {
  Options options = {RUN_PLAY, -1, nullptr, nullptr, 0, nullptr, nullptr, -1};
  bool help = false, version = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    const char* language = nullptr;
    if (strcmp(arg, "--") == 0) {
      // A "--" here guards nothing, as no bare names are accepted; it may only stand last.
      if (i + 1 < argc) return Bad(RUN_UNEXPECTED, argv[i + 1]);
      break;
    } else if (strcmp(arg, "--lang") == 0) {
      if (i + 1 == argc) return Bad(RUN_NO_LANGUAGE, arg);
      language = argv[++i];
    } else if (strncmp(arg, "--lang=", 7) == 0) {
      language = arg + 7;
    } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
      help = true;
    } else if (strcmp(arg, "--version") == 0) {
      version = true;
    } else if (strcmp(arg, "--replay") == 0 || strcmp(arg, "--verify") == 0) {
      bool verify = strcmp(arg, "--verify") == 0;
      // Only help or version asked for earlier is caught here; one that comes later is an option
      // among the files.
      if (help || version) return Bad(RUN_UNEXPECTED, arg);
      return TakeFiles(options, verify ? RUN_VERIFY : RUN_REPLAY, argc, argv, i);
    } else if (strcmp(arg, "--daily") == 0) {
      options.mode = RUN_DAILY;
      // Clears the day of an earlier --daily=, so the last one given counts.
      options.day = -1;
    } else if (strncmp(arg, "--daily=", 8) == 0) {
      options.mode = RUN_DAILY;
      options.day = ParseDay(arg + 8);
      if (options.day < 0) return Bad(RUN_BAD_DAY, arg + 8);
    } else if (strcmp(arg, "--name") == 0) {
      // Shares its mode with a missing URL; SayBadUsage tells the two apart by the option's name
      // in `what`.
      if (i + 1 == argc || !argv[i + 1][0]) return Bad(RUN_NO_URL, arg);
      options.name = argv[++i];
    } else if (strcmp(arg, "--submit") == 0) {
      if (i + 1 == argc || !argv[i + 1][0]) return Bad(RUN_NO_URL, arg);
      if (help || version) return Bad(RUN_UNEXPECTED, arg);
      options.mode = RUN_SUBMIT;
      options.url = argv[i + 1];
      // In "--submit URL -- a b" with --submit at i, the files start at i + 3, without the "--" at
      // i + 2. Everything from there on is taken as a file, even with a leading dash.
      int first = i + 2 < argc && strcmp(argv[i + 2], "--") == 0 ? i + 3 : i + 2;
      options.files = argv + first;
      // With no files `first` may lie past argc, so the count is set to 0 rather than going
      // negative.
      options.fileCount = argc > first ? argc - first : 0;
      // Returning here skips the check after the loop that refuses a name, so --name is accepted
      // only when it comes before --submit.
      return options;
    } else if (IsOption(arg)) {
      return Bad(RUN_BAD_OPTION, arg);
    } else {
      return Bad(RUN_UNEXPECTED, arg);
    }
    if (language) {
      // Catches "--lang=" as well as an empty word after --lang.
      if (!language[0]) return Bad(RUN_NO_LANGUAGE, arg);
      // Exactly a table's own tag: "ja" or "en".
      options.language = -1;
      // The language was reset just above, so an unknown second --lang is refused instead of
      // keeping the first one's value.
      for (int known = 0; known < LANGUAGE_COUNT; ++known) {
        if (strcmp(language, TEXT_TABLES[known].code) == 0) options.language = known;
      }
      if (options.language < 0) return Bad(RUN_BAD_LANGUAGE, language);
    }
  }
  if (help && version) return Bad(RUN_HELP_AND_VERSION, nullptr);
  if (options.name) return Bad(RUN_UNEXPECTED, "--name");  // a name for no --submit
  // Set after the loop, so help or version wins over --daily wherever it stood.
  if (help) options.mode = RUN_HELP;
  if (version) options.mode = RUN_VERSION;
  return options;
}

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* names[] = {lcAll, lcMessages, lang};
  for (const char* name : names) {
    // The first name that is not empty decides alone: if it is not Japanese the answer is English,
    // even when a later name is Japanese.
    if (name && name[0]) {
      return LanguageOfTag(name) == LANGUAGE_JAPANESE ? LANGUAGE_JAPANESE : LANGUAGE_ENGLISH;
    }
  }
  return LANGUAGE_ENGLISH;
}

bool LocaleIsUtf8() {
  // The locale as the environment names it, asked without making it the
  // program's own.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  // newlocale fails when the environment names a locale that is not installed; that counts as not
  // UTF-8.
  if (!locale) return false;
  const char* codeset = nl_langinfo_l(CODESET, locale);
  // Compared before freelocale, because the string may belong to the locale object.
  bool utf8 = codeset && (strcmp(codeset, "UTF-8") == 0 || strcmp(codeset, "utf8") == 0);
  freelocale(locale);
  return utf8;
}

int SayBadUsage(const Options& options) {
  switch (options.mode) {
    case RUN_BAD_OPTION:
      fprintf(stderr, Said().unknownOption, options.what);
      break;
    case RUN_BAD_LANGUAGE:
      fprintf(stderr, Said().unknownLanguage, options.what);
      break;
    case RUN_NO_LANGUAGE:
      fputs(Said().noLanguage, stderr);
      break;
    case RUN_HELP_AND_VERSION:
      fputs(Said().helpAndVersion, stderr);
      break;
    case RUN_NO_FILE:
      fprintf(stderr, Said().noReplayFile, options.what);
      break;
    case RUN_OPTION_AFTER_FILES:
      fprintf(stderr, Said().optionAfterFiles, options.what);
      break;
    case RUN_BAD_DAY:
      fprintf(stderr, Said().badDay, options.what);
      break;
    case RUN_NO_URL:
      fputs(strcmp(options.what, "--name") == 0 ? Said().noBoardName : Said().noBoardUrl, stderr);
      break;
    default:
      fprintf(stderr, Said().unexpected, options.what);
      break;
  }
  return 2;
}

// What was printed reaches its file, or the reason is said.
static bool Flushed() {
  // Both are asked: an earlier write may have failed and left the error flag set though this last
  // flush succeeds.
  if (fflush(stdout) == 0 && !ferror(stdout)) return true;
  // errno may be 0 when only the flag tells of the failure; EIO then gives the message a reason.
  fprintf(stderr, Said().notWritten, strerror(errno ? errno : EIO));
  return false;
}

bool PrintHelp() {
  fputs(Said().help, stdout);
  return Flushed();
}

bool PrintVersion() {
  printf("fendra %s\n", FENDRA_VERSION);
  return Flushed();
}
