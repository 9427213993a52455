#include "board/server.h"

#include <httplib.h>
#include <signal.h>
#include <stdio.h>
#include <time.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "board/names.h"
#include "board/store.h"
#include "board/verifier.h"
#include "game/model.h"
#include "replay/format.h"

using nlohmann::json;

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Invalid UTF-8 never reaches an answer: it is replaced.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Answer(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(Dump(body), "application/json");
}

void Refuse(httplib::Response& response, int status, const std::string& reason) {
  Answer(response, status, json{{"error", reason}});
}

int CourseOfKey(const std::string& key) {
  for (int course = 0; course < COURSE_COUNT; ++course) {
    if (key == CourseKeys[course]) return course;
  }
  return -1;
}

// A whole number from `low` to `high`, or -1.
long long Number(const std::string& text, long long low, long long high) {
  if (text.empty() || text.size() > 18) return -1;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high ? value : -1;
}

json EntryJson(const Entry& entry) {
  return json{{"id", entry.id},
              {"course", CourseKeys[entry.course]},
              {"name", entry.name},
              {"score", entry.score},
              {"steps", entry.steps},
              {"rank", entry.rank},
              {"rulesVersion", entry.rulesVersion},
              {"arrived", entry.arrivedMs}};
}

void Submit(Store* store, int rate, const httplib::Request& request, httplib::Response& response) {
  std::string name;
  if (!AcceptName(request.get_param_value("name"), &name)) {
    // "about" tells a client that the name is what to ask again.
    Answer(response, 400,
           json{{"error",
                 "a name is 1 to 16 printable characters, with no control or format character"},
                {"about", "name"}});
    return;
  }
  switch (CountSubmission(store, request.remote_addr, rate, NowMs())) {
    case STORE_DONE:
      break;
    case STORE_TOO_MANY:
      Refuse(response, 429, "more than " + std::to_string(rate) + " submissions a minute");
      return;
    default:
      Refuse(response, 503, "the table's database cannot be reached; try again later");
      return;
  }
  const std::string& body = request.body;
  Verified verified = VerifyForTable(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  switch (verified.judgement) {
    case JUDGED_GOOD:
      break;
    case JUDGED_TOO_LARGE:
      Refuse(response, 413, verified.reason);
      return;
    case JUDGED_ELSEWHERE:
      Refuse(response, 422, verified.reason);
      return;
    case JUDGED_NO_REPLAY:
      Refuse(response, 400, verified.reason);
      return;
  }
  NewEntry entry{verified.course,
                 name,
                 verified.score,
                 verified.steps,
                 verified.rulesVersion,
                 std::vector<uint8_t>(body.begin(), body.end()),
                 verified.digest,
                 request.remote_addr,
                 NowMs()};
  Entry added;
  switch (AddEntry(store, entry, &added)) {
    case STORE_DONE:
      Answer(response, 201, EntryJson(added));
      return;
    case STORE_ALREADY_THERE:
      Refuse(response, 409, "this replay is on the table already");
      return;
    default:
      Refuse(response, 503, "the table's database cannot be reached; try again later");
      return;
  }
}

void Table(Store* store, const httplib::Request& request, httplib::Response& response) {
  int course = CourseOfKey(request.get_param_value("course"));
  if (course < 0) {
    Refuse(response, 400, "course is one of dialup, isdn, adsl, ftth");
    return;
  }
  long long limit = 20, rules = RULES_VERSION;
  if (request.has_param("limit")) limit = Number(request.get_param_value("limit"), 1, 100);
  if (request.has_param("rules")) rules = Number(request.get_param_value("rules"), 1, 65535);
  if (limit < 0 || rules < 0) {
    Refuse(response, 400, "limit is 1 to 100, rules a rules version");
    return;
  }
  std::vector<Entry> entries;
  if (ReadTable(store, course, static_cast<int>(rules), static_cast<int>(limit), &entries) !=
      STORE_DONE) {
    Refuse(response, 503, "the table's database cannot be reached; try again later");
    return;
  }
  json list = json::array();
  for (const Entry& entry : entries) list.push_back(EntryJson(entry));
  response.set_header("Cache-Control", "no-cache");
  Answer(response, 200,
         json{{"course", CourseKeys[course]}, {"rulesVersion", rules}, {"entries", list}});
}

void ReplayOf(Store* store, const httplib::Request& request, httplib::Response& response) {
  long long id = Number(request.matches[1], 1, 1LL << 53);
  std::vector<uint8_t> replay;
  StoreAnswer answer = id < 0 ? STORE_NOT_FOUND : ReadEntryReplay(store, id, &replay);
  if (answer == STORE_NOT_FOUND) {
    Refuse(response, 404, "no such entry");
    return;
  }
  if (answer != STORE_DONE) {
    Refuse(response, 503, "the table's database cannot be reached; try again later");
    return;
  }
  response.set_header("Cache-Control", "public, max-age=31536000, immutable");
  response.set_content(std::string(replay.begin(), replay.end()), "application/octet-stream");
}

// The time each request began, for its log line.
thread_local std::chrono::steady_clock::time_point requestStart;

void LogRequest(const httplib::Request& request, const httplib::Response& response) {
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
          .count();
  time_t now = time(nullptr);
  struct tm utc;
  gmtime_r(&now, &utc);
  char when[32];
  strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
  // The path as the client sent it may hold anything: its bytes outside
  // printable ASCII are written as escapes.
  std::string path;
  for (unsigned char c : request.path) {
    char escaped[8];
    if (c < 0x21 || c > 0x7E || c == '\\') {
      snprintf(escaped, sizeof escaped, "\\x%02x", c);
      path += escaped;
    } else {
      path += static_cast<char>(c);
    }
  }
  fprintf(stderr, "%s %s %s %s %d %zu %.1f\n", when, request.remote_addr.c_str(),
          request.method.c_str(), path.c_str(), response.status, response.body.size(), ms);
}

}  // namespace

