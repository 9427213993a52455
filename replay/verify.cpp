/*
 * Replays a file through the same rules that played it and reports the first place where it comes
 * out differently. VerifyReplay lets ReadReplay check the bytes, PlayAgain run the steps, and then
 * clears the drive. The verdict it returns is turned into an exit status or a line of text by the
 * other functions, which look at `problem` before anything else.
 */
#include "replay/verify.h"

#include <stdio.h>

#include "replay/digest.h"
#include "replay/drive.h"

// Shared with PlayAgain through a static because the drive's callback takes no argument.
static bool windowGone;

static void WindowGone() {
  windowGone = true;
}

// Every step as recorded, comparing each checkpoint as it comes; the game
// window may go only after the last step.
static void PlayAgain(ReplayVerdict& verdict) {
  const Replay& replay = verdict.replay;
  // An empty drive leaves the repaint callbacks null, so nothing is drawn.
  drive = GameDrive();
  drive.destroyWindow = WindowGone;
  windowGone = false;
  StartGameRecord(replay.course, replay.startHiScore, replay.seed);
  InputCursor cursor = StartInputs(replay);
  for (uint32_t step = 1; step <= replay.steps; ++step) {
    // Tested before a step, not after it, so a window that goes in the last step is no early end.
    // If it goes in step 500 of 1234, the next pass reports 500.
    if (windowGone) {
      verdict.reproduction = ENDS_EARLY;
      verdict.step = step - 1;
      return;
    }
    // The result can be ignored: ReadReplay has proved that the runs make exactly `steps` steps.
    NextInputs(cursor, &drive.inputs);
    DriveRecordedStep(nullptr);
    if (step % CHECKPOINT_STEPS == 0) {
      // Checkpoints are stored from index 0, so step 300 is compared with index 2.
      uint32_t stored = CheckpointAt(replay, step / CHECKPOINT_STEPS - 1);
      uint32_t replayed = StateDigest(game);
      if (stored != replayed) {
        verdict.reproduction = DIFFERS_AT_CHECKPOINT;
        verdict.step = step;
        verdict.stored = stored;
        verdict.replayed = replayed;
        return;
      }
    }
  }
  // Steps after the last checkpoint, such as the final 50 of 250, are covered only by this score.
  if (game.score != replay.finalScore) {
    verdict.reproduction = DIFFERS_IN_SCORE;
    verdict.step = replay.steps;
    verdict.stored = replay.finalScore;
    verdict.replayed = game.score;
    return;
  }
  // A game whose window is still open after the last step also counts as reproduced.
  verdict.reproduction = REPRODUCES;
}

// The verdict's replay points into `bytes`, so these must stay alive as long as it is used.
ReplayVerdict VerifyReplay(const uint8_t* bytes, size_t size) {
  // Zeroed, `reproduction` reads as REPRODUCES even for a damaged file, so it means something only
  // when `problem` is REPLAY_FINE.
  ReplayVerdict verdict = ReplayVerdict();
  verdict.problem = ReadReplay(bytes, size, &verdict.replay);
  if (verdict.problem == REPLAY_FINE) PlayAgain(verdict);
  // Unhooks WindowGone; the game record stays as the replay left it.
  drive = GameDrive();
  return verdict;
}

int VerdictStatus(const ReplayVerdict& verdict) {
  if (verdict.problem != REPLAY_FINE) return 2;
  return verdict.reproduction == REPRODUCES ? 0 : 1;
}

const VerdictWords ENGLISH_VERDICT_WORDS = {
    CourseKeys,
    REPLAY_PROBLEM_WORDS,
    "%s, %u steps, score %u, ok",
    "differs at checkpoint %u (step %u): stored digest %08x, replayed %08x",
    "the game ends at step %u, before its last step %u",
    "differs in the final score: stored %u, replayed %u",
};

// The texts in `words` serve as printf formats, so a translation must keep the conversions and
// their order. A line longer than `capacity` is cut short, with its terminating zero kept.
void DescribeVerdict(const ReplayVerdict& verdict, const VerdictWords& words, char* line,
                     size_t capacity) {
  if (verdict.problem != REPLAY_FINE) {
    snprintf(line, capacity, "%s", words.problems[verdict.problem]);
    return;
  }
  const Replay& replay = verdict.replay;
  switch (verdict.reproduction) {
    case REPRODUCES:
      snprintf(line, capacity, words.reproduces, words.courses[replay.course], replay.steps,
               replay.finalScore);
      break;
    case DIFFERS_AT_CHECKPOINT:
      // The division gives the checkpoint's number counted from 1: step 300 is checkpoint 3.
      snprintf(line, capacity, words.differsAtCheckpoint, verdict.step / CHECKPOINT_STEPS,
               verdict.step, verdict.stored, verdict.replayed);
      break;
    case ENDS_EARLY:
      snprintf(line, capacity, words.endsEarly, verdict.step, replay.steps);
      break;
    case DIFFERS_IN_SCORE:
      snprintf(line, capacity, words.differsInScore, verdict.stored, verdict.replayed);
      break;
  }
}

void DescribeVerdict(const ReplayVerdict& verdict, char* line, size_t capacity) {
  DescribeVerdict(verdict, ENGLISH_VERDICT_WORDS, line, capacity);
}
