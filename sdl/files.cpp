#include "sdl/files.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "texts/terminal.h"

// Makes every missing folder of `path`, as mkdir -p does; a part that is
// a file fails with ENOTDIR.
static bool MakeFolders(char* path) {
  for (char* slash = strchr(path + 1, '/');; slash = strchr(slash + 1, '/')) {
    if (slash) *slash = '\0';
    bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
    if (slash) *slash = '/';
    if (!made) return false;
    if (!slash) break;
  }
  struct stat info;
  if (stat(path, &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

// `first` then `second` in `path`; false, with nothing cut, when they do
// not fit.
static bool Join(char (&path)[PATH_SIZE], const char* first, const char* second) {
  size_t a = strlen(first), b = strlen(second);
  if (a + b >= sizeof path) return false;
  memmove(path, first, a);
  memcpy(path + a, second, b + 1);
  return true;
}

bool DataFilePath(const char* name, char (&path)[PATH_SIZE]) {
  char folder[PATH_SIZE];
  const char* data = getenv("XDG_DATA_HOME");
  const char* home = data;
  const char* below = "/fendra";
  if (!data || data[0] != '/') {
    home = getenv("HOME");
    if (!home || home[0] != '/') {
      struct passwd* user = getpwuid(getuid());
      home = user ? user->pw_dir : "/tmp";
    }
    below = "/.local/share/fendra";
  }
  char slashName[64];
  snprintf(slashName, sizeof slashName, "/%s", name);
  if (!Join(folder, home, below) || !Join(path, folder, slashName)) {
    path[0] = '\0';
    errno = ENAMETOOLONG;
    return false;
  }
  bool made = MakeFolders(folder);
  return made;
}

bool DataFileToWrite(const char* name, char (&path)[PATH_SIZE], char (&reason)[REASON_SIZE]) {
  char folder[PATH_SIZE];
  bool made = DataFilePath(name, path);
  FolderOf(path, folder);
  if (made && strchr(name, '/')) {
    made = mkdir(folder, 0700) == 0 || errno == EEXIST;
    struct stat info;
    if (made && (stat(folder, &info) != 0 || !S_ISDIR(info.st_mode))) {
      made = false;
      errno = ENOTDIR;
    }
  }
  if (made) return true;
  int error = errno;
  if (error == ENAMETOOLONG) {
    snprintf(reason, sizeof reason, "%s", Said().pathTooLong);
  } else if (error == ENOTDIR) {
    char part[PATH_SIZE];
    FirstNotAFolder(folder, part);
    snprintf(reason, sizeof reason, Said().notFolder, part);
  } else {
    snprintf(reason, sizeof reason, Said().folderNotMade, folder, strerror(error));
  }
  return false;
}

void TunePath(char (&path)[PATH_SIZE]) {
  char self[PATH_SIZE];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    snprintf(path, sizeof path, "wallo.ogg");
    return;
  }
  self[length] = '\0';
  char* slash = strrchr(self, '/');
  if (slash) *slash = '\0';
  // A folder too deep for the names after it has no tune to be found.
  if (Join(path, self, "/wallo.ogg") && access(path, R_OK) == 0) return;
  if (!Join(path, self, "/../share/games/fendra/wallo.ogg")) path[0] = '\0';
}

const char* NotPlainFile(mode_t mode) {
  if (S_ISFIFO(mode)) return Said().isFifo;
  if (S_ISDIR(mode)) return Said().isFolder;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return Said().isDevice;
  if (S_ISSOCK(mode)) return Said().isSocket;
  return Said().notPlainFile;
}

long ReadWholeFile(const char* path, char* buffer, size_t capacity, const char** why) {
  // Without waiting: a FIFO with no writer would hold the open for good.
  int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    *why = strerror(errno);
    return -1;
  }
  long size = ReadOpenFile(file, buffer, capacity, why);
  int error = errno;
  close(file);
  errno = error;
  return size;
}

long ReadOpenFile(int file, char* buffer, size_t capacity, const char** why) {
  struct stat info;
  if (fstat(file, &info) != 0) {
    *why = strerror(errno);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    *why = NotPlainFile(info.st_mode);
    errno = EINVAL;
    return -1;
  }
  size_t size = 0;
  while (size < capacity) {
    ssize_t n = read(file, buffer + size, capacity - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = strerror(errno);
      return -1;
    }
    if (n == 0) break;
    size += static_cast<size_t>(n);
  }
  return static_cast<long>(size);
}

// Where a write of `path` lands: the file itself, or the end of the chain
// of symbolic links it starts, which stay links. False for a chain that
// loops or runs too long.
static bool FollowLinks(const char* path, char (&target)[PATH_SIZE]) {
  snprintf(target, sizeof target, "%s", path);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(target, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char link[PATH_SIZE];
    ssize_t length = readlink(target, link, sizeof link - 1);
    if (length <= 0) return false;
    link[length] = '\0';
    if (link[0] == '/') {
      snprintf(target, sizeof target, "%s", link);
    } else {  // relative to the link's own folder
      char* slash = strrchr(target, '/');
      size_t folder = slash ? static_cast<size_t>(slash - target) + 1 : 0;
      if (folder + strlen(link) >= sizeof target) return false;
      snprintf(target + folder, sizeof target - folder, "%s", link);
    }
  }
  errno = ELOOP;
  return false;
}

void FirstNotAFolder(const char* path, char (&part)[PATH_SIZE]) {
  snprintf(part, sizeof part, "%s", path);
  for (char* slash = strchr(part + 1, '/');; slash = strchr(slash + 1, '/')) {
    if (slash) *slash = '\0';
    struct stat info;
    if (stat(part, &info) == 0 && !S_ISDIR(info.st_mode)) return;
    if (!slash) return;
    *slash = '/';
  }
}

void FolderOf(const char* path, char (&folder)[PATH_SIZE]) {
  snprintf(folder, sizeof folder, "%s", path);
  char* slash = strrchr(folder, '/');
  if (!slash) {
    snprintf(folder, sizeof folder, ".");
  } else {
    slash[slash == folder ? 1 : 0] = '\0';  // the root keeps its slash
  }
}

// The rename reaches the disk with the folder's own entry.
static void SyncFolderOf(const char* path) {
  char folder[PATH_SIZE];
  FolderOf(path, folder);
  int handle = open(folder, O_RDONLY | O_DIRECTORY);
  if (handle < 0) return;
  fsync(handle);
  close(handle);
}

static bool Fail(const char** why, const char* reason) {
  *why = reason;
  return false;
}

// Writes the bytes into `file`, flushes them to the disk and closes it;
// 0, or the system's reason.
static int WriteWholeAndClose(int file, const char* bytes, size_t size) {
  size_t written = 0;
  int error = 0;
  while (written < size) {
    ssize_t n = write(file, bytes + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    written += static_cast<size_t>(n);
  }
  if (!error && fsync(file) != 0) error = errno;
  if (close(file) != 0 && !error) error = errno;
  return error;
}

// File systems that have no hard links (FAT on a memory card, some network
// and synced ones) say so with these.
static bool LinksUnsupported(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

bool WriteNewFile(const char* path, const char* bytes, size_t size, const char** why) {
  char temporary[PATH_SIZE + 32];
  snprintf(temporary, sizeof temporary, "%s.%ld.new", path, static_cast<long>(getpid()));
  unlink(temporary);  // one left by a copy of ours that had this number
  int file = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file < 0) return Fail(why, strerror(errno));
  int error = WriteWholeAndClose(file, bytes, size);
  // link(2) never replaces a file: a name taken is EEXIST.
  if (!error && link(temporary, path) != 0) error = errno;
  unlink(temporary);
  if (LinksUnsupported(error)) {
    // Written in place instead, in a file only this call made.
    file = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) {
      error = errno;
    } else {
      error = WriteWholeAndClose(file, bytes, size);
      if (error) unlink(path);
    }
  }
  if (error) {
    errno = error;
    return Fail(why, strerror(error));
  }
  SyncFolderOf(path);
  return true;
}

bool ReplaceFile(const char* path, const char* bytes, size_t size, const char** why) {
  char target[PATH_SIZE];
  if (!FollowLinks(path, target)) return Fail(why, strerror(errno));
  // The file as it was: its rights (a private file stays private), its
  // owner and group where we may set them. One without any write bit is
  // the user's "do not touch", kept even from root.
  struct stat old;
  bool existed = stat(target, &old) == 0;
  if (existed &&
      (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 || access(target, W_OK) != 0)) {
    return Fail(why, S_ISREG(old.st_mode) ? Said().readOnly : NotPlainFile(old.st_mode));
  }
  char temporary[PATH_SIZE + 32];
  snprintf(temporary, sizeof temporary, "%s.%ld.new", target, static_cast<long>(getpid()));
  // Made anew, never through whatever lies at its name: a link there
  // would carry the scores, or the old file's rights, elsewhere.
  unlink(temporary);
  int file = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, existed ? 0600 : 0644);
  if (file < 0) return Fail(why, strerror(errno));
  bool whole = true;
  if (existed) {
    // Another's file keeps its owner where we may set it; where we may not
    // it becomes ours, with the same rights.
    if (fchown(file, old.st_uid, old.st_gid) != 0) errno = 0;
    whole = fchmod(file, old.st_mode & 07777) == 0;
  }
  int error = 0;
  if (whole) {
    error = WriteWholeAndClose(file, bytes, size);
    whole = error == 0;
  } else {
    error = errno;
    close(file);
  }
  if (whole && rename(temporary, target) != 0) whole = false, error = errno;
  if (!whole) {
    unlink(temporary);
    return Fail(why, strerror(error ? error : EIO));
  }
  SyncFolderOf(target);
  return true;
}
