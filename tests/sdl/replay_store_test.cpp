// Where the Linux program keeps its replays, what it calls them, and which
// it lets go of.
#include "sdl/replay_store.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <string>

#include "texts/texts.h"

namespace {

// A data home of its own for each test, gone after it.
class ReplayStore : public ::testing::Test {
 protected:
  void SetUp() override {
    snprintf(home, sizeof home, "/tmp/fendra-replays-XXXXXX");
    ASSERT_NE(mkdtemp(home), nullptr);
    setenv("XDG_DATA_HOME", home, 1);
    folder = std::string(home) + "/fendra/replays";
    SetLanguage(LANGUAGE_ENGLISH);
  }
  void TearDown() override {
    EXPECT_EQ(system(("chmod -R u+w " + std::string(home) + "; rm -rf " + home).c_str()), 0);
  }
  void Put(const std::string& name) { std::ofstream(folder + "/" + name) << "replay"; }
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
  ASSERT_TRUE(KeepReplay(BYTES, sizeof BYTES, COURSE_ADSL, 120, 1800000000));
  std::ifstream file(folder + "/adsl-120-20270115T080000Z.replay", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "FNDR");
  char newest[PATH_SIZE];
  ASSERT_TRUE(NewestReplay(newest));
  EXPECT_EQ(std::string(newest), folder + "/adsl-120-20270115T080000Z.replay");
}

// The newest 100 stay, and the best of each course however old (the first
// to reach its score); files of other names are never touched.
TEST_F(ReplayStore, TheNewestHundredAndEachCoursesBestStay) {
  ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);
  std::set<std::string> expected;
  for (int i = 0; i < 150; ++i) {
    char name[64];
    // 2026-01-01, a minute apart; the oldest has the best ISDN score.
    snprintf(name, sizeof name, "isdn-%d-20260101T%02d%02d00Z.replay", i == 0 ? 500 : 10, i / 60,
             i % 60);
    Put(name);
    if (i == 0 || i >= 51) expected.insert(name);
  }
  const char* others[] = {"adsl-7-20200101T000000Z.replay", "dialup-50-20200101T000000Z.replay",
                          "notes.txt", "dialup-x-20200101T000000Z.replay",
                          "dialup-1-2020010T000000Z.replay"};
  for (const char* name : others) {
    Put(name);
    expected.insert(name);
  }
  Put("dialup-50-20210101T000000Z.replay");  // the same best, reached later: goes
  ASSERT_TRUE(KeepReplay(BYTES, sizeof BYTES, COURSE_FTTH, 30, 1800000000));
  expected.insert("ftth-30-20270115T080000Z.replay");
  EXPECT_EQ(Names(), expected);
  char newest[PATH_SIZE];
  ASSERT_TRUE(NewestReplay(newest));
  EXPECT_EQ(std::string(newest), folder + "/ftth-30-20270115T080000Z.replay");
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
