// The Linux program's command line and the language its locale names.
#include "sdl/options.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

// Each row goes through ReadOptions as a whole command line. The last --lang wins, so en followed
// by ja gives Japanese. Asking for both help and version is a mode of its own, whichever comes
// first.
TEST(Options, LangHelpAndVersionAndNothingElse) {
  const struct {
    std::vector<const char*> args;
    RunMode mode;
    // -1 means that no language was chosen. The row with --version, --lang en and -h expects -1
    // too, so a valid language given along with bad usage is not reported.
    int language;
    // The text at fault: the value alone for a bad language ("JA" from --lang=JA), the whole
    // argument for an unknown option. A nullptr here means the row does not check options.what.
    const char* what;
  } cases[] = {
      {{}, RUN_PLAY, -1, nullptr},
      {{"--lang", "ja"}, RUN_PLAY, LANGUAGE_JAPANESE, nullptr},
      {{"--lang=en"}, RUN_PLAY, LANGUAGE_ENGLISH, nullptr},
      {{"--lang", "en", "--lang", "ja"}, RUN_PLAY, LANGUAGE_JAPANESE, nullptr},
      {{"--help"}, RUN_HELP, -1, nullptr},
      {{"-h", "--lang", "ja"}, RUN_HELP, LANGUAGE_JAPANESE, nullptr},
      {{"--version"}, RUN_VERSION, -1, nullptr},
      {{"--lang", "fr"}, RUN_BAD_LANGUAGE, -1, "fr"},
      {{"--lang=JA"}, RUN_BAD_LANGUAGE, -1, "JA"},
      {{"--lang="}, RUN_NO_LANGUAGE, -1, nullptr},
      {{"--lang"}, RUN_NO_LANGUAGE, -1, nullptr},
      {{"--help", "--lang"}, RUN_NO_LANGUAGE, -1, nullptr},
      {{"--help", "--version"}, RUN_HELP_AND_VERSION, -1, nullptr},
      {{"--version", "--lang", "en", "-h"}, RUN_HELP_AND_VERSION, -1, nullptr},
      {{"--fullscreen"}, RUN_BAD_OPTION, -1, "--fullscreen"},
      {{"-x"}, RUN_BAD_OPTION, -1, "-x"},
      {{"ja"}, RUN_UNEXPECTED, -1, "ja"},
      {{"-"}, RUN_UNEXPECTED, -1, "-"},
      // -- ends the options; nothing may follow it.
      {{"--lang", "en", "--"}, RUN_PLAY, LANGUAGE_ENGLISH, nullptr},
      {{"--"}, RUN_PLAY, -1, nullptr},
      {{"--", "--help"}, RUN_UNEXPECTED, -1, "--help"},
      {{"--", "game"}, RUN_UNEXPECTED, -1, "game"},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("fendra")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    // As in main, a null pointer ends argv and is not counted: --lang ja makes four entries here
    // and an argument count of 3.
    argv.push_back(nullptr);
    Options options = ReadOptions(static_cast<int>(argv.size() - 1), argv.data());
    // The first row has no arguments, so args[0] may only be read after the empty check.
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(options.mode, c.mode) << shown;
    EXPECT_EQ(options.language, c.language) << shown;
    if (c.what) {
      // A null text ends the whole test here, so the rows after it do not run.
      ASSERT_NE(options.what, nullptr) << shown;
      EXPECT_STREQ(options.what, c.what) << shown;
    }
  }
}

