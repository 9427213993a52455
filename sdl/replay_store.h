// The Linux program's replays: every game's, in the data folder's
// replays/ (default ~/.local/share/fendra/replays/).
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include "game/model.h"
#include "sdl/files.h"

// How many of the newest replays are kept, besides each course's best.
const int KEPT_REPLAYS = 100;

// The replay's name: COURSE-SCORE-YYYYMMDDTHHMMSSZ.replay, the course's key
// in lower case and the time `when` in UTC. Where that name is taken (two
// copies of the program ending the same course with the same score in the
// same second, into one folder), the replay is COURSE-SCORE-STAMP-2.replay,
// then -3, and so on: a name is never written over.
void ReplayName(Course course, uint32_t score, time_t when, char (&name)[64]);

// Writes a game's replay under a name of its own (made whole under a
// temporary name, then linked to its name, which must be free), then lets
// go of all but the newest 100 and the best of each course (the first to
// reach that score). Only files this program could have written are let
// go: plain files, not links, with a write bit, named as replays are and
// whole replays, their course and score read from inside; each is said in
// a line on stderr. A time later than `when` counts as `when`, and the
// replay just written stays. False, said in one line on stderr, when it
// could not be written: that replay alone is lost.
bool KeepReplay(const uint8_t* bytes, size_t size, Course course, uint32_t score, time_t when);

// The newest replay kept, or false when there is none.
bool NewestReplay(char (&path)[PATH_SIZE]);
