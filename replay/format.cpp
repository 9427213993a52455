/*
 * Reads, checks and seals replay files, and walks their inputs. ReadReplay goes from size and
 * magic through versions, lengths and digest to the meaning of the fields, and fills in the
 * caller's Replay only when all of it holds. The cursor and checkpoint readers lean on those
 * checks, so they are for replays that passed. Replays and cursors point into the caller's bytes,
 * which must outlive them.
 */
#include "replay/format.h"

#include <string.h>

#include "replay/digest.h"

const char* const CourseKeys[COURSE_COUNT] = {"dialup", "isdn", "adsl", "ftth"};

static uint16_t ReadU16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

static uint64_t ReadU64(const uint8_t* at) {
  return ReadU32(at) | static_cast<uint64_t>(ReadU32(at + 4)) << 32;
}

// One run at `at`: its inputs and length, and where the next begins; false
// when it runs past `end` or is not in its shortest form.
static bool ReadRun(const uint8_t*& at, const uint8_t* end, uint8_t* inputs, uint32_t* length) {
  // Read without a check: the caller makes sure that `at` is before `end`.
  uint8_t head = *at++;
  *inputs = head & INPUT_BITS;
  // With inputs 17, a run of 3 steps is the byte 0x51. A run of 300 is F1 A4 02: code 7, then 0x24
  // + (2 << 7) = 292, and 292 + 8 = 300.
  uint32_t code = head >> RUN_SHIFT;
  if (code < SHORT_RUN_MAX) {
    *length = code + 1;
    return true;
  }
  uint32_t extra = 0;
  for (int shift = 0;; shift += 7) {
    // At most four bytes get through, 28 bits in all, so `extra` cannot overflow.
    if (at == end || shift > 21) return false;  // a day of steps takes 3 bytes
    uint8_t byte = *at++;
    extra |= static_cast<uint32_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) {
      // Without this, 80 00 and 00 would both stand for a length of 8.
      if (byte == 0 && shift > 0) return false;  // a needless zero byte
      break;
    }
  }
  if (extra > MAX_REPLAY_STEPS) return false;
  *length = extra + SHORT_RUN_MAX + 1;
  return true;
}

// The runs make exactly `steps` steps, each in its shortest form and each
// unlike the one before.
static bool InputsMakeSteps(const uint8_t* at, const uint8_t* end, uint32_t steps) {
  uint32_t total = 0;
  // No inputs byte equals -1, so the first run always passes the comparison with its neighbour.
  int previous = -1;
  while (at < end) {
    uint8_t inputs;
    uint32_t length;
    if (!ReadRun(at, end, &inputs, &length)) return false;
    // `total` never exceeds `steps`, so the subtraction cannot wrap.
    if (inputs == previous || length > steps - total) return false;
    previous = inputs;
    total += length;
  }
  return total == steps;
}

