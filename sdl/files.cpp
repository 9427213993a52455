#include "sdl/files.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes every missing folder of `path`, as mkdir -p does.
static bool MakeFolders(char* path) {
  for (char* slash = strchr(path + 1, '/');; slash = strchr(slash + 1, '/')) {
    if (slash) *slash = '\0';
    bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
    if (slash) *slash = '/';
    if (!made) return false;
    if (!slash) break;
  }
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool DataFilePath(const char* name, char (&path)[PATH_SIZE]) {
  char folder[PATH_SIZE - 64];  // room for the file's name after it
  const char* data = getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') {
    snprintf(folder, sizeof folder, "%s/fendra", data);
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') {
      struct passwd* user = getpwuid(getuid());
      home = user ? user->pw_dir : "/tmp";
    }
    snprintf(folder, sizeof folder, "%s/.local/share/fendra", home);
  }
  bool made = MakeFolders(folder);
  snprintf(path, sizeof path, "%s/%.40s", folder, name);
  return made;
}

void TunePath(char (&path)[PATH_SIZE]) {
  char self[PATH_SIZE - 64];  // room for the file names after it
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    snprintf(path, sizeof path, "wallo.ogg");
    return;
  }
  self[length] = '\0';
  char* slash = strrchr(self, '/');
  if (slash) *slash = '\0';
  snprintf(path, sizeof path, "%s/wallo.ogg", self);
  if (access(path, R_OK) == 0) return;
  snprintf(path, sizeof path, "%s/../share/games/fendra/wallo.ogg", self);
}

long ReadWholeFile(const char* path, char* buffer, size_t capacity) {
  FILE* file = fopen(path, "rb");
  if (!file) return -1;
  size_t size = fread(buffer, 1, capacity, file);
  bool failed = ferror(file) != 0;
  fclose(file);
  return failed ? -1 : static_cast<long>(size);
}

bool ReplaceFile(const char* path, const char* bytes, size_t size) {
  char temporary[PATH_SIZE + 32];
  snprintf(temporary, sizeof temporary, "%s.%ld.new", path, static_cast<long>(getpid()));
  int file = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return false;
  size_t written = 0;
  while (written < size) {
    ssize_t n = write(file, bytes + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  bool whole = written == size && fsync(file) == 0;
  if (close(file) != 0) whole = false;
  if (!whole || rename(temporary, path) != 0) {
    unlink(temporary);
    return false;
  }
  return true;
}
