// Today's game's result, to share: once the day's game is over and its
// replay kept, one line on stdout with the date, the course, the score and
// the link that plays the game on the page.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Where the shared link leads: the game's page.
extern const char SHARE_PAGE[];

// The day whose game is shared when its replay is kept.
void ShareDailyResult(int32_t day);
// Says the line when `replay` is that day's game (its course and seed).
void ShareIfDaily(const uint8_t* replay, size_t size, uint32_t score);
// "1,234": the score as the line writes it.
void ScoreWithThousands(uint32_t score, char (&text)[16]);
