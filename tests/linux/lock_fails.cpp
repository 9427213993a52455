// Loaded before the program (LD_PRELOAD): every lock asked for on a file
// named fendra.lock fails with ENOLCK, as it does on a network home whose
// lock service is not running. Other files and other commands pass.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

static bool IsTheLock(int fd) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  const char* slash = strrchr(path, '/');
  return slash && strcmp(slash + 1, "fendra.lock") == 0;
}

static bool Refused(int fd, int command) {
  bool locking = command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK ||
                 command == F_OFD_SETLKW;
  return locking && IsTheLock(fd);
}

typedef int (*Fcntl)(int, int, ...);

// The command's one argument (an int or a pointer, passed alike), then the
// system's own function of that name, unless the lock is refused.
static int Call(const char* name, int fd, int command, va_list arguments) {
  void* argument = va_arg(arguments, void*);
  if (Refused(fd, command)) return errno = ENOLCK, -1;
  Fcntl real = reinterpret_cast<Fcntl>(dlsym(RTLD_NEXT, name));
  return real(fd, command, argument);
}

extern "C" int fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  int result = Call("fcntl", fd, command, arguments);
  va_end(arguments);
  return result;
}

extern "C" int fcntl64(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  int result = Call("fcntl64", fd, command, arguments);
  va_end(arguments);
  return result;
}

extern "C" int flock(int fd, int operation) {
  if (IsTheLock(fd)) return errno = ENOLCK, -1;
  typedef int (*Flock)(int, int);
  return reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"))(fd, operation);
}
