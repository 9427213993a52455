/*
 * Turns parsed requests into answers, leaving storage to the store and the judging of replays to
 * the verifier. A submission passes AdmitSubmission and NameOfSubmission, which give a go-ahead or
 * a finished refusal, and Submit takes the name so accepted. A table is read in two steps:
 * ReadTableQuery checks the query and makes its key, then TableBody reads the entries and builds
 * the JSON. BoardNowMs is the common clock, so a stopped one holds for the rate limit, arrivals
 * and day tables alike.
 */
#include "board/routes.h"

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "board/names.h"
#include "board/store.h"
#include "board/url.h"
#include "board/verifier.h"
#include "game/model.h"
#include "replay/daily.h"
#include "replay/format.h"

using nlohmann::json;

static const char UNREACHABLE[] = "the table's database cannot be reached; try again later";

static int64_t SystemMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// For tests only: a clock stopped at FENDRA_BOARD_TEST_CLOCK (Unix
// seconds); -1 without one. Read once.
static int64_t StoppedClockMs() {
  const char* set = getenv("FENDRA_BOARD_TEST_CLOCK");
  // Unset and unacceptable values both end as -1, which leaves the system's clock in use.
  long long seconds = set ? WholeNumber(set, 0, 253402300799LL) : -1;
  return seconds >= 0 ? seconds * 1000 : -1;
}

int64_t BoardNowMs() {
  // A static local is initialised once, even when threads make the first call together; later
  // changes to the environment have no effect.
  static const int64_t stopped = StoppedClockMs();
  return stopped >= 0 ? stopped : SystemMs();
}

