#include "sdl/replay_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "replay/format.h"
#include "texts/terminal.h"

void ReplayName(Course course, uint32_t score, time_t when, char (&name)[64]) {
  struct tm utc;
  char stamp[20] = "00000000T000000Z";
  if (gmtime_r(&when, &utc)) strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  snprintf(name, sizeof name, "%s-%u-%s.replay", CourseKeys[course], score, stamp);
}

// A replay of the folder, as its name tells.
struct KeptReplay {
  char name[64];
  char stamp[17];  // YYYYMMDDTHHMMSSZ: in the order of time
  int course;
  uint32_t score;
  bool keep;
};

// The folder's replays, so many at most: a folder filled by hand beyond
// that keeps the rest.
const int LISTED_REPLAYS = 4096;
static KeptReplay listed[LISTED_REPLAYS];

static bool AllDigits(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return length > 0;
}

// Reads a name of ours; false for any other file.
static bool ReadName(const char* name, KeptReplay& replay) {
  size_t length = strlen(name);
  if (length >= sizeof replay.name) return false;
  for (int course = 0; course < COURSE_COUNT; ++course) {
    size_t key = strlen(CourseKeys[course]);
    if (strncmp(name, CourseKeys[course], key) != 0 || name[key] != '-') continue;
    const char* score = name + key + 1;
    const char* dash = strchr(score, '-');
    if (!dash || dash - score > 10 || !AllDigits(score, dash - score)) return false;
    unsigned long long value = strtoull(score, nullptr, 10);
    const char* stamp = dash + 1;
    if (value > UINT32_MAX || strlen(stamp) != 16 + 7 || strcmp(stamp + 16, ".replay") != 0 ||
        !AllDigits(stamp, 8) || stamp[8] != 'T' || !AllDigits(stamp + 9, 6) || stamp[15] != 'Z') {
      return false;
    }
    memcpy(replay.name, name, length + 1);
    memcpy(replay.stamp, stamp, 16);
    replay.stamp[16] = '\0';
    replay.course = course;
    replay.score = static_cast<uint32_t>(value);
    replay.keep = false;
    return true;
  }
  return false;
}

// The newest first.
static int NewerFirst(const void* a, const void* b) {
  const KeptReplay& x = *static_cast<const KeptReplay*>(a);
  const KeptReplay& y = *static_cast<const KeptReplay*>(b);
  int order = strcmp(y.stamp, x.stamp);
  return order ? order : strcmp(y.name, x.name);
}

// The folder's replays, newest first; how many.
static int ListReplays(DIR* folder) {
  int count = 0;
  while (struct dirent* entry = readdir(folder)) {
    if (count < LISTED_REPLAYS && ReadName(entry->d_name, listed[count])) ++count;
  }
  qsort(listed, count, sizeof listed[0], NewerFirst);
  return count;
}

static void LetGoOfOldReplays(const char* folderPath) {
  DIR* folder = opendir(folderPath);
  if (!folder) return;
  int count = ListReplays(folder);
  int best[COURSE_COUNT] = {-1, -1, -1, -1};
  for (int i = 0; i < count; ++i) {
    listed[i].keep = i < KEPT_REPLAYS;
    int& b = best[listed[i].course];
    // Newest first: an older replay of the same score is the first to reach it.
    if (b < 0 || listed[i].score >= listed[b].score) b = i;
  }
  for (int b : best) {
    if (b >= 0) listed[b].keep = true;
  }
  for (int i = 0; i < count; ++i) {
    if (!listed[i].keep) unlinkat(dirfd(folder), listed[i].name, 0);
  }
  closedir(folder);
}

bool KeepReplay(const uint8_t* bytes, size_t size, Course course, uint32_t score, time_t when) {
  char name[64], file[80], path[PATH_SIZE] = "";
  char reason[REASON_SIZE];
  ReplayName(course, score, when, name);
  snprintf(file, sizeof file, "replays/%s", name);
  const char* why = nullptr;
  if (!DataFileToWrite(file, path, reason)) {
    why = reason;
  } else {
    ReplaceFile(path, reinterpret_cast<const char*>(bytes), size, &why);
  }
  if (why) {
    fprintf(stderr, Said().replayNotKept, path[0] ? path : name, why);
    return false;
  }
  char folder[PATH_SIZE];
  FolderOf(path, folder);
  LetGoOfOldReplays(folder);
  return true;
}

bool NewestReplay(char (&path)[PATH_SIZE]) {
  if (!DataFilePath("replays/x", path)) return false;
  char folderPath[PATH_SIZE];
  FolderOf(path, folderPath);
  DIR* folder = opendir(folderPath);
  if (!folder) return false;
  int count = ListReplays(folder);
  closedir(folder);
  if (count == 0) return false;
  return snprintf(path, sizeof path, "%s/%s", folderPath, listed[0].name) < PATH_SIZE;
}
