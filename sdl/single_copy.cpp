#include "sdl/single_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include "sdl/files.h"

static volatile sig_atomic_t forwardAsked = 0;

static void OnForwardSignal(int) {
  forwardAsked = 1;
}

bool BecomeTheOnlyCopy() {
  char path[PATH_SIZE];
  if (!DataFilePath("fendra.lock", path)) return true;
  int lock = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return true;
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    // Another copy holds it: it has written its process id there.
    char text[32] = {};
    ssize_t length = pread(lock, text, sizeof text - 1, 0);
    long pid = length > 0 ? strtol(text, nullptr, 10) : 0;
    if (pid > 0) kill(static_cast<pid_t>(pid), SIGUSR1);
    close(lock);
    return false;
  }
  struct sigaction action = {};
  action.sa_handler = OnForwardSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
  char text[32];
  int length = snprintf(text, sizeof text, "%ld\n", static_cast<long>(getpid()));
  // The lock stays held, through this descriptor, until the process ends.
  // A copy that cannot write its name plays all the same; a second start
  // then finds no one to call forward.
  bool named = ftruncate(lock, 0) == 0 && pwrite(lock, text, length, 0) == length;
  (void)named;
  return true;
}

bool ComeForwardAsked() {
  if (!forwardAsked) return false;
  forwardAsked = 0;
  return true;
}
