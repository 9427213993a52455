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
// in lower case and the time `when` in UTC.
void ReplayName(Course course, uint32_t score, time_t when, char (&name)[64]);

// Writes a game's replay as the score file is written (a temporary file,
// then a rename), then lets go of all but the newest 100 and the best of
// each course (the first to reach that score). False, said in one line on
// stderr, when it could not be written: that replay alone is lost.
bool KeepReplay(const uint8_t* bytes, size_t size, Course course, uint32_t score, time_t when);

// The newest replay kept, or false when there is none.
bool NewestReplay(char (&path)[PATH_SIZE]);
