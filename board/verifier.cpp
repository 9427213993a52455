/*
 * Judges a replay file by playing it again and names its game by a hash. VerifyForTable checks the
 * size, plays the file under a lock, then sorts the verdict into a judgement; course, score and
 * key are filled only once the replay reproduces. GameKey reads the file without playing it and
 * takes its key from the same KeyOf.
 */
#include "board/verifier.h"

#include <openssl/evp.h>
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

static std::string KeyOf(const Replay& replay) {
  // Fixed places keep the fields apart in the hash: rules version in bytes 0 and 1, low byte first
  // (258 gives 2, 1), course in byte 2, seed from byte 3.
  uint8_t head[7] = {static_cast<uint8_t>(replay.rulesVersion),
                     static_cast<uint8_t>(replay.rulesVersion >> 8),
                     static_cast<uint8_t>(replay.course)};
  WriteU32(head + 3, replay.seed);
  uint8_t sum[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // The chain stops at the first failing step, a null context included; the context is freed
  // either way, and failure gives an empty key.
  bool done = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
              EVP_DigestUpdate(context, head, sizeof head) == 1 &&
              EVP_DigestUpdate(context, replay.inputs, replay.inputBytes) == 1 &&
              EVP_DigestFinal_ex(context, sum, &size) == 1;
  EVP_MD_CTX_free(context);
  if (!done) return "";
  std::string key;
  char hex[3];
  for (unsigned i = 0; i < size; ++i) {
    snprintf(hex, sizeof hex, "%02x", sum[i]);
    key += hex;
  }
  return key;
}

std::string GameKey(const uint8_t* bytes, size_t size) {
  Replay replay;
  if (ReadReplay(bytes, size, &replay) != REPLAY_FINE) return "";
  return KeyOf(replay);
}

Verified VerifyForTable(const uint8_t* bytes, size_t size) {
  Verified verified{JUDGED_NO_REPLAY, "", 0, 0, 0, 0, "", "", 0};
  if (size > MAX_REPLAY_BYTES) {
    verified.judgement = JUDGED_TOO_LARGE;
    verified.reason = ReplayProblemText(REPLAY_TOO_LARGE);
    return verified;
  }
  ReplayVerdict verdict;
  {
    // Held only while the game is played; the text and the key are made afterwards from this
    // call's own verdict.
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
  // The judgement is still the JUDGED_NO_REPLAY it began with, and the reason is already set.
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
                      digest,
                      KeyOf(verdict.replay),
                      verdict.replay.seed};
  // An empty key cannot tell games apart, so the entry is refused; score and course stay filled,
  // and only the judgement shows the refusal.
  if (verified.game.empty()) {
    verified.judgement = JUDGED_NO_REPLAY;
    verified.reason = "its game could not be told";
  }
  return verified;
}
