// The Linux program from its start until the screen shows its course
// screen, the median of RUNS: the X server's screen is read every
// millisecond at one pixel of the window, as the Windows figure reads the
// screen's pixels, until it has the course screen's colour there.
// Usage: native_launch RUNS X Y RRGGBB PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

static double Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

static unsigned long ScreenPixel(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel & 0xFFFFFF;
}

int main(int argc, char** argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: native_launch RUNS X Y RRGGBB PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  int runs = atoi(argv[1]), x = atoi(argv[2]), y = atoi(argv[3]);
  unsigned long colour = strtoul(argv[4], nullptr, 16);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    fprintf(stderr, "native_launch: no display\n");
    return 1;
  }
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    double start = Now();
    pid_t child = fork();
    if (child == 0) {
      execv(argv[5], argv + 5);
      _exit(127);
    }
    double shown = -1;
    while (Now() - start < 10000) {
      if (ScreenPixel(display, x, y) == colour) {
        shown = Now() - start;
        break;
      }
      usleep(1000);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (shown >= 0) times.push_back(shown);
    usleep(300000);
  }
  if (times.empty()) {
    printf("no course screen seen\n");
    return 1;
  }
  std::sort(times.begin(), times.end());
  printf("median of %zu: %.0f ms (fastest %.0f, slowest %.0f)\n", times.size(),
         times[(times.size() - 1) / 2], times.front(), times.back());
  return 0;
}
