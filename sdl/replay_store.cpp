#include "sdl/replay_store.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replay/format.h"
#include "texts/terminal.h"

void ReplayName(Course course, uint32_t score, time_t when, char (&name)[64]) {
  struct tm utc;
  char stamp[20] = "00000000T000000Z";
  if (gmtime_r(&when, &utc)) strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  snprintf(name, sizeof name, "%s-%u-%s.replay", CourseKeys[course], score, stamp);
}

// Names taken at once by other copies: past this many the replay is lost.
const int NAME_TRIES = 1000;

// The name with the n-th suffix: -2, -3... before ".replay".
static void NumberedName(const char (&name)[64], int n, char (&numbered)[80]) {
  int stem = static_cast<int>(strlen(name) - strlen(".replay"));
  snprintf(numbered, sizeof numbered, "%.*s-%d.replay", stem, name, n);
}

// A replay of the folder: its name, its time (the name's, never later than
// now), and its course and score as its content says.
struct KeptReplay {
  char name[80];
  time_t made;
  int course;
  uint32_t score;
  dev_t device;  // the file that was read, and may alone be let go
  ino_t inode;
  bool keep;
};

// The folder's replays, so many at most: a folder filled by hand beyond
// that keeps the rest.
const int LISTED_REPLAYS = 4096;
static KeptReplay listed[LISTED_REPLAYS];
// One byte more than the largest replay, to tell a larger file.
static char fileBytes[MAX_REPLAY_BYTES + 1];

static bool AllDigits(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return length > 0;
}

static int Number(const char* digits, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (digits[i] - '0');
  return value;
}

// YYYYMMDDTHHMMSSZ, in UTC.
static bool ReadStamp(const char* stamp, time_t* when) {
  if (!AllDigits(stamp, 8) || stamp[8] != 'T' || !AllDigits(stamp + 9, 6) || stamp[15] != 'Z') {
    return false;
  }
  struct tm utc = {};
  utc.tm_year = Number(stamp, 4) - 1900;
  utc.tm_mon = Number(stamp + 4, 2) - 1;
  utc.tm_mday = Number(stamp + 6, 2);
  utc.tm_hour = Number(stamp + 9, 2);
  utc.tm_min = Number(stamp + 11, 2);
  utc.tm_sec = Number(stamp + 13, 2);
  *when = timegm(&utc);
  return true;
}

// A name this program gives a replay, COURSE-SCORE-STAMP.replay or
// COURSE-SCORE-STAMP-N.replay; the stamp's time in `made`. The course and
// the score it names are believed of no file.
static bool IsReplayName(const char* name, time_t* made) {
  if (strlen(name) >= sizeof KeptReplay().name) return false;
  for (int course = 0; course < COURSE_COUNT; ++course) {
    size_t key = strlen(CourseKeys[course]);
    if (strncmp(name, CourseKeys[course], key) != 0 || name[key] != '-') continue;
    const char* score = name + key + 1;
    const char* dash = strchr(score, '-');
    if (!dash || dash - score > 10 || !AllDigits(score, dash - score)) return false;
    const char* stamp = dash + 1;
    if (strlen(stamp) < 16 || !ReadStamp(stamp, made)) return false;
    const char* tail = stamp + 16;
    if (tail[0] == '-') {
      size_t digits = strspn(tail + 1, "0123456789");
      if (digits == 0 || digits > 4 || tail[1] == '0' || (digits == 1 && tail[1] == '1')) {
        return false;
      }
      tail += 1 + digits;
    }
    return strcmp(tail, ".replay") == 0;
  }
  return false;
}

// Reads the folder's file `name` as a replay this program could have
// written: a plain file (a link is never followed) with a write bit (one
// without is the user's "do not touch"), that reads whole as a replay.
static bool ReadOurReplay(int folder, const char* name, KeptReplay& kept) {
  int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  struct stat info;
  const char* why = nullptr;
  long size = -1;
  if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 &&
      faccessat(folder, name, W_OK, 0) == 0) {
    size = ReadOpenFile(file, fileBytes, sizeof fileBytes, &why);
  }
  close(file);
  Replay replay;
  if (size < 0 || ReadReplay(reinterpret_cast<const uint8_t*>(fileBytes), static_cast<size_t>(size),
                             &replay) != REPLAY_FINE) {
    return false;
  }
  snprintf(kept.name, sizeof kept.name, "%s", name);
  kept.course = replay.course;
  kept.score = replay.finalScore;
  kept.device = info.st_dev;
  kept.inode = info.st_ino;
  kept.keep = false;
  return true;
}

