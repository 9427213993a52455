#include "replay/recorder.h"

#include <string.h>

#include "replay/digest.h"
#include "replay/format.h"

// The file grows in place: the header, then the runs as they end. The
// checkpoints wait apart until the inputs are complete. A step adds at most
// one byte of runs (a run of one step is one byte, and a longer run never
// takes more bytes than steps), so a day of steps fits.
static uint8_t file[MAX_REPLAY_BYTES];
static uint32_t checkpoints[MAX_REPLAY_CHECKPOINTS];

static struct {
  bool recording;
  uint32_t steps;
  uint32_t inputBytes;  // runs written so far
  uint8_t runInputs;    // the run still open
  uint32_t runLength;
} recorder;

static void WriteU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void StartRecording(Course course, uint32_t seed, uint32_t startHiScore) {
  memcpy(file, REPLAY_MAGIC, sizeof REPLAY_MAGIC);
  WriteU16(file + 4, REPLAY_FORMAT_VERSION);
  WriteU16(file + 6, RULES_VERSION);
  file[8] = static_cast<uint8_t>(course);
  WriteU32(file + 9, seed);
  WriteU32(file + 13, startHiScore);
  recorder.recording = true;
  recorder.steps = 0;
  recorder.inputBytes = 0;
  recorder.runLength = 0;
}

// A run's byte, and the LEB128 rest of a long one, at `at`; returns where
// the next run goes.
static uint8_t* WriteRun(uint8_t* at, uint8_t inputs, uint32_t length) {
  if (length <= SHORT_RUN_MAX) {
    *at++ = static_cast<uint8_t>(inputs | (length - 1) << RUN_SHIFT);
    return at;
  }
  *at++ = static_cast<uint8_t>(inputs | SHORT_RUN_MAX << RUN_SHIFT);
  uint32_t extra = length - SHORT_RUN_MAX - 1;
  do {
    uint8_t byte = extra & 0x7F;
    extra >>= 7;
    *at++ = static_cast<uint8_t>(byte | (extra ? 0x80 : 0));
  } while (extra);
  return at;
}

static uint8_t* RunsEnd() {
  return file + REPLAY_HEADER_BYTES + recorder.inputBytes;
}

void RecordStep(uint8_t inputs) {
  if (!recorder.recording) return;
  if (recorder.steps == MAX_REPLAY_STEPS) {
    recorder.recording = false;  // a game longer than a day: not kept
    return;
  }
  if (recorder.runLength > 0 && inputs != recorder.runInputs) {
    uint8_t* end = WriteRun(RunsEnd(), recorder.runInputs, recorder.runLength);
    recorder.inputBytes = static_cast<uint32_t>(end - (file + REPLAY_HEADER_BYTES));
    recorder.runLength = 0;
  }
  recorder.runInputs = inputs;
  ++recorder.runLength;
  ++recorder.steps;
  if (recorder.steps % CHECKPOINT_STEPS == 0) {
    checkpoints[recorder.steps / CHECKPOINT_STEPS - 1] = StateDigest(game);
  }
}

bool RecordingWhole() {
  return recorder.recording;
}

uint32_t RecordedSteps() {
  return recorder.steps;
}

// The open run is written after the closed ones but stays open, so the
// game may go on and be finished again.
const uint8_t* FinishRecording(size_t* size) {
  if (!recorder.recording) return nullptr;
  uint8_t* at = RunsEnd();
  if (recorder.runLength > 0) at = WriteRun(at, recorder.runInputs, recorder.runLength);
  WriteU32(file + 17, static_cast<uint32_t>(at - (file + REPLAY_HEADER_BYTES)));
  uint32_t count = recorder.steps / CHECKPOINT_STEPS;
  WriteU32(at, count);
  at += 4;
  for (uint32_t i = 0; i < count; ++i, at += 4) WriteU32(at, checkpoints[i]);
  WriteU32(at, recorder.steps);
  WriteU32(at + 4, game.score);
  at += 16;
  SealReplay(file, static_cast<size_t>(at - file));
  *size = static_cast<size_t>(at - file);
  return file;
}
