/*
 * Speaks systemd's notification protocol: it sends one datagram per state to a Unix socket and
 * reads the watchdog settings, taking the environment afresh at each call.
 */
#include "board/notify.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "board/url.h"

bool NotifySystemd(const char* state) {
  const char* path = getenv("NOTIFY_SOCKET");
  if (!path || (path[0] != '/' && path[0] != '@')) return false;
  struct sockaddr_un address;
  memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  size_t length = strlen(path);
  if (length >= sizeof address.sun_path) return false;
  memcpy(address.sun_path, path, length);
  if (path[0] == '@') address.sun_path[0] = '\0';  // an abstract socket
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Only the bytes in use are counted: an abstract name is as long as this size says, so trailing
  // zeros would name another socket.
  socklen_t size = static_cast<socklen_t>(offsetof(struct sockaddr_un, sun_path) + length);
  ssize_t sent = sendto(fd, state, strlen(state), MSG_NOSIGNAL,
                        reinterpret_cast<struct sockaddr*>(&address), size);
  close(fd);
  return sent == static_cast<ssize_t>(strlen(state));
}

long long WatchdogMicroseconds() {
  const char* pid = getenv("WATCHDOG_PID");
  // An absent WATCHDOG_PID counts as meant for this process.
  if (pid && WholeNumber(pid, 1, 1LL << 31) != getpid()) return 0;
  const char* usec = getenv("WATCHDOG_USEC");
  if (!usec) return 0;
  long long interval = WholeNumber(usec, 1, 1LL << 40);
  return interval > 0 ? interval : 0;
}
