#include "board/verifier.h"

#include <stdio.h>

#include <mutex>

#include "game/platform.h"
#include "replay/format.h"
#include "replay/verify.h"

// The rules' seam: a verified replay steps without the timer's gate and
// makes no sound.
uint32_t MillisecondClock() {
  return 0;
}
void PlayEffect(Effect) {}

static std::mutex rules;

Verified VerifyForTable(const uint8_t* bytes, size_t size) {
  Verified verified{JUDGED_NO_REPLAY, "", 0, 0, 0, 0, ""};
  if (size > MAX_REPLAY_BYTES) {
    verified.judgement = JUDGED_TOO_LARGE;
    verified.reason = ReplayProblemText(REPLAY_TOO_LARGE);
    return verified;
  }
  ReplayVerdict verdict;
  {
    std::lock_guard<std::mutex> hold(rules);
    verdict = VerifyReplay(bytes, size);
  }
  char line[200];
  DescribeVerdict(verdict, line, sizeof line);
  verified.reason = line;
  if (verdict.problem == REPLAY_NEWER_RULES) {
    verified.judgement = JUDGED_ELSEWHERE;
    return verified;
  }
  if (verdict.problem != REPLAY_FINE) return verified;
  if (verdict.reproduction != REPRODUCES) {
    verified.judgement = JUDGED_ELSEWHERE;
    return verified;
  }
  char digest[17];
  snprintf(digest, sizeof digest, "%016llx",
           static_cast<unsigned long long>(verdict.replay.digest));
  verified = Verified{JUDGED_GOOD,
                      line,
                      static_cast<int>(verdict.replay.course),
                      verdict.replay.finalScore,
                      verdict.replay.steps,
                      verdict.replay.rulesVersion,
                      digest};
  return verified;
}