// --verify takes the files after it, --replay the one after it; the files
// end the command line: an option among them is bad usage (named), unless
// a -- stands before them.
TEST(Options, ReplayAndVerifyTakeTheirFiles) {
  const struct {
    std::vector<const char*> args;
    RunMode mode;
    // Empty for every row of bad usage, even when a file came first: --replay a b expects no
    // files, though a was a valid one.
    std::vector<std::string> files;
    // When no file follows, this is the option that lacks one; otherwise it is the argument that
    // does not belong. --verify --help -x therefore names --verify, because an option stands where
    // the first file should be, while --verify a -x names -x. A lone - counts as a file.
    const char* what;
  } cases[] = {
      {{"--verify", "a.replay"}, RUN_VERIFY, {"a.replay"}, nullptr},
      {{"--lang", "ja", "--verify", "a", "b"}, RUN_VERIFY, {"a", "b"}, nullptr},
      {{"--verify", "-", "b"}, RUN_VERIFY, {"-", "b"}, nullptr},
      {{"--verify", "a", "--replay", "a"}, RUN_OPTION_AFTER_FILES, {}, "--replay"},
      {{"--verify", "a", "b", "-x"}, RUN_OPTION_AFTER_FILES, {}, "-x"},
      {{"--verify", "a", "--", "b"}, RUN_OPTION_AFTER_FILES, {}, "--"},
      {{"--verify", "--help", "-x"}, RUN_NO_FILE, {}, "--verify"},
      {{"--verify", "--", "--lang"}, RUN_VERIFY, {"--lang"}, nullptr},
      {{"--verify", "--", "a", "--replay"}, RUN_VERIFY, {"a", "--replay"}, nullptr},
      {{"--verify", "--", "--"}, RUN_VERIFY, {"--"}, nullptr},
      {{"--verify"}, RUN_NO_FILE, {}, "--verify"},
      {{"--verify", "--"}, RUN_NO_FILE, {}, "--verify"},
      {{"--help", "--verify", "a"}, RUN_UNEXPECTED, {}, "--verify"},
      {{"--replay", "a.replay"}, RUN_REPLAY, {"a.replay"}, nullptr},
      {{"--lang", "en", "--replay", "a"}, RUN_REPLAY, {"a"}, nullptr},
      {{"--replay", "--", "--lang"}, RUN_REPLAY, {"--lang"}, nullptr},
      {{"--replay", "a", "--lang", "en"}, RUN_OPTION_AFTER_FILES, {}, "--lang"},
      {{"--replay", "--lang"}, RUN_NO_FILE, {}, "--replay"},
      {{"--replay"}, RUN_NO_FILE, {}, "--replay"},
      {{"--replay", "a", "b"}, RUN_UNEXPECTED, {}, "b"},
      {{"--replay", "a", "--replay", "b"}, RUN_OPTION_AFTER_FILES, {}, "--replay"},
      {{"--replay", "a", "--verify", "b"}, RUN_OPTION_AFTER_FILES, {}, "--verify"},
      {{"--replay", "a", "--version"}, RUN_OPTION_AFTER_FILES, {}, "--version"},
      {{"--version", "--replay", "a"}, RUN_UNEXPECTED, {}, "--replay"},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("fendra")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);
    Options options = ReadOptions(static_cast<int>(argv.size() - 1), argv.data());
    std::string shown;
    // Many rows start with the same option, so the label joins all the arguments to tell them
    // apart.
    for (const char* arg : c.args) shown += std::string(" ") + arg;
    SCOPED_TRACE(shown);
    EXPECT_EQ(options.mode, c.mode);
    // Copying into strings makes the comparison below one of text, not of pointers. A fileCount of
    // 0 gives an empty list.
    std::vector<std::string> files(options.files, options.files + options.fileCount);
    EXPECT_EQ(files, c.files);
    if (c.what) {
      ASSERT_NE(options.what, nullptr);
      EXPECT_STREQ(options.what, c.what);
    }
  }
}

// --submit takes the board's address, then every argument after it as a
// file (none: the newest replay); --name must come before it.
TEST(Options, SubmitTakesTheBoardAndItsFiles) {
  const struct {
    std::vector<const char*> args;
    RunMode mode;
    // An empty address counts as a missing one, so both rows expect RUN_NO_URL. So does --name
    // without a value, while --name Taro with no --submit after it is RUN_UNEXPECTED.
    const char* url;
    const char* name;
    // Unlike after --verify, an option here is taken as a file: a --lang gives both as files. A --
    // straight after the address is dropped, so -- --x leaves only --x.
    std::vector<std::string> files;
  } cases[] = {
      {{"--submit", "http://b:8080"}, RUN_SUBMIT, "http://b:8080", nullptr, {}},
      {{"--name", "Taro", "--submit", "http://b", "a", "--lang"},
       RUN_SUBMIT,
       "http://b",
       "Taro",
       {"a", "--lang"}},
      {{"--submit", "http://b", "--", "--x"}, RUN_SUBMIT, "http://b", nullptr, {"--x"}},
      {{"--submit"}, RUN_NO_URL, nullptr, nullptr, {}},
      {{"--submit", ""}, RUN_NO_URL, nullptr, nullptr, {}},
      {{"--name"}, RUN_NO_URL, nullptr, nullptr, {}},
      {{"--name", "Taro"}, RUN_UNEXPECTED, nullptr, nullptr, {}},
      {{"--help", "--submit", "http://b"}, RUN_UNEXPECTED, nullptr, nullptr, {}},
      {{"--replay", "a", "--submit", "http://b"}, RUN_OPTION_AFTER_FILES, nullptr, nullptr, {}},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("fendra")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);
    Options options = ReadOptions(static_cast<int>(argv.size() - 1), argv.data());
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(options.mode, c.mode);
    // For bad usage only the mode is checked; the url, name and files of those rows are not
    // compared.
    if (c.mode != RUN_SUBMIT) continue;
    EXPECT_STREQ(options.url, c.url);
    // EXPECT_STREQ takes two null pointers as equal, which the rows without --name rely on.
    EXPECT_STREQ(options.name, c.name);
    std::vector<std::string> files(options.files, options.files + options.fileCount);
    EXPECT_EQ(files, c.files);
  }
}

