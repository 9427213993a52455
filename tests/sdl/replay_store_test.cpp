// Where the Linux program keeps its replays, what it calls them, and which
// it lets go of.
#include "sdl/replay_store.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/platform.h"
#include "replay/format.h"
#include "replay/verify.h"
#include "texts/texts.h"

// A file system without hard links (FAT on a memory card): link(2) fails
// while this is set. The store's own calls reach this one.
static bool linksRefused;
extern "C" int link(const char* from, const char* to) {
  if (linksRefused) {
    errno = EPERM;
    return -1;
  }
  return linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
}

// The rules' seam beyond the drive, for the replays verified here.
uint32_t MillisecondClock() {
  return 0;
}
void PlayEffect(Effect) {}

namespace {

typedef std::vector<uint8_t> Bytes;

// The worked example of docs/replay-format.md: a dial-up game of 105 steps
// that scored 0, and reproduces.
const uint8_t WORKED_EXAMPLE[] = {
    0x46, 0x4e, 0x44, 0x52, 0x01, 0x00, 0x01, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12,
    0xfa, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0xf0, 0x3e, 0xf4, 0x0c, 0xf0,
    0x07, 0x01, 0x00, 0x00, 0x00, 0x3f, 0x06, 0x60, 0xe2, 0x69, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x11, 0x4e, 0x08, 0x76, 0x60, 0xe5, 0x34, 0x0e,
};

// A whole replay (it reads, though it would not verify) of `course` with
// the final score `score`: the example with its course and score rewritten.
Bytes ReplayOf(Course course, uint32_t score) {
  Bytes file(WORKED_EXAMPLE, WORKED_EXAMPLE + sizeof WORKED_EXAMPLE);
  file[8] = static_cast<uint8_t>(course);
  WriteU32(&file[0x27], score);
  SealReplay(file.data(), file.size());
  return file;
}

// A data home of its own for each test, gone after it.
class ReplayStore : public ::testing::Test {
 protected:
  void SetUp() override {
    snprintf(home, sizeof home, "/tmp/fendra-replays-XXXXXX");
    ASSERT_NE(mkdtemp(home), nullptr);
    setenv("XDG_DATA_HOME", home, 1);
    folder = std::string(home) + "/fendra/replays";
    SetLanguage(LANGUAGE_ENGLISH);
    linksRefused = false;
  }
  void TearDown() override {
    linksRefused = false;
    EXPECT_EQ(system(("chmod -R u+w " + std::string(home) + "; rm -rf " + home).c_str()), 0);
  }
  void MakeFolder() { ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0); }
  void Put(const std::string& name, const Bytes& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::set<std::string> Names() {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
      while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') names.insert(entry->d_name);
      }
      closedir(dir);
    }
    return names;
  }
  char home[64];
  std::string folder;
};

const uint8_t BYTES[] = {'F', 'N', 'D', 'R'};

TEST(ReplayNames, AreTheCourseTheScoreAndTheTimeInUtc) {
  const struct {
    Course course;
    uint32_t score;
    time_t when;
    const char* name;
  } cases[] = {
      {COURSE_DIALUP, 0, 0, "dialup-0-19700101T000000Z.replay"},
      {COURSE_ISDN, 870, 1800000000, "isdn-870-20270115T080000Z.replay"},
      {COURSE_ADSL, 5, 1800000059, "adsl-5-20270115T080059Z.replay"},
      {COURSE_FTTH, 4294967295u, 951782400, "ftth-4294967295-20000229T000000Z.replay"},
  };
  for (const auto& c : cases) {
    char name[64];
    ReplayName(c.course, c.score, c.when, name);
    EXPECT_STREQ(name, c.name);
  }
}

