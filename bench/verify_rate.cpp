// make bench: how fast replays verify, headless (steps a second against the
// game's own 20), and how large the corpus's replays are.
//   verify_rate CORPUS_FOLDER SECONDS
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "game/platform.h"
#include "replay/verify.h"

// Nothing is drawn or played here, so the game's clock stands still at zero and effects are
// silent; elapsed time comes from steady_clock in main.
uint32_t MillisecondClock() {
  return 0;
}
void PlayEffect(Effect) {}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: verify_rate CORPUS_FOLDER SECONDS\n");
    return 2;
  }
  std::string folder = argv[1];
  double seconds = atof(argv[2]);
  FILE* index = fopen((folder + "/index.txt").c_str(), "r");
  if (!index) return 1;
  std::vector<std::vector<uint8_t>> replays;
  char entry[512];
  while (fgets(entry, sizeof entry, index)) {
    char* bar = strchr(entry, '|');
    // Only the text before the first bar is used, as a file name inside the folder; comment lines
    // and lines without a bar are skipped.
    if (entry[0] == '#' || !bar) continue;
    *bar = '\0';
    FILE* file = fopen((folder + "/" + entry).c_str(), "rb");
    if (!file) return 1;
    // The buffer starts at the largest size a replay may have, then shrinks to the bytes read.
    std::vector<uint8_t> bytes(MAX_REPLAY_BYTES);
    bytes.resize(fread(bytes.data(), 1, bytes.size(), file));
    fclose(file);
    replays.push_back(bytes);
  }
  fclose(index);
  // At least one replay is needed: the median and the largest size below index into the list.
  if (replays.empty()) return 1;

  uint64_t steps = 0;
  int rounds = 0;
  auto start = std::chrono::steady_clock::now();
  double took = 0;
  // The time is checked only after a whole round, so every replay weighs the same in the rate and
  // a run may last longer than asked.
  while (took < seconds) {
    for (const auto& bytes : replays) {
      ReplayVerdict verdict = VerifyReplay(bytes.data(), bytes.size());
      // One replay that fails ends the run without figures, since its steps would distort the
      // rate.
      if (verdict.problem != REPLAY_FINE || verdict.reproduction != REPRODUCES) return 1;
      steps += verdict.replay.steps;
    }
    ++rounds;
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double rate = steps / took;
  printf("verify: %.0f steps a second, %.0f times the game's 20 (%zu replays, %d rounds, %.1f s)\n",
         rate, rate / 20, replays.size(), rounds, took);

  std::vector<size_t> sizes;
  for (const auto& bytes : replays) sizes.push_back(bytes.size());
  // Sorting puts the median in the middle; of four sizes, index 2 is taken, the upper of the
  // middle two.
  std::sort(sizes.begin(), sizes.end());
  printf("sizes: median %zu bytes, largest %zu bytes, all %zu replays %zu bytes\n",
         sizes[sizes.size() / 2], sizes.back(), sizes.size(),
         static_cast<size_t>(std::accumulate(sizes.begin(), sizes.end(), size_t(0))));
  return 0;
}
