// The frame records and the line fan as the native painter draws them, and
// the files the Windows painter's frames live in: a frame_dump output, or
// its copy kept in tests/frames/reference (the same bytes, gzip'd).
#pragma once

#include <stdint.h>

#include <string>

#include "canvas/frame.h"
#include "game/model.h"

// Record `index` painted natively on white; `state` is left as the paint
// leaves it (the painter raises the high score to the score).
void PaintRecordNatively(int index, Frame& frame, GameState& state);
void PaintLineFanNatively(Frame& frame);

// Reads a frame file: the high score after the paint (4 bytes), then the
// pixels, 0x00RRGGBB, rows top down; plain or gzip'd.
bool ReadFrameFile(const std::string& path, Frame& frame, uint32_t* head);

// How many pixels differ, the first few written into `first`.
int CompareFrames(const Frame& drawn, const Frame& expected, std::string* first);

// A frame as a PPM file, for a look where two differ.
void KeepFrame(const Frame& frame, const std::string& path);

// The name of record `index`'s file ("frame-07"); the fan's is "lines".
std::string FrameFileName(int index);