int ServeBoard(const BoardOptions& options, Store* store) {
  // The signals are waited for by one thread; every other thread (the
  // server's) leaves them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  httplib::Server server;
  server.set_payload_max_length(MAX_REPLAY_BYTES);
  // Answers go out whole at once (no wait on the client's delayed
  // acknowledgement), and a client may keep its connection for many.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  server.set_read_timeout(10);
  server.set_write_timeout(10);
  // Every answer names the board, so that the page it serves knows it
  // has a world table.
  server.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"X-Fendra-Board", "1"}});
  server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestStart = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    const char* reason = response.status == 413   ? "larger than any replay can be"
                         : response.status == 404 ? "no such thing here"
                                                  : "the request could not be served";
    Refuse(response, response.status, reason);
  });
  server.set_logger(LogRequest);
  int rate = options.rate;
  server.Post("/api/replays",
              [store, rate](const httplib::Request& request, httplib::Response& response) {
                Submit(store, rate, request, response);
              });
  server.Get("/api/scores", [store](const httplib::Request& request, httplib::Response& response) {
    Table(store, request, response);
  });
  server.Get(R"(/api/replays/([0-9]+))",
             [store](const httplib::Request& request, httplib::Response& response) {
               ReplayOf(store, request, response);
             });
  if (!options.site.empty() && !server.set_mount_point("/", options.site)) {
    fprintf(stderr, "fendra-board: %s: no such folder\n", options.site.c_str());
    return 1;
  }
  if (!server.bind_to_port(options.host.c_str(), options.port)) {
    fprintf(stderr, "fendra-board: cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }
  fprintf(stderr, "fendra-board: listening on %s:%d\n", options.host.c_str(), options.port);
  std::thread waiter([&server, &signals] {
    int signal = 0;
    sigwait(&signals, &signal);
    server.stop();
  });
  server.listen_after_bind();
  // Stopped by other means than a signal: the waiter is released too.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return 0;
}
