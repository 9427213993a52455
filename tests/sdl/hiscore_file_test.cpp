// The high-score file of the Linux program: where it lies, what a write
// leaves in it, and the failures that lose the score but never the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "canvas/shell.h"
#include "sdl/files.h"
#include "texts/texts.h"

class HiScoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fendra-scores-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    SetLanguage(LANGUAGE_ENGLISH);
  }
  void TearDown() override { ASSERT_EQ(system(("rm -rf " + root).c_str()), 0); }
  std::string Ini() const { return root + "/fendra/wallo.ini"; }
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void Store(const std::string& text) const {
    ASSERT_EQ(system(("mkdir -p " + root + "/fendra").c_str()), 0);
    std::ofstream(Ini(), std::ios::binary) << text;
  }
  std::string root;
};

TEST_F(HiScoreFile, FirstGameMakesTheFolderAndTheFile) {
  EXPECT_EQ(ShellReadHiScore(COURSE_ISDN), 0u);
  ShellWriteHiScore(COURSE_ISDN, 870);
  EXPECT_EQ(Read(Ini()), "[HISCORE]\r\nISDN=870\r\n");
  EXPECT_EQ(ShellReadHiScore(COURSE_ISDN), 870u);
  EXPECT_EQ(ShellReadHiScore(COURSE_FTTH), 0u);
  struct stat info;
  ASSERT_EQ(stat((root + "/fendra").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Scores of the earlier Wine package (its game folder under the data
// folder) carry over to the first start that has no file of its own.
TEST_F(HiScoreFile, ScoresOfTheWinePackageCarryOver) {
  ASSERT_EQ(system(("mkdir -p " + root + "/fendra/game").c_str()), 0);
  std::ofstream(root + "/fendra/game/wallo.ini", std::ios::binary) << "[HISCORE]\r\nISDN=870\r\n";
  EXPECT_EQ(ShellReadHiScore(COURSE_ISDN), 870u);
  ShellWriteHiScore(COURSE_FTTH, 60);
  EXPECT_EQ(Read(Ini()), "[HISCORE]\r\nISDN=870\r\nFTTH=60\r\n");
  EXPECT_EQ(Read(root + "/fendra/game/wallo.ini"), "[HISCORE]\r\nISDN=870\r\n");
  std::ofstream(root + "/fendra/game/wallo.ini", std::ios::binary) << "[HISCORE]\r\nISDN=5\r\n";
  EXPECT_EQ(ShellReadHiScore(COURSE_ISDN), 870u);  // once only
}

TEST_F(HiScoreFile, HomeServesWhenTheDataVariableIsNotAnAbsolutePath) {
  setenv("XDG_DATA_HOME", "relative/path", 1);
  setenv("HOME", root.c_str(), 1);
  ShellWriteHiScore(COURSE_ADSL, 5);
  EXPECT_EQ(Read(root + "/.local/share/fendra/wallo.ini"), "[HISCORE]\r\nADSL=5\r\n");
}

TEST_F(HiScoreFile, WriteKeepsEveryOtherLineAndLeavesNoTemporaryFile) {
  Store("; scores\n[OTHER]\nDIALUP=1\n[HISCORE]\nDIALUP=40\nFTTH=9\n");
  ShellWriteHiScore(COURSE_DIALUP, 4294967295u);
  EXPECT_EQ(Read(Ini()), "; scores\n[OTHER]\nDIALUP=1\n[HISCORE]\nDIALUP=4294967295\nFTTH=9\n");
  EXPECT_EQ(system(("test $(ls " + root + "/fendra | wc -l) = 1").c_str()), 0);
}

TEST_F(HiScoreFile, FailuresLoseTheScoreQuietlyButNeverTheFile) {
  struct Case {
    const char* what;
    const char* setUp;  // shell commands in the data home
    const char* words;  // why, as said
  } cases[] = {
      {"the data folder is a file", "touch fendra", "fendra is not a folder"},
      {"wallo.ini is a folder", "mkdir -p fendra/wallo.ini/inside",
       "it is a folder, not a plain file"},
      {"wallo.ini is a FIFO", "mkdir fendra && mkfifo fendra/wallo.ini",
       "it is a FIFO (named pipe), not a plain file"},
      {"wallo.ini is a link to a device", "mkdir fendra && ln -s /dev/zero fendra/wallo.ini",
       "it is a device, not a plain file"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(system(("cd " + root + " && rm -rf fendra && " + c.setUp).c_str()), 0);
    EXPECT_EQ(ShellReadHiScore(COURSE_DIALUP), 0u) << c.what;
    testing::internal::CaptureStderr();
    ShellWriteHiScore(COURSE_DIALUP, 120);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("fendra: the high score 120 was not saved in " + Ini()), std::string::npos)
        << said;
    EXPECT_NE(said.find(c.words), std::string::npos) << said;
    EXPECT_NE(said.find("; the old scores are intact\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << c.what << ": one line";
  }
  EXPECT_EQ(system(("test -h " + Ini()).c_str()), 0);
  // A data home that is a file is named, not a folder below it.
  ASSERT_EQ(system(("touch " + root + "/file").c_str()), 0);
  setenv("XDG_DATA_HOME", (root + "/file").c_str(), 1);
  testing::internal::CaptureStderr();
  ShellWriteHiScore(COURSE_DIALUP, 120);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(": " + root + "/file is not a folder;"),
            std::string::npos);
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  EXPECT_EQ(system(("test $(ls " + root + "/fendra | wc -l) = 1").c_str()), 0)
      << "a file left over";
  // In Japanese, the same line in Japanese (UTF-8, as the terminal takes it),
  // our own reasons too.
  SetLanguage(LANGUAGE_JAPANESE);
  ASSERT_EQ(system(("cd " + root + " && rm -rf fendra && touch fendra").c_str()), 0);
  testing::internal::CaptureStderr();
  ShellWriteHiScore(COURSE_DIALUP, 120);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            u8"fendra: ハイスコア 120 を " + Ini() + u8" に保存できませんでした: " + root +
                u8"/fendra はフォルダーではありません。以前のスコアはそのままです\n");
  ASSERT_EQ(
      system(("cd " + root + " && rm -rf fendra && mkdir -p fendra/wallo.ini/inside").c_str()), 0);
  testing::internal::CaptureStderr();
  ShellWriteHiScore(COURSE_DIALUP, 120);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind(u8"fendra: ハイスコア 120 を " + Ini() + u8" に保存できませんでした: ", 0),
            0u)
      << said;
  EXPECT_NE(said.find(u8"フォルダーで、通常のファイルではありません。以前のスコアはそのままです\n"),
            std::string::npos)
      << said;
}

// A full disk: the new text cannot be written whole (a file size limit
// stands in for the disk; the one line said on stderr stays below it).
TEST_F(HiScoreFile, AFullDiskKeepsTheOldFileAndLeavesNothingBehind) {
  const std::string text = "[HISCORE]\r\nDIALUP=40\r\n; " + std::string(1000, '-') + "\r\n";
  Store(text);
  struct rlimit kept;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  struct rlimit small = kept;
  small.rlim_cur = 500;
  signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  ShellWriteHiScore(COURSE_DIALUP, 120);
  std::string said = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &kept);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_NE(said.find("not saved"), std::string::npos) << said;
  EXPECT_EQ(Read(Ini()), text);
  EXPECT_EQ(system(("test $(ls " + root + "/fendra | wc -l) = 1").c_str()), 0)
      << "a file left over";
}

// The file as the user left it: its rights, a link to elsewhere, a
// read-only file as the sign to leave it alone.
TEST_F(HiScoreFile, WriteKeepsTheFileAsTheUserLeftIt) {
  const std::string before = "[HISCORE]\r\nDIALUP=40\r\n", after = "[HISCORE]\r\nDIALUP=120\r\n";
  struct Case {
    const char* what;
    const char* setUp;   // shell commands in the data home, over a stored file
    const char* target;  // the file that holds the scores then
    bool written;
    unsigned mode;
    const char* said;  // on stderr, or nothing
  } cases[] = {
      {"private", "chmod 600 fendra/wallo.ini", "fendra/wallo.ini", true, 0600, ""},
      {"shared with the group", "chmod 664 fendra/wallo.ini", "fendra/wallo.ini", true, 0664, ""},
      {"read-only", "chmod 444 fendra/wallo.ini", "fendra/wallo.ini", false, 0444,
       "the file is read-only; the old scores are intact"},
      {"a link elsewhere",
       "mkdir dots && mv fendra/wallo.ini dots/scores && chmod 640 dots/scores && "
       "ln -s ../dots/scores fendra/wallo.ini",
       "dots/scores", true, 0640, ""},
      {"a link to a link",
       "mkdir dots && mv fendra/wallo.ini dots/scores && ln -s scores dots/link && "
       "ln -s $PWD/dots/link fendra/wallo.ini",
       "dots/scores", true, 0644, ""},
      // Root may give the file back to its owner; others keep their own.
      {"another user's", "chown 4321:4321 fendra/wallo.ini 2>/dev/null; chmod 660 fendra/wallo.ini",
       "fendra/wallo.ini", true, 0660, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(system(("cd " + root + " && rm -rf fendra dots").c_str()), 0);
    Store(before);
    ASSERT_EQ(system(("cd " + root + " && chmod 644 fendra/wallo.ini && " + c.setUp).c_str()), 0);
    struct stat link, was;
    ASSERT_EQ(lstat(Ini().c_str(), &link), 0);
    ASSERT_EQ(stat((root + "/" + c.target).c_str(), &was), 0);
    testing::internal::CaptureStderr();
    ShellWriteHiScore(COURSE_DIALUP, 120);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Read(root + "/" + c.target), c.written ? after : before);
    struct stat info;
    ASSERT_EQ(stat((root + "/" + c.target).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(info.st_uid, was.st_uid);
    EXPECT_EQ(info.st_gid, was.st_gid);
    struct stat now;
    ASSERT_EQ(lstat(Ini().c_str(), &now), 0);
    EXPECT_EQ(S_ISLNK(now.st_mode), S_ISLNK(link.st_mode)) << "a link stays a link";
    if (*c.said) {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, "");
    }
    EXPECT_EQ(ShellReadHiScore(COURSE_DIALUP), c.written ? 120u : 40u);
  }
}

TEST_F(HiScoreFile, AFileTooLargeToRewriteIsLeftAsItIs) {
  std::string big = "[HISCORE]\r\nDIALUP=77\r\n" + std::string(2 << 20, ';');
  Store(big);
  EXPECT_EQ(ShellReadHiScore(COURSE_DIALUP), 77u);
  testing::internal::CaptureStderr();
  ShellWriteHiScore(COURSE_DIALUP, 120);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("too large"), std::string::npos);
  EXPECT_EQ(Read(Ini()), big);
}

// Every write reads the file again: a score stored meanwhile (by a second
// copy of the game) is never lowered, and a write that changes nothing
// leaves the file alone, so a read-only one says nothing either.
TEST_F(HiScoreFile, AWriteNeverLowersTheStoredScoreNorTouchesAFileItWouldNotChange) {
  struct Case {
    const char* what;
    const char* stored;
    uint32_t written;
    const char* after;  // nullptr: the file untouched
  } cases[] = {
      {"a higher score stored meanwhile", "[HISCORE]\r\nDIALUP=100\r\n", 10, nullptr},
      {"the same score", "[HISCORE]\r\nDIALUP=100\r\n", 100, nullptr},
      {"a score stored as 0", "[HISCORE]\n DIALUP = 0\n", 0, nullptr},
      {"a higher score", "[HISCORE]\r\nDIALUP=100\r\n", 101, "[HISCORE]\r\nDIALUP=101\r\n"},
      {"no score yet", "[HISCORE]\r\nISDN=5\r\n", 0, "[HISCORE]\r\nISDN=5\r\nDIALUP=0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(c.stored);
    struct stat was;
    ASSERT_EQ(stat(Ini().c_str(), &was), 0);
    testing::internal::CaptureStderr();
    ShellWriteHiScore(COURSE_DIALUP, c.written);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Read(Ini()), c.after ? c.after : c.stored);
    struct stat now;
    ASSERT_EQ(stat(Ini().c_str(), &now), 0);
    EXPECT_EQ(now.st_ino == was.st_ino, c.after == nullptr) << "a new file replaces the old";
  }
  // Read-only, and nothing beaten: no score was at risk, none is said lost.
  Store("[HISCORE]\r\nDIALUP=100\r\n");
  ASSERT_EQ(chmod(Ini().c_str(), 0444), 0);
  testing::internal::CaptureStderr();
  ShellWriteHiScore(COURSE_DIALUP, 60);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A file that cannot be read is said once, not at every look at the table.
TEST_F(HiScoreFile, AnUnreadableFileIsSaidOnce) {
  ASSERT_EQ(system(("mkdir -p " + root + "/fendra && mkfifo " + Ini()).c_str()), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShellReadHiScore(COURSE_DIALUP), 0u);
  EXPECT_EQ(ShellReadHiScore(COURSE_ISDN), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "fendra: the high scores cannot be read from " + Ini() +
                ": it is a FIFO (named pipe), not a plain file\n");
}

// A long data folder is used whole; one too long for any path is refused
// in words, and nothing lands in a folder of a cut-off name.
TEST_F(HiScoreFile, ALongDataFolderIsUsedWholeAndATooLongOneIsRefused) {
  std::string deep = root;
  for (int i = 0; i < 6; ++i) deep += "/" + std::string(200, 'a' + i);  // 1,206 more characters
  setenv("XDG_DATA_HOME", deep.c_str(), 1);
  ShellWriteHiScore(COURSE_ISDN, 870);
  EXPECT_EQ(Read(deep + "/fendra/wallo.ini"), "[HISCORE]\r\nISDN=870\r\n");
  EXPECT_EQ(ShellReadHiScore(COURSE_ISDN), 870u);

  std::string tooDeep = root;
  while (tooDeep.size() < 4100) tooDeep += "/" + std::string(200, 'z');
  setenv("XDG_DATA_HOME", tooDeep.c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShellReadHiScore(COURSE_ISDN), 0u);
  ShellWriteHiScore(COURSE_ISDN, 870);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "fendra: the high score 870 was not saved in wallo.ini: the data folder's path is too "
            "long; the old scores are intact\n");
  // Nothing was made of the long path at all.
  EXPECT_NE(system(("test -e " + root + "/" + std::string(200, 'z')).c_str()), 0);
}
