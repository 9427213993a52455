// What the screens need of a front end beyond the game's own seam
// (game/platform.h): the window title, the high-score file, the music and
// the effects. The SDL and web front ends each define these.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "game/model.h"

// The window's title, in Shift-JIS as the game's texts are.
void ShellSetTitle(const char* title);
// The course's high score as the file holds it now (0 when it holds none).
uint32_t ShellReadHiScore(Course course);
// Rewrites the course's key; a failed write loses the score, never the file.
void ShellWriteHiScore(Course course, uint32_t hiScore);
// The tune from its beginning, then its loop, until the stop.
void ShellStartMusic();
void ShellStopMusic();
// Cuts off an effect that still sounds.
void ShellStopEffects();
// Keeps the replay of a game that has just ended (on the course with the
// score given); a replay that cannot be kept is lost alone.
void ShellKeepReplay(const uint8_t* bytes, size_t size, Course course, uint32_t score);
// What a replay watched is doing, in words beside the caption's (paused,
// at its end, parted from its file), in Shift-JIS; empty for nothing to
// say. A front end whose caption is all the player sees may ignore it.
void ShellSayWatching(const char* words);