// The newest first.
static int NewerFirst(const void* a, const void* b) {
  const KeptReplay& x = *static_cast<const KeptReplay*>(a);
  const KeptReplay& y = *static_cast<const KeptReplay*>(b);
  if (x.made != y.made) return x.made > y.made ? -1 : 1;
  return strcmp(y.name, x.name);
}

// The folder's replays, newest first; how many. A time later than `now`
// (a clock once set ahead) counts as `now`; the replay named `newest`
// counts as later than any.
static int ListReplays(DIR* folder, time_t now, const char* newest) {
  int count = 0;
  while (struct dirent* entry = readdir(folder)) {
    if (count == LISTED_REPLAYS) break;
    KeptReplay& replay = listed[count];
    if (!IsReplayName(entry->d_name, &replay.made)) continue;
    if (!ReadOurReplay(dirfd(folder), entry->d_name, replay)) continue;
    if (replay.made > now) replay.made = now;
    if (newest && strcmp(replay.name, newest) == 0) replay.made = now + 1;
    ++count;
  }
  qsort(listed, count, sizeof listed[0], NewerFirst);
  return count;
}

// Lets go of the file only if it is still the one that was read.
static bool LetGo(int folder, const KeptReplay& replay) {
  struct stat info;
  if (fstatat(folder, replay.name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      info.st_dev != replay.device || info.st_ino != replay.inode) {
    return false;
  }
  return unlinkat(folder, replay.name, 0) == 0;
}

static void LetGoOfOldReplays(const char* folderPath, const char* newest, time_t now) {
  DIR* folder = opendir(folderPath);
  if (!folder) return;
  int count = ListReplays(folder, now, newest);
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
    if (!listed[i].keep && LetGo(dirfd(folder), listed[i])) {
      fprintf(stderr, Said().replayLetGo, listed[i].name);
    }
  }
  closedir(folder);
}

// Writes the replay at `path` (whose name is `name`), or where that name is
// taken under the first free numbered one; the name used in `chosen`.
static bool WriteUnderFreeName(const uint8_t* bytes, size_t size, const char (&name)[64],
                               char (&path)[PATH_SIZE], char (&chosen)[80], const char** why) {
  char folder[PATH_SIZE];
  FolderOf(path, folder);
  snprintf(chosen, sizeof chosen, "%s", name);
  for (int n = 2;; ++n) {
    if (WriteNewFile(path, reinterpret_cast<const char*>(bytes), size, why)) return true;
    if (errno != EEXIST || n > NAME_TRIES) return false;
    NumberedName(name, n, chosen);
    if (snprintf(path, sizeof path, "%s/%s", folder, chosen) >= PATH_SIZE) {
      *why = Said().pathTooLong;
      return false;
    }
  }
}

bool KeepReplay(const uint8_t* bytes, size_t size, Course course, uint32_t score, time_t when) {
  char name[64], file[80], chosen[80], path[PATH_SIZE] = "";
  char reason[REASON_SIZE];
  ReplayName(course, score, when, name);
  snprintf(file, sizeof file, "replays/%s", name);
  const char* why = reason;
  if (!DataFileToWrite(file, path, reason) ||
      !WriteUnderFreeName(bytes, size, name, path, chosen, &why)) {
    fprintf(stderr, Said().replayNotKept, path[0] ? path : name, why);
    return false;
  }
  char folder[PATH_SIZE];
  FolderOf(path, folder);
  LetGoOfOldReplays(folder, chosen, when);
  return true;
}

bool NewestReplay(char (&path)[PATH_SIZE]) {
  if (!DataFilePath("replays/x", path)) return false;
  char folderPath[PATH_SIZE];
  FolderOf(path, folderPath);
  DIR* folder = opendir(folderPath);
  if (!folder) return false;
  int count = ListReplays(folder, time(nullptr), nullptr);
  closedir(folder);
  if (count == 0) return false;
  return snprintf(path, sizeof path, "%s/%s", folderPath, listed[0].name) < PATH_SIZE;
}
