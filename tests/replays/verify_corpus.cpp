// The corpus on this build: every replay of corpus/index.txt verifies to
// the line the index gives, and every bad file of bad/expected.txt gives
// its line and status; and each day of days.txt has the game it gives. The same program for the
// Linux builds, the WebAssembly module under node and the Windows build under Wine, so that one
// game means one end on all of them.
//   verify_corpus FOLDER   (tests/replays)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "game/platform.h"
#include "replay/daily.h"
#include "replay/verify.h"

// What the rules ask of a program that only verifies.
uint32_t MillisecondClock() {
  return 0;
}
void PlayEffect(Effect) {}

static uint8_t bytes[MAX_REPLAY_BYTES + 1];

// The file's verdict in its line; false when it cannot be read.
static bool Verdict(const char* path, char* line, size_t capacity, int* status) {
  FILE* file = fopen(path, "rb");
  if (!file) return false;
  size_t size = fread(bytes, 1, sizeof bytes, file);
  fclose(file);
  ReplayVerdict verdict = VerifyReplay(bytes, size);
  DescribeVerdict(verdict, line, capacity);
  *status = VerdictStatus(verdict);
  return true;
}

// Each "name|line" (or "name|status|line") of a folder's list against its
// files.
static int Check(const char* root, const char* folder, const char* list, bool withStatus,
                 int* checked) {
  char path[1024];
  snprintf(path, sizeof path, "%s/%s/%s", root, folder, list);
  FILE* index = fopen(path, "r");
  if (!index) {
    printf("%s: cannot be read\n", path);
    return 1;
  }
  int failures = 0;
  char entry[512];
  while (fgets(entry, sizeof entry, index)) {
    entry[strcspn(entry, "\r\n")] = '\0';
    if (entry[0] == '#' || entry[0] == '\0') continue;
    char* bar = strchr(entry, '|');
    if (!bar) continue;
    *bar = '\0';
    int wanted = 0;
    const char* expected = bar + 1;
    if (withStatus) {
      wanted = expected[0] - '0';
      expected += 2;
    }
    char file[2048];
    snprintf(file, sizeof file, "%s/%s/%s", root, folder, entry);
    char line[200];
    int status = 0;
    if (!Verdict(file, line, sizeof line, &status)) {
      printf("%s: cannot be read\n", file);
      ++failures;
    } else if (strcmp(line, expected) != 0 || status != wanted) {
      printf("%s: %s (status %d), not %s (status %d)\n", file, line, status, expected, wanted);
      ++failures;
    }
    ++*checked;
  }
  fclose(index);
  return failures;
}

// What this build says of a line's date (or "@SECONDS", a Unix time).
static void SayDay(const char* asked, char* said, size_t capacity) {
  if (asked[0] == '@') {
    int32_t day = DayOfUnixTime(strtoll(asked + 1, nullptr, 10));
    char text[11];
    if (day >= 0) FormatDay(day, text);
    snprintf(said, capacity, "%s", day < 0 ? "no such day" : text);
    return;
  }
  int32_t day = ParseDay(asked);
  if (day < 0) {
    snprintf(said, capacity, "no such day");
    return;
  }
  char text[11];
  FormatDay(day, text);
  DailyGame game = GameOfDay(day);
  // And back: the course and seed are that day's game, and no other's.
  bool back = DayOfGame(game.course, game.seed) == day &&
              DayOfGame(static_cast<Course>((game.course + 1) % COURSE_COUNT), game.seed) < 0;
  snprintf(said, capacity, "%s %u%s%s", CourseKeys[game.course], game.seed,
           strcmp(text, asked) == 0 ? "" : " (written back otherwise)",
           back ? "" : " (not told back to its day)");
}

static int CheckDays(const char* root, int* checked) {
  char path[1024];
  snprintf(path, sizeof path, "%s/days.txt", root);
  FILE* list = fopen(path, "r");
  if (!list) {
    printf("%s: cannot be read\n", path);
    return 1;
  }
  int failures = 0;
  char entry[256];
  while (fgets(entry, sizeof entry, list)) {
    entry[strcspn(entry, "\r\n")] = '\0';
    char* bar = strchr(entry, '|');
    if (entry[0] == '#' || !bar) continue;
    *bar = '\0';
    char said[64];
    SayDay(entry, said, sizeof said);
    if (strcmp(said, bar + 1) != 0) {
      printf("day %s: %s, not %s\n", entry, said, bar + 1);
      ++failures;
    }
    ++*checked;
  }
  fclose(list);
  return failures;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    printf("usage: verify_corpus FOLDER\n");
    return 2;
  }
  int replays = 0, bad = 0, days = 0;
  int failures = Check(argv[1], "corpus", "index.txt", false, &replays);
  failures += Check(argv[1], "bad", "expected.txt", true, &bad);
  failures += Check(argv[1], "daily", "index.txt", false, &replays);
  failures += CheckDays(argv[1], &days);
  printf("%d replays, %d bad files and %d days: %d as their lists say, %d not\n", replays, bad,
         days, replays + bad + days - failures, failures);
  return failures == 0 && replays >= 1000 && days >= 20 ? 0 : 1;
}
