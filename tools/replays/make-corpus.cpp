// Makes the corpus of replays that every build must verify alike
// (tests/replays/corpus): games on every course played by five players
// (the autopilot's sweep, random keys, a chaser of leaks, no one at all,
// and a planner that looks ahead), whole or cut short, each kept as a file, with index.txt listing
// each file and the line fendra --verify gives for it. It also writes the
// bad files of tests/replays/bad, each with the line and status expected,
// and the games of two days (docs/daily.md) in tests/replays/daily, for the
// world table's tables of the day.
//   make-corpus OUT_FOLDER BAD_FOLDER DAILY_FOLDER
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "game/layout.h"
#include "game/platform.h"
#include "game/tick.h"
#include "replay/daily.h"
#include "replay/drive.h"
#include "replay/format.h"
#include "replay/recorder.h"
#include "replay/verify.h"

// The clock the rules' timer gate reads: one step each 50 ms.
static uint32_t now;
uint32_t MillisecondClock() {
  return now;
}
void PlayEffect(Effect) {}

namespace {

enum Player { SWEEP, RANDOM, CHASER, NO_ONE, PLANNER, PLAYER_COUNT };
const char* const PLAYER_NAMES[PLAYER_COUNT] = {"sweep", "random", "chaser", "idle", "planner"};

bool windowGone;
void WindowGone() {
  windowGone = true;
}

// The player's own draws, apart from the game's.
uint32_t playerState;
uint32_t PlayerDraw() {
  playerState = playerState * 1103515245u + 12345u;
  return playerState >> 16;
}

// The autopilot's sweep: left, up, right, right, down, left, each held for
// 5, 7 or 9 steps in turn.
uint8_t Sweep(uint32_t step) {
  static const uint8_t keys[] = {INPUT_LEFT,  INPUT_UP,   INPUT_RIGHT,
                                 INPUT_RIGHT, INPUT_DOWN, INPUT_LEFT};
  uint32_t held = 0;
  for (uint32_t turn = 0;; ++turn) {
    uint32_t length = 5 + turn % 3 * 2;
    if (step < held + length) return keys[turn % 6];
    held += length;
  }
}

uint8_t randomKeys;
uint32_t randomLeft;
uint8_t Random() {
  if (randomLeft == 0) {
    randomKeys = static_cast<uint8_t>(PlayerDraw() % 16);
    randomLeft = 1 + PlayerDraw() % 30;
  }
  --randomLeft;
  return randomKeys;
}

// Towards the leak in flight nearest the bar's row that is coming its way.
uint8_t Chase() {
  const PacketSlot* target = nullptr;
  double nearest = 1e9;
  for (const PacketSlot& slot : game.slots) {
    if (slot.kind != PK_LEAK || slot.timer > 0) continue;
    double rowDistance = game.barY - slot.y;
    bool coming = (rowDistance > 0) == (slot.speed * (slot.heading > 0 ? 1 : -1) > 0);
    if (coming && (rowDistance < 0 ? -rowDistance : rowDistance) < nearest) {
      nearest = rowDistance < 0 ? -rowDistance : rowDistance;
      target = &slot;
    }
  }
  uint8_t keys = 0;
  int middle = 230;
  if (game.barY < middle - 20) keys |= INPUT_DOWN;
  if (game.barY > middle + 20) keys |= INPUT_UP;
  if (target) {
    int aim = static_cast<int>(target->x) - BAR_WIDTH / 2 + PACKET_SIZE / 2;
    if (game.barX < aim - 4) keys |= INPUT_RIGHT;
    if (game.barX > aim + 4) keys |= INPUT_LEFT;
  }
  return keys;
}

// Looks ahead on a copy of the game: each of the nine ways to hold the
// arrows, held for the next steps, and the one that loses the fewest lives
// (then scores the most, then is the one held now) is held. A player that
// rarely misses lives long enough for the fastest launches to fill the
// field.
uint8_t Plan(uint8_t holding) {
  const uint32_t LOOKAHEAD = 40;
  static const uint8_t CHOICES[] = {0,
                                    INPUT_LEFT,
                                    INPUT_RIGHT,
                                    INPUT_UP,
                                    INPUT_DOWN,
                                    INPUT_LEFT | INPUT_UP,
                                    INPUT_LEFT | INPUT_DOWN,
                                    INPUT_RIGHT | INPUT_UP,
                                    INPUT_RIGHT | INPUT_DOWN};
  static GameState saved;
  saved = game;
  uint32_t random = RandomState();
  GameDrive kept = drive;
  drive = GameDrive();
  uint8_t best = holding;
  int bestLost = 1 << 20;
  uint32_t bestScore = 0;
  for (uint8_t choice : CHOICES) {
    game = saved;
    SeedRandom(random);
    drive.inputs = static_cast<uint8_t>(choice | INPUT_FOREGROUND);
    for (uint32_t i = 0; i < LOOKAHEAD && game.phase != PHASE_GAMEOVER; ++i) GameStep(nullptr);
    int lost = saved.lives - game.lives;
    bool better = lost < bestLost || (lost == bestLost && game.score > bestScore) ||
                  (lost == bestLost && game.score == bestScore && choice == holding);
    if (better) {
      best = choice;
      bestLost = lost;
      bestScore = game.score;
    }
  }
  game = saved;
  SeedRandom(random);
  drive = kept;
  return best;
}

// What one game reached, to choose the corpus by.
struct Reached {
  bool thanks, get, boo;
  int busiest;  // the most slots in use at once
  uint32_t spawnClock;
};

// Plays one game to its end, or `cut` steps; the replay's bytes.
std::vector<uint8_t> PlayGame(Course course, uint32_t seed, Player player, uint32_t cut,
                              Reached* reached) {
  drive = GameDrive();
  drive.destroyWindow = WindowGone;
  windowGone = false;
  playerState = seed ^ 0x5bd1e995u;
  randomLeft = 0;
  *reached = Reached();
  StartGameRecord(course, seed % 1000, seed);
  StartRecording(course, seed, seed % 1000);
  now = 1000;
  for (uint32_t step = 0; step < cut && !windowGone; ++step) {
    uint8_t keys = 0;
    switch (player) {
      case SWEEP:
        keys = Sweep(step);
        break;
      case RANDOM:
        keys = Random();
        break;
      case CHASER:
        keys = Chase();
        break;
      case PLANNER:
        keys = Plan(static_cast<uint8_t>(drive.inputs & ~INPUT_FOREGROUND));
        break;
      default:
        break;
    }
    drive.inputs = static_cast<uint8_t>(keys | INPUT_FOREGROUND);
    now += 50;
    DriveTick(nullptr, GAME_TIMER_ID);
    int busy = 0;
    for (const PacketSlot& slot : game.slots) {
      busy += slot.kind != PK_FREE;
      reached->thanks |= slot.kind == PK_THANKS;
      reached->get |= slot.kind == PK_GET;
      reached->boo |= slot.kind == PK_BOO;
    }
    if (busy > reached->busiest) reached->busiest = busy;
  }
  reached->spawnClock = game.spawnClock;
  size_t size = 0;
  const uint8_t* bytes = FinishRecording(&size);
  return std::vector<uint8_t>(bytes, bytes + size);
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool whole = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && whole;
}

std::string Line(const std::vector<uint8_t>& bytes) {
  char line[200];
  DescribeVerdict(VerifyReplay(bytes.data(), bytes.size()), line, sizeof line);
  return line;
}

void Redigest(std::vector<uint8_t>& file) {
  SealReplay(file.data(), file.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: make-corpus OUT_FOLDER BAD_FOLDER DAILY_FOLDER\n");
    return 2;
  }
  std::string out = argv[1], bad = argv[2], daily = argv[3];
  FILE* index = fopen((out + "/index.txt").c_str(), "w");
  if (!index) return 1;
  fprintf(index, "# Every replay of the corpus and the line fendra --verify gives for it.\n");
  Reached all = Reached();
  uint32_t longest = 0, largest = 0;
  int count = 0;
  // On each course, 256 games of the first four players in turn, then the
  // planner's long games, which fill the field.
  const int GAMES_PER_COURSE = 256;
  const int PLANNED_GAMES = 2;
  const uint32_t PLANNED_STEPS = 8000;
  std::vector<uint8_t> sample;
  for (int course = 0; course < COURSE_COUNT; ++course) {
    for (int game = 0; game < GAMES_PER_COURSE + PLANNED_GAMES; ++game) {
      bool planned = game >= GAMES_PER_COURSE;
      Player player = planned ? PLANNER : static_cast<Player>(game % PLANNER);
      uint32_t seed =
          planned ? 0x85ebca6bu * static_cast<uint32_t>(course * 16 + game + 1)
                  : 0x9e3779b9u * static_cast<uint32_t>(course * GAMES_PER_COURSE + game + 1);
      // One game in eight is cut short, anywhere from the banners on; the
      // planner's at ten minutes and a bit.
      uint32_t cut = planned ? PLANNED_STEPS : game % 8 == 7 ? 20 + seed % 900 : MAX_REPLAY_STEPS;
      Reached reached;
      std::vector<uint8_t> bytes =
          PlayGame(static_cast<Course>(course), seed, player, cut, &reached);
      char name[64];
      snprintf(name, sizeof name, "%s-%03d-%s.replay", CourseKeys[course], game,
               PLAYER_NAMES[player]);
      std::string line = Line(bytes);
      if (line.find(", ok") == std::string::npos) {
        fprintf(stderr, "%s does not verify: %s\n", name, line.c_str());
        return 1;
      }
      if (planned) {
        printf("%s: %s; at most %d slots busy\n", name, line.c_str(), reached.busiest);
      }
      if (!Write(out + "/" + name, bytes)) return 1;
      fprintf(index, "%s|%s\n", name, line.c_str());
      all.thanks |= reached.thanks;
      all.get |= reached.get;
      all.boo |= reached.boo;
      if (reached.busiest > all.busiest) all.busiest = reached.busiest;
      if (reached.spawnClock > all.spawnClock) all.spawnClock = reached.spawnClock;
      uint32_t steps = ReadU32(&bytes[bytes.size() - 16]);
      if (steps > longest) longest = steps;
      if (bytes.size() > largest) largest = static_cast<uint32_t>(bytes.size());
      if (course == 1 && game == 1) sample = bytes;
      ++count;
    }
  }
  fclose(index);
  printf(
      "%d replays; badges: thanks %d, get %d, miss %d; at most %d slots busy; "
      "play clock up to %u; longest %u steps; largest %u bytes\n",
      count, all.thanks, all.get, all.boo, all.busiest, all.spawnClock, longest, largest);

  // The bad files: a game whose checkpoint was rewritten (as a replay made
  // with other rules would be), and damaged ones.
  FILE* expected = fopen((bad + "/expected.txt").c_str(), "w");
  if (!expected) return 1;
  fprintf(expected, "# Each bad replay, the exit status of fendra --verify and its line.\n");
  struct Bad {
    const char* name;
    void (*change)(std::vector<uint8_t>& file);
    int status;
  } bads[] = {
      {"other-rules.replay",
       [](std::vector<uint8_t>& f) {
         uint32_t n = ReadU32(&f[17]);
         f[21 + n + 4] ^= 0x01;
         Redigest(f);
       },
       1},
      {"truncated.replay", [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }, 2},
      {"flipped.replay", [](std::vector<uint8_t>& f) { f[25] ^= 0x20; }, 2},
      {"newer-rules.replay",
       [](std::vector<uint8_t>& f) {
         f[6] = 0xFF;
         Redigest(f);
       },
       2},
      {"too-many-steps.replay",
       [](std::vector<uint8_t>& f) {
         WriteU32(&f[f.size() - 16], 0xFFFFFFFF);
         Redigest(f);
       },
       2},
  };
  for (const Bad& b : bads) {
    std::vector<uint8_t> file = sample;
    b.change(file);
    if (!Write(bad + "/" + b.name, file)) return 1;
    fprintf(expected, "%s|%d|%s\n", b.name, b.status, Line(file).c_str());
  }
  fclose(expected);

  // The games of 2027-01-01 and 2027-01-02, three players each, two
  // minutes at most: each scores something.
  FILE* days = fopen((daily + "/index.txt").c_str(), "w");
  if (!days) return 1;
  fprintf(days, "# Days' games (docs/daily.md) and the line fendra --verify gives for each.\n");
  const char* const DATES[] = {"2027-01-01", "2027-01-02"};
  const Player DAILY_PLAYERS[] = {SWEEP, RANDOM, CHASER};
  for (const char* date : DATES) {
    DailyGame game = GameOfDay(ParseDay(date));
    for (Player player : DAILY_PLAYERS) {
      Reached reached;
      std::vector<uint8_t> bytes = PlayGame(game.course, game.seed, player, 2400, &reached);
      char name[64];
      snprintf(name, sizeof name, "%s-%s.replay", date, PLAYER_NAMES[player]);
      std::string line = Line(bytes);
      if (line.find(", ok") == std::string::npos || ReadU32(&bytes[bytes.size() - 12]) == 0) {
        fprintf(stderr, "%s does not verify or scores nothing: %s\n", name, line.c_str());
        return 1;
      }
      if (!Write(daily + "/" + name, bytes)) return 1;
      fprintf(days, "%s|%s\n", name, line.c_str());
    }
  }
  fclose(days);
  return 0;
}