TEST_F(ReplayStore, AReplayIsKeptInTheDataFolderUnderItsName) {
  ASSERT_TRUE(KeepReplay(WORKED_EXAMPLE, sizeof WORKED_EXAMPLE, COURSE_ADSL, 120, 1800000000));
  std::ifstream file(folder + "/adsl-120-20270115T080000Z.replay", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string(WORKED_EXAMPLE, WORKED_EXAMPLE + sizeof WORKED_EXAMPLE));
  struct stat info;
  ASSERT_EQ(stat((folder + "/adsl-120-20270115T080000Z.replay").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  char newest[PATH_SIZE];
  ASSERT_TRUE(NewestReplay(newest));
  EXPECT_EQ(std::string(newest), folder + "/adsl-120-20270115T080000Z.replay");
}

// What lies in the folder before a game ends.
struct Planted {
  std::string name;
  enum { REPLAY, TEXT, READ_ONLY, LINK } kind;
  Course course;
  uint32_t score;  // what the content says, whatever the name says
};

// Folders as a game ends in them (fibre, 30 points, at 2027-01-15 08:00:00
// UTC): which files stay, and which are said to go.
TEST_F(ReplayStore, TheCleanUpLetsGoOfOnlyOldReplaysOfItsOwn) {
  const time_t now = 1800000000;
  const std::string game = "ftth-30-20270115T080000Z.replay";
  struct Case {
    const char* what;
    std::vector<Planted> planted;
    std::set<std::string> gone;  // the rest stay
    bool newestIsTheGame;        // by the clock of today, not of the game
  };
  std::vector<Case> cases;
  auto minute = [](const char* course, uint32_t score, int year, int i) {
    char name[64];
    snprintf(name, sizeof name, "%s-%u-%04d0101T%02d%02d00Z.replay", course, score, year, i / 60,
             i % 60);
    return std::string(name);
  };

  // 150 ISDN games a minute apart in 2026, the oldest the best: the newest
  // 99 and the best stay beside the new game. Files of other names stay, and
  // the same best reached later goes.
  Case past = {"the past", {}, {}, true};
  for (int i = 0; i < 150; ++i) {
    std::string name = minute("isdn", i == 0 ? 500 : 10, 2026, i);
    past.planted.push_back({name, Planted::REPLAY, COURSE_ISDN, i == 0 ? 500u : 10u});
    if (i >= 1 && i < 51) past.gone.insert(name);
  }
  for (const char* name :
       {"notes.txt", "dialup-x-20200101T000000Z.replay", "dialup-1-2020010T000000Z.replay",
        "dialup-1-20200101T000000Z-1.replay", "dialup-1-20200101T000000Z.replay.new"}) {
    past.planted.push_back({name, Planted::REPLAY, COURSE_DIALUP, 1});
  }
  past.planted.push_back({"dialup-50-20200101T000000Z.replay", Planted::REPLAY, COURSE_DIALUP, 50});
  past.planted.push_back({"dialup-50-20210101T000000Z.replay", Planted::REPLAY, COURSE_DIALUP, 50});
  past.gone.insert("dialup-50-20210101T000000Z.replay");
  cases.push_back(past);

  // 150 named in 2030, by a clock once set ahead: they count as made now,
  // the new game is newer still. The 99 of the latest names and the first
  // to reach the best (all 10) stay.
  Case future = {"names from the future", {}, {}, false};
  for (int i = 0; i < 150; ++i) {
    std::string name = minute("isdn", 10, 2030, i);
    future.planted.push_back({name, Planted::REPLAY, COURSE_ISDN, 10});
    if (i >= 1 && i < 51) future.gone.insert(name);
  }
  cases.push_back(future);

  // 100 dial-up games of 2026 fill the newest 100 with the new game; older
  // files named like replays that are not ours to let go stay: a read-only
  // replay, a text, a link (its target outside untouched). A name that
  // claims 9999 points on a replay of 5 protects nothing: the best is the
  // replay of 50.
  Case strangers = {"strangers", {}, {}, true};
  for (int i = 0; i < 100; ++i) {
    strangers.planted.push_back({minute("dialup", 1, 2026, i), Planted::REPLAY, COURSE_DIALUP, 1});
  }
  strangers.gone.insert(minute("dialup", 1, 2026, 0));
  strangers.planted.push_back(
      {"dialup-7-20200101T000000Z.replay", Planted::READ_ONLY, COURSE_DIALUP, 7});
  strangers.planted.push_back(
      {"dialup-8-20200101T000000Z.replay", Planted::TEXT, COURSE_DIALUP, 8});
  strangers.planted.push_back(
      {"dialup-9-20200101T000000Z.replay", Planted::LINK, COURSE_DIALUP, 9});
  strangers.planted.push_back(
      {"dialup-9999-20200101T000000Z.replay", Planted::REPLAY, COURSE_DIALUP, 5});
  strangers.planted.push_back(
      {"dialup-40-20190101T000000Z.replay", Planted::REPLAY, COURSE_DIALUP, 50});
  strangers.gone.insert("dialup-9999-20200101T000000Z.replay");
  cases.push_back(strangers);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    MakeFolder();
    std::string outside = std::string(home) + "/outside.replay";
    Bytes target = ReplayOf(COURSE_DIALUP, 9);
    Put("../../outside.replay", target);
    std::set<std::string> expected = {game};
    for (const Planted& p : c.planted) {
      std::string path = folder + "/" + p.name;
      switch (p.kind) {
        case Planted::REPLAY:
          Put(p.name, ReplayOf(p.course, p.score));
          break;
        case Planted::READ_ONLY:
          Put(p.name, ReplayOf(p.course, p.score));
          ASSERT_EQ(chmod(path.c_str(), 0444), 0);
          break;
        case Planted::TEXT:
          std::ofstream(path) << "a note, named like a replay\n";
          break;
        case Planted::LINK:
          ASSERT_EQ(symlink(outside.c_str(), path.c_str()), 0);
          break;
      }
      if (!c.gone.count(p.name)) expected.insert(p.name);
    }
    testing::internal::CaptureStderr();
    ASSERT_TRUE(KeepReplay(WORKED_EXAMPLE, sizeof WORKED_EXAMPLE, COURSE_FTTH, 30, now));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Names(), expected);
    // A line for each replay let go, with its name.
    std::set<std::string> lines;
    std::istringstream stream(said);
    for (std::string line; std::getline(stream, line);) lines.insert(line);
    std::set<std::string> wanted;
    for (const std::string& name : c.gone) {
      wanted.insert("fendra: let go of the old replay " + name +
                    " (the newest 100 and each course's best stay)");
    }
    EXPECT_EQ(lines, wanted);
    std::ifstream kept(outside, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string(target.begin(), target.end())) << "the link's target";
    char newest[PATH_SIZE];
    ASSERT_TRUE(NewestReplay(newest));
    if (c.newestIsTheGame) {
      EXPECT_EQ(std::string(newest), folder + "/" + game);
    }
  }
}