// The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES, LANG.
// With C in LC_ALL the result is English although both others name Japanese, while two empty
// strings let LANG=ja through. The encoding does not matter: ja_JP.eucJP is Japanese too.
TEST(Options, TheLocaleNamesJapaneseOrElseEnglish) {
  const struct {
    const char *lcAll, *lcMessages, *lang;
    Language language;
  } cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", LANGUAGE_JAPANESE},
      {nullptr, nullptr, "en_US.UTF-8", LANGUAGE_ENGLISH},
      {nullptr, nullptr, "C", LANGUAGE_ENGLISH},
      {nullptr, nullptr, "C.UTF-8", LANGUAGE_ENGLISH},
      {nullptr, nullptr, "de_DE.UTF-8", LANGUAGE_ENGLISH},
      {nullptr, nullptr, nullptr, LANGUAGE_ENGLISH},
      {nullptr, "ja_JP.eucJP", "en_GB.UTF-8", LANGUAGE_JAPANESE},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", LANGUAGE_ENGLISH},
      {"ja_JP.UTF-8", "en_US.UTF-8", "C", LANGUAGE_JAPANESE},
      {"", "", "ja", LANGUAGE_JAPANESE},
  };
  for (const auto& c : cases) {
    // In the failure message a dash marks an unset variable, while an empty one prints as nothing.
    EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.language)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

// --daily plays today's game; --daily=YYYY-MM-DD that day's, and a date
// that is none is bad usage, named.
TEST(Options, DailyTakesADayOrToday) {
  const struct {
    std::vector<const char*> args;
    RunMode mode;
    // Days since 1970-01-01, which is day 0; -1 stands for today. 2024-02-29 is 19723 days up to
    // the start of 2024 plus 59, so 19782. The last --daily wins: a dated one followed by a bare
    // one gives -1.
    int32_t day;
    // For --daily= this is an empty string, not nullptr, so the check below still runs and expects
    // a text that is present but empty.
    const char* what;
  } cases[] = {
      {{"--daily"}, RUN_DAILY, -1, nullptr},
      {{"--lang", "en", "--daily=2027-01-01"}, RUN_DAILY, 20819, nullptr},
      {{"--daily=1970-01-01"}, RUN_DAILY, 0, nullptr},
      {{"--daily=2024-02-29"}, RUN_DAILY, 19782, nullptr},
      {{"--daily=2027-01-01", "--daily"}, RUN_DAILY, -1, nullptr},
      {{"--daily=2027-02-29"}, RUN_BAD_DAY, -1, "2027-02-29"},
      {{"--daily="}, RUN_BAD_DAY, -1, ""},
      {{"--daily=today"}, RUN_BAD_DAY, -1, "today"},
      {{"--daily", "2027-01-01"}, RUN_UNEXPECTED, -1, "2027-01-01"},
      {{"--daily", "--help"}, RUN_HELP, -1, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("fendra")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);
    Options options = ReadOptions(static_cast<int>(argv.size() - 1), argv.data());
    std::string shown = c.args.back();
    EXPECT_EQ(options.mode, c.mode) << shown;
    // The day counts only when a daily game is to be played; the -1 in the other rows is not
    // compared.
    if (c.mode == RUN_DAILY) {
      EXPECT_EQ(options.day, c.day) << shown;
    }
    if (c.what) {
      ASSERT_NE(options.what, nullptr) << shown;
      EXPECT_STREQ(options.what, c.what) << shown;
    }
  }
}