ReplayProblem ReadReplay(const uint8_t* bytes, size_t size, Replay* replay) {
  if (size < REPLAY_FIXED_BYTES) return REPLAY_TOO_SHORT;
  if (memcmp(bytes, REPLAY_MAGIC, sizeof REPLAY_MAGIC) != 0) return REPLAY_NOT_A_REPLAY;
  if (size > MAX_REPLAY_BYTES) return REPLAY_TOO_LARGE;
  Replay r;
  r.formatVersion = ReadU16(bytes + 4);
  r.rulesVersion = ReadU16(bytes + 6);
  // Versions are judged before lengths and digest, so that a file from a newer program is called
  // newer, not damaged.
  if (r.formatVersion > REPLAY_FORMAT_VERSION) return REPLAY_NEWER_FORMAT;
  if (r.rulesVersion > RULES_VERSION) return REPLAY_NEWER_RULES;
  if (r.formatVersion == 0 || r.rulesVersion == 0) return REPLAY_BAD_VERSION;

  // The lengths, each against what is left of the file.
  size_t left = size - REPLAY_FIXED_BYTES;
  r.inputBytes = ReadU32(bytes + 17);
  // `left` already excludes the checkpoint count and the trailer, so once the inputs fit, the
  // count can be read within the file.
  if (r.inputBytes > left) return REPLAY_BAD_LENGTHS;
  left -= r.inputBytes;
  r.inputs = bytes + REPLAY_HEADER_BYTES;
  const uint8_t* at = r.inputs + r.inputBytes;
  r.checkpointCount = ReadU32(at);
  // The division comes first because the product is 32 bits wide: a count of 0x40000000 times 4
  // would wrap to 0 and match an empty remainder.
  if (r.checkpointCount > left / 4 || r.checkpointCount * 4u != left) return REPLAY_BAD_LENGTHS;
  r.checkpoints = at + 4;
  at = r.checkpoints + 4 * r.checkpointCount;
  r.steps = ReadU32(at);
  r.finalScore = ReadU32(at + 4);
  r.digest = ReadU64(at + 8);
  if (BytesDigest(bytes, size - 8) != r.digest) return REPLAY_BAD_DIGEST;

  // Whole and unaltered: now what it says must make sense.
  uint8_t course = bytes[8];
  if (course >= COURSE_COUNT) return REPLAY_BAD_COURSE;
  r.course = static_cast<Course>(course);
  r.seed = ReadU32(bytes + 9);
  r.startHiScore = ReadU32(bytes + 13);
  if (r.steps > MAX_REPLAY_STEPS) return REPLAY_TOO_MANY_STEPS;
  // The division rounds down: 250 steps need exactly 2 checkpoints.
  if (r.checkpointCount != r.steps / CHECKPOINT_STEPS) return REPLAY_BAD_CHECKPOINTS;
  if (!InputsMakeSteps(r.inputs, r.inputs + r.inputBytes, r.steps)) return REPLAY_BAD_INPUTS;
  *replay = r;
  return REPLAY_FINE;
}

// Indexed by ReplayProblem, so the order must follow the enum.
const char* const REPLAY_PROBLEM_WORDS[REPLAY_PROBLEM_COUNT] = {
    "a whole replay",
    "too short to be a replay",
    "larger than any replay can be",
    "not a replay",
    "a replay of a newer format than this program reads",
    "a replay of newer rules than this program plays",
    "damaged: a version of 0",
    "damaged: its lengths do not add up to its size",
    "damaged: its digest does not match its bytes",
    "damaged: no such course",
    "damaged: more steps than a replay can hold",
    "damaged: its checkpoints do not match its steps",
    "damaged: its inputs do not make its steps",
};

const char* ReplayProblemText(ReplayProblem problem) {
  return problem >= 0 && problem < REPLAY_PROBLEM_COUNT ? REPLAY_PROBLEM_WORDS[problem] : "damaged";
}

// `size` counts the 8 digest bytes too and must be at least 8. The low half goes first, as ReadU64
// expects it.
void SealReplay(uint8_t* bytes, size_t size) {
  uint64_t digest = BytesDigest(bytes, size - 8);
  WriteU32(bytes + size - 8, static_cast<uint32_t>(digest));
  WriteU32(bytes + size - 4, static_cast<uint32_t>(digest >> 32));
}

// `index` counts from 0 and is not checked against checkpointCount.
uint32_t CheckpointAt(const Replay& replay, uint32_t index) {
  return ReadU32(replay.checkpoints + 4 * index);
}

InputCursor StartInputs(const Replay& replay) {
  // With no steps left in the current run, the first NextInputs reads the first run.
  return InputCursor{replay.inputs, replay.inputs + replay.inputBytes, 0, 0};
}

bool NextInputs(InputCursor& cursor, uint8_t* inputs) {
  if (cursor.left == 0) {
    // At the end `*inputs` keeps its old value.
    if (cursor.at >= cursor.end) return false;
    uint32_t length;
    if (!ReadRun(cursor.at, cursor.end, &cursor.inputs, &length)) return false;
    cursor.left = length;
  }
  --cursor.left;
  *inputs = cursor.inputs;
  return true;
}