// Two copies of the program, one replays folder, the same course and score
// in the same second: two files, and both play their game again.
TEST_F(ReplayStore, TwoCopiesEndingTheSameSecondKeepBothGames) {
  for (bool withoutLinks : {false, true}) {
    SCOPED_TRACE(withoutLinks ? "a file system without links" : "links");
    TearDown();
    SetUp();
    MakeFolder();
    linksRefused = withoutLinks;
    pid_t copies[2];
    for (pid_t& copy : copies) {
      copy = fork();
      ASSERT_GE(copy, 0);
      if (copy == 0) {
        _exit(KeepReplay(WORKED_EXAMPLE, sizeof WORKED_EXAMPLE, COURSE_DIALUP, 0, 1800000000) ? 0
                                                                                              : 1);
      }
    }
    for (pid_t copy : copies) {
      int status = -1;
      ASSERT_EQ(waitpid(copy, &status, 0), copy);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // And a third, in this process.
    ASSERT_TRUE(KeepReplay(WORKED_EXAMPLE, sizeof WORKED_EXAMPLE, COURSE_DIALUP, 0, 1800000000));
    std::set<std::string> names = {"dialup-0-20270115T080000Z.replay",
                                   "dialup-0-20270115T080000Z-2.replay",
                                   "dialup-0-20270115T080000Z-3.replay"};
    EXPECT_EQ(Names(), names);
    for (const std::string& name : names) {
      std::ifstream file(folder + "/" + name, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      ReplayVerdict verdict =
          VerifyReplay(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      EXPECT_EQ(verdict.problem, REPLAY_FINE) << name;
      EXPECT_EQ(verdict.reproduction, REPRODUCES) << name;
    }
  }
}

// A replay that cannot be written is lost alone, said in one line.
TEST_F(ReplayStore, AReplayThatCannotBeWrittenIsSaidAndLost) {
  ASSERT_EQ(system(("mkdir -p " + std::string(home) + "/fendra").c_str()), 0);
  std::ofstream(folder) << "a file where the folder would be";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(KeepReplay(BYTES, sizeof BYTES, COURSE_DIALUP, 5, 0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "fendra: this game's replay was not kept in " + folder +
                "/dialup-5-19700101T000000Z.replay: " + folder + " is not a folder\n");
  char newest[PATH_SIZE];
  EXPECT_FALSE(NewestReplay(newest));
}

}  // namespace
