#include "sdl/single_copy.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdl/files.h"
#include "texts/terminal.h"

static volatile sig_atomic_t forwardAsked = 0;

static void OnForwardSignal(int) {
  forwardAsked = 1;
}

// The name the system gives a process (its program's, cut to 15 bytes);
// empty when it cannot be read.
static void ProcessName(const char* which, char (&name)[32]) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%s/comm", which);
  name[0] = '\0';
  int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  ssize_t length = read(file, name, sizeof name - 1);
  close(file);
  name[length > 0 ? length : 0] = '\0';
}

// A process the system names as the holder of our lock is believed to be
// another copy only when it runs a program of our name: a lock on a network
// home may name a process of another machine, which must not be signalled.
static bool IsAnotherCopy(pid_t pid) {
  if (pid <= 0 || pid == getpid()) return false;
  char number[24], theirs[32], ours[32];
  snprintf(number, sizeof number, "%ld", static_cast<long>(pid));
  ProcessName(number, theirs);
  ProcessName("self", ours);
  return ours[0] && strcmp(theirs, ours) == 0;
}

static bool PlayUnguarded(const char* path, const char* why) {
  fprintf(stderr, Said().unguarded, path[0] ? path : "fendra.lock", why);
  return true;
}

bool BecomeTheOnlyCopy() {
  char path[PATH_SIZE];
  if (!DataFilePath("fendra.lock", path)) return PlayUnguarded(path, strerror(errno));
  // Never through a link, never waiting on a FIFO.
  int lock = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (lock < 0) return PlayUnguarded(path, strerror(errno));
  struct stat info;
  if (fstat(lock, &info) != 0 || !S_ISREG(info.st_mode)) {
    const char* why = S_ISREG(info.st_mode) ? strerror(errno) : NotPlainFile(info.st_mode);
    close(lock);
    return PlayUnguarded(path, why);
  }
  // A record lock, whose holder the system itself names: no process id
  // is ever taken from the file.
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(lock, F_SETLK, &whole) != 0) {
    int error = errno;
    if (error != EACCES && error != EAGAIN) {
      close(lock);
      return PlayUnguarded(path, strerror(error));
    }
    struct flock holder = {};
    holder.l_type = F_WRLCK;
    holder.l_whence = SEEK_SET;
    bool known = fcntl(lock, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK;
    close(lock);
    if (known && IsAnotherCopy(holder.l_pid)) {
      kill(holder.l_pid, SIGUSR1);
    } else {
      fprintf(stderr, Said().anotherCopyUnreachable, path);
    }
    return false;
  }
  struct sigaction action = {};
  action.sa_handler = OnForwardSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
  // The lock stays held, through this descriptor, until the process ends;
  // the process id in the file is for people to read.
  char text[32];
  int length = snprintf(text, sizeof text, "%ld\n", static_cast<long>(getpid()));
  bool named = ftruncate(lock, 0) == 0 && pwrite(lock, text, length, 0) == length;
  (void)named;
  return true;
}

bool ComeForwardAsked() {
  if (!forwardAsked) return false;
  forwardAsked = 0;
  return true;
}
