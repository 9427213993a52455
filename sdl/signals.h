// The signals the program answers while its window is open: TERM (a
// logout, kill), INT (Ctrl+C) and HUP (the terminal closed) end it as
// closing it does, score saved; USR1 (a second copy starting) brings it
// forward. They are taken by a thread of their own and arrive as events,
// so the loop sleeps until something happens, and a second signal never
// cuts a file being written. A signal ignored at start stays ignored:
// nohup's HUP, a background job's INT.
#pragma once

#include <SDL.h>

// Before SDL starts its threads, so that they leave these signals to the
// watcher. `eventType` is the SDL event each one is sent as.
void WatchSignals(Uint32 eventType);
void StopWatchingSignals();

// True once since an ending signal came.
bool EndSignalled();
// True once since USR1 came.
bool ForwardSignalled();
