// One full frame painted by the native painter with all 64 slots busy (the
// record "64 busy slots in play" that the frame comparison also paints;
// the painter paints every pixel, its ground included),
// against one copy of the whole frame, side by side; each the fastest of
// 20 rounds.
// Usage: frame_rate [FRAMES]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "canvas/draw.h"
#include "canvas/playfield.h"
#include "tests/frames/records.h"

static double Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

static Frame frame, copy;
static PlayfieldPictures pictures;

// Each figure is the fastest of ROUNDS rounds of frames / ROUNDS frames each,
// so that a moment's load on the machine (another process, a collection in
// the browser) does not enter it.
const int ROUNDS = 20;

template <typename Work>
static double FastestRound(int frames, Work work) {
  const int perRound = frames / ROUNDS > 0 ? frames / ROUNDS : 1;
  double best = 1e30;
  for (int round = 0; round < ROUNDS; ++round) {
    double start = Now();
    for (int i = 0; i < perRound; ++i) work(i);
    double took = (Now() - start) / perRound;
    if (took < best) best = took;
  }
  return best;
}

int main(int argc, char** argv) {
  const int frames = argc > 1 ? atoi(argv[1]) : 2000;
  const int BUSY_RECORD = 7;
  if (!LoadPlayfieldPictures(pictures)) return 1;
  GameState state;
  MakeFrameRecord(BUSY_RECORD, state);
  // A warm-up first: a WebAssembly engine runs code from a quick first
  // compilation until it has optimised what runs often.
  for (int i = 0; i < frames / 2; ++i) PaintPlayfield(frame, state, pictures);
  double painted = FastestRound(frames, [&](int) { PaintPlayfield(frame, state, pictures); });
  double copied = FastestRound(frames, [](int i) {
    frame.pixels[0][i % CLIENT_WIDTH] ^= 1;  // keep every copy a real one
    memcpy(&copy, &frame, sizeof frame);
  });
  printf(
      "frame_rate: %d frames, fastest of %d rounds; PaintPlayfield %.4f ms, frame copy %.4f ms, "
      "ratio %.1f\n",
      frames, ROUNDS, painted, copied, painted / copied);
  return copy.pixels[1][1] == 0x12345678 ? 2 : 0;
}
