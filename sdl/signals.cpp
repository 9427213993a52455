#include "sdl/signals.h"

#include <pthread.h>
#include <signal.h>

static const int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
const int END_SIGNAL_COUNT = 3;
static struct sigaction keptActions[END_SIGNAL_COUNT];
static sigset_t watched, keptMask;
static pthread_t watcher;
static bool watching;
static volatile sig_atomic_t endAsked, forwardAsked, stopping;
static Uint32 signalEvent;

// A thread that does not block the signals (one started before they were
// watched) runs this: the signal is passed on to the watcher.
static void PassOn(int signal) {
  pthread_kill(watcher, signal);
}

// Without a watcher (no thread could be made) the loop sees the mark at
// its next event.
static void MarkEnd(int) {
  endAsked = 1;
}

static void* Watch(void*) {
  for (;;) {
    int signal;
    if (sigwait(&watched, &signal) != 0) continue;
    if (stopping) return nullptr;
    if (signal == SIGUSR1) {
      forwardAsked = 1;
    } else {
      endAsked = 1;
    }
    SDL_Event event = {};
    event.type = signalEvent;
    SDL_PushEvent(&event);  // wakes the loop
  }
}

void WatchSignals(Uint32 eventType) {
  signalEvent = eventType;
  endAsked = forwardAsked = stopping = 0;
  sigemptyset(&watched);
  sigaddset(&watched, SIGUSR1);
  for (int i = 0; i < END_SIGNAL_COUNT; ++i) {
    sigaction(END_SIGNALS[i], nullptr, &keptActions[i]);
    if (keptActions[i].sa_handler != SIG_IGN) sigaddset(&watched, END_SIGNALS[i]);
  }
  pthread_sigmask(SIG_BLOCK, &watched, &keptMask);
  watching = pthread_create(&watcher, nullptr, Watch, nullptr) == 0;
  if (!watching) pthread_sigmask(SIG_SETMASK, &keptMask, nullptr);
  struct sigaction action = {};
  action.sa_handler = watching ? PassOn : MarkEnd;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < END_SIGNAL_COUNT; ++i) {
    if (sigismember(&watched, END_SIGNALS[i])) sigaction(END_SIGNALS[i], &action, nullptr);
  }
}

void StopWatchingSignals() {
  if (watching) {
    stopping = 1;
    pthread_kill(watcher, SIGUSR1);
    pthread_join(watcher, nullptr);
    watching = false;
  }
  pthread_sigmask(SIG_SETMASK, &keptMask, nullptr);
  for (int i = 0; i < END_SIGNAL_COUNT; ++i) sigaction(END_SIGNALS[i], &keptActions[i], nullptr);
}

bool EndSignalled() {
  return endAsked;
}

bool ForwardSignalled() {
  if (!forwardAsked) return false;
  forwardAsked = 0;
  return true;
}
