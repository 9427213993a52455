// The corpus on this build: every replay of corpus/index.txt verifies to
// the line the index gives, and every bad file of bad/expected.txt gives
// its line and status. The same program for the Linux builds, the
// WebAssembly module under node and the Windows build under Wine, so that
// one game means one end on all of them.
//   verify_corpus FOLDER   (tests/replays)
#include <stdio.h>
#include <string.h>

#include "game/platform.h"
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

int main(int argc, char** argv) {
  if (argc != 2) {
    printf("usage: verify_corpus FOLDER\n");
    return 2;
  }
  int replays = 0, bad = 0;
  int failures = Check(argv[1], "corpus", "index.txt", false, &replays);
  failures += Check(argv[1], "bad", "expected.txt", true, &bad);
  printf("%d replays and %d bad files: %d as their lists say, %d not\n", replays, bad,
         replays + bad - failures, failures);
  return failures == 0 && replays >= 1000 ? 0 : 1;
}