// Invalid UTF-8 never reaches an answer: it is replaced.
static std::string Dump(const json& value) {
  // -1 keeps the JSON on one line and false leaves non-ASCII characters unescaped. The library's
  // default handler would throw on invalid UTF-8.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

HttpAnswer JsonAnswer(int status, const std::string& body) {
  HttpAnswer answer;
  answer.status = status;
  answer.type = "application/json";
  answer.body = body;
  return answer;
}

HttpAnswer Refusal(int status, const std::string& reason) {
  return JsonAnswer(status, Dump(json{{"error", reason}}));
}

Route RouteOf(const std::string& path, bool servesSite) {
  if (path == "/api/replays") return ROUTE_SUBMIT;
  if (path == "/api/scores") return ROUTE_TABLE;
  if (path == "/api/daily") return ROUTE_DAILY;
  if (path == "/healthz") return ROUTE_HEALTH;
  if (path == "/metrics") return ROUTE_METRICS;
  // Any tail after the slash comes here, even an empty or malformed one; EntryReplay judges the
  // id. sizeof counts the terminating zero, hence the - 1.
  const char prefix[] = "/api/replays/";
  if (path.compare(0, sizeof prefix - 1, prefix) == 0) return ROUTE_ENTRY_REPLAY;
  return servesSite ? ROUTE_SITE : ROUTE_NONE;
}

// Must stay in step with MethodAllowed, or the Allow header would contradict what is accepted.
const char* AllowedMethods(Route route) {
  return route == ROUTE_SUBMIT ? "POST" : "GET, HEAD";
}

bool MethodAllowed(Route route, const std::string& method) {
  if (route == ROUTE_SUBMIT) return method == "POST";
  return method == "GET" || method == "HEAD";
}

static int CourseOfKey(const std::string& key) {
  for (int course = 0; course < COURSE_COUNT; ++course) {
    if (key == CourseKeys[course]) return course;
  }
  return -1;
}

// The course indexes CourseKeys unchecked, so the entry must hold one from 0 to COURSE_COUNT - 1.
static json EntryJson(const Entry& entry) {
  return json{{"id", entry.id},
              {"course", CourseKeys[entry.course]},
              {"name", entry.name},
              {"score", entry.score},
              {"steps", entry.steps},
              {"rank", entry.rank},
              {"rulesVersion", entry.rulesVersion},
              {"arrived", entry.arrivedMs}};
}

bool AdmitSubmission(Store* store, int rate, const std::string& address, HttpAnswer* refusal) {
  int64_t retryMs = 0;
  switch (CountSubmission(store, address, rate, BoardNowMs(), &retryMs)) {
    case STORE_DONE:
      return true;
    // A wait of 1 ms becomes 1 second, 1000 ms stays 1 and 1001 ms becomes 2, so a client that
    // obeys does not come back early.
    case STORE_TOO_MANY:
      *refusal = Refusal(429, "more than " + std::to_string(rate) + " submissions a minute");
      // Whole seconds, rounded up: the first moment a submission is taken.
      refusal->headers.push_back({"Retry-After", std::to_string((retryMs + 999) / 1000)});
      return false;
    // Whatever else the store answers refuses the submission: when it cannot be counted, it does
    // not go on.
    default:
      *refusal = Refusal(503, UNREACHABLE);
      return false;
  }
}

bool NameOfSubmission(const HttpRequest& request, std::string* name, HttpAnswer* refusal) {
  std::string given;
  // The result is not needed: AcceptName decides, and it refuses an empty name.
  QueryValue(request.query, "name", &given);
  if (AcceptName(given, name)) return true;
  // "about" tells a client that the name is what to ask again.
  *refusal = JsonAnswer(
      400,
      Dump(json{
          {"error", "a name is 1 to 16 printable characters, with no control or format character"},
          {"about", "name"}}));
  return false;
}

static std::string DayText(int32_t day) {
  // Ten characters of YYYY-MM-DD and the terminating zero.
  char text[11];
  FormatDay(day, text);
  return text;
}

// "2027-01-02T01:00:00Z": a time of the board's clock as the answers say it.
static std::string TimeText(int64_t ms) {
  time_t seconds = static_cast<time_t>(ms / 1000);
  struct tm utc;
  gmtime_r(&seconds, &utc);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// A day's table takes that day's game through the day and the first hour
// of the next, by the board's clock.
const int64_t DAY_LATE_MS = 60 * 60 * 1000;

// The day whose table a game of `course` and `seed` enters at `now`, or
// -1; for a day's game whose table is not open, why, in `closed`.
static int32_t DayOfEntry(Course course, uint32_t seed, int64_t now, std::string* closed) {
  int32_t day = DayOfGame(course, seed);
  // `closed` stays empty here, which is how Submit tells an ordinary game from a day's game that
  // came too early or too late.
  if (day < 0) return -1;
  int64_t opens = UnixTimeOfDay(day) * 1000;
  // The window is 25 hours with its end excluded: the game of day N is taken until just before
  // 01:00 UTC of day N + 1. During that last hour the tables of both days are open.
  int64_t closes = UnixTimeOfDay(day + 1) * 1000 + DAY_LATE_MS;
  if (now >= opens && now < closes) return day;
  *closed = "the game of " + DayText(day) + ", whose table " +
            (now < opens ? "opens at " + TimeText(opens) : "closed at " + TimeText(closes)) +
            ", enters its course's table only";
  return -1;
}

HttpAnswer DailyAnswer() {
  int32_t day = DayOfUnixTime(BoardNowMs() / 1000);
  if (day < 0) return Refusal(503, "the board's clock is outside the days counted");
  DailyGame game = GameOfDay(day);
  int64_t ends = UnixTimeOfDay(day + 1) * 1000;
  HttpAnswer answer = JsonAnswer(200, Dump(json{{"day", DayText(day)},
                                                {"course", CourseKeys[game.course]},
                                                {"seed", game.seed},
                                                {"ends", TimeText(ends)},
                                                {"closes", TimeText(ends + DAY_LATE_MS)}}));
  // The answer changes at midnight, so a cache must ask again before it reuses one.
  answer.headers.push_back({"Cache-Control", "no-cache"});
  return answer;
}

HttpAnswer Submit(Store* store, int keep, const HttpRequest& request, const std::string& name,
                  double* verifySeconds) {
  const std::string& body = request.body;
  auto began = std::chrono::steady_clock::now();
  // The verdict, score and course come from the replay's bytes alone; nothing the client says
  // about its score is read.
  Verified verified = VerifyForTable(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  *verifySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  switch (verified.judgement) {
    case JUDGED_GOOD:
      break;
    case JUDGED_TOO_LARGE:
      return Refusal(413, verified.reason);
    case JUDGED_ELSEWHERE:
      return Refusal(422, verified.reason);
    case JUDGED_NO_REPLAY:
      return Refusal(400, verified.reason);
  }
  if (verified.score == 0) return Refusal(422, "a game that scored nothing takes no place");
  // Read once, so that the stored arrival and the choice of day rest on the same moment.
  int64_t now = BoardNowMs();
  std::string closed;
  int32_t day = DayOfEntry(static_cast<Course>(verified.course), verified.seed, now, &closed);
  NewEntry entry{verified.course,
                 name,
                 verified.score,
                 verified.steps,
                 verified.rulesVersion,
                 std::vector<uint8_t>(body.begin(), body.end()),
                 verified.digest,
                 verified.game,
                 request.address,
                 now,
                 day};
  Entry added;
  uint32_t dayRank = 0;
  switch (AddEntry(store, entry, keep, &added, &dayRank)) {
    case STORE_DONE: {
      json said = EntryJson(added);
      // A rank above 0 means that the day's table took the entry. Otherwise a null day with a note
      // says that the table was not open, and with `closed` empty the answer does not mention a
      // day.
      if (dayRank > 0) {
        said["day"] = DayText(day);
        said["dayRank"] = dayRank;
      } else if (!closed.empty()) {
        said["day"] = nullptr;
        said["dayNote"] = closed;
      }
      return JsonAnswer(201, Dump(said));
    }
    case STORE_BELOW_THE_TABLE: {
      // Its rank, and nothing stored: no id.
      json said = EntryJson(added);
      said.erase("id");
      said["stored"] = false;
      if (!closed.empty()) said["dayNote"] = closed;
      return JsonAnswer(200, Dump(said));
    }
    case STORE_ALREADY_THERE:
      return Refusal(409, "this replay is on the table already");
    default:
      return Refusal(503, UNREACHABLE);
  }
}

bool ReadTableQuery(const HttpRequest& request, TableQuery* query, HttpAnswer* refusal) {
  std::string text;
  int32_t day = -1;
  int course = -1;
  // A day wins over a course: when both are given, the course is not read and stays -1.
  if (QueryValue(request.query, "day", &text)) {
    day = ParseDay(text.c_str());
    if (day < 0) {
      *refusal = Refusal(400, "day is a date, YYYY-MM-DD");
      return false;
    }
  } else {
    course = QueryValue(request.query, "course", &text) ? CourseOfKey(text) : -1;
    if (course < 0) {
      *refusal = Refusal(400, "course is one of dialup, isdn, adsl, ftth");
      return false;
    }
  }
  long long limit = 20, rules = RULES_VERSION;
  // A value out of range or not a number comes back negative and is refused below, not replaced by
  // the default.
  if (QueryValue(request.query, "limit", &text)) limit = WholeNumber(text, 1, 100);
  if (QueryValue(request.query, "rules", &text)) rules = WholeNumber(text, 1, 65535);
  if (limit < 0 || rules < 0) {
    *refusal = Refusal(400, "limit is 1 to 100, rules a rules version");
    return false;
  }
  query->course = course;
  query->day = day;
  query->limit = static_cast<int>(limit);
  query->rules = static_cast<int>(rules);
  // Made from the parsed numbers, so a query that leaves out the limit shares its key with one
  // that asks for 20. The word "day" keeps day 2 ("day 2/20/…") apart from course 2 ("2/20/…").
  query->key = (day >= 0 ? "day " + std::to_string(day) : std::to_string(course)) + "/" +
               std::to_string(limit) + "/" + std::to_string(rules);
  return true;
}

// Takes a query that ReadTableQuery filled: with no day set, the course is used as an index
// unchecked. `body` is written only on success.
bool TableBody(Store* store, const TableQuery& query, std::string* body, HttpAnswer* refusal) {
  std::vector<Entry> entries;
  StoreAnswer read = query.day >= 0
                         ? ReadDayTable(store, query.day, query.rules, query.limit, &entries)
                         : ReadTable(store, query.course, query.rules, query.limit, &entries);
  if (read != STORE_DONE) {
    *refusal = Refusal(503, UNREACHABLE);
    return false;
  }
  json list = json::array();
  for (const Entry& entry : entries) list.push_back(EntryJson(entry));
  json table = {{"rulesVersion", query.rules}, {"entries", list}};
  if (query.day >= 0) {
    table["day"] = DayText(query.day);
    // A day has one game, so its course follows from the day; query.course is -1 here.
    table["course"] = CourseKeys[GameOfDay(query.day).course];
  } else {
    table["course"] = CourseKeys[query.course];
  }
  *body = Dump(table);
  return true;
}

HttpAnswer EntryReplay(Store* store, const HttpRequest& request) {
  const char prefix[] = "/api/replays/";
  // The path must begin with the prefix, as RouteOf ensures: substr throws when the text is
  // shorter. A malformed id turns negative and gets the same 404 as an absent one, without asking
  // the store.
  long long id = WholeNumber(request.path.substr(sizeof prefix - 1), 1, 1LL << 53);
  std::vector<uint8_t> replay;
  StoreAnswer found = id < 0 ? STORE_NOT_FOUND : ReadEntryReplay(store, id, &replay);
  if (found == STORE_NOT_FOUND) return Refusal(404, "no such entry");
  if (found != STORE_DONE) return Refusal(503, UNREACHABLE);
  HttpAnswer answer;
  answer.type = "application/octet-stream";
  answer.body.assign(replay.begin(), replay.end());
  // Caches may keep it for a year without asking, which holds only while the replay under an id
  // never changes. A removed entry may still be served from them.
  answer.headers.push_back({"Cache-Control", "public, max-age=31536000, immutable"});
  return answer;
}

HttpAnswer Health(Store* store) {
  HttpAnswer answer = CheckStore(store) == STORE_DONE ? JsonAnswer(200, "{\"database\":\"up\"}")
                                                      : Refusal(503, UNREACHABLE);
  // Set on both outcomes, so that a probe sees the present state and not a stored answer.
  answer.headers.push_back({"Cache-Control", "no-store"});
  return answer;
}
