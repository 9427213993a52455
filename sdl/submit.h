// fendra --submit: replays sent to a world table (fendra-board), which
// plays each again and puts on its table the score the replay reaches.
#pragma once

// Sends each file (the newest replay kept when there is none) to the board
// at `url` (http://HOST:PORT, or https://, with any path the board lies
// under), under the player's name: `name` when given (and kept for the
// next time in the data folder), else the one kept. One line a file: its
// rank, or the board's reason. Returns 0 when the board took every file,
// 1 when it refused one, 2 when one could not be read or sent.
int SubmitReplays(const char* url, const char* name, char** files, int count);
