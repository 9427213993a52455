// What the board answers to each request, once the HTTP layer
// (board/http_server.cpp) has it whole and within its limits: the
// submissions, the table, each entry's replay. No answer here depends on
// how the bytes arrived. Every error answer is JSON with a one-line reason.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

struct Store;

struct HttpRequest {
  std::string method;
  std::string path;   // as sent, before any decoding
  std::string query;  // after the '?', as sent
  std::string address;
  std::string ifNoneMatch;
  std::string range;
  std::string acceptEncoding;  // every Accept-Encoding line, joined
  std::string body;
};

struct HttpAnswer {
  int status = 200;
  std::string type;  // Content-Type
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

enum Route {
  ROUTE_SUBMIT,
  ROUTE_TABLE,
  ROUTE_ENTRY_REPLAY,
  ROUTE_DAILY,
  ROUTE_HEALTH,
  ROUTE_METRICS,
  ROUTE_SITE,
  ROUTE_NONE
};

// The route of a path; ROUTE_SITE only when the board serves a site.
Route RouteOf(const std::string& path, bool servesSite);
// The methods a route answers, as an Allow header says them.
const char* AllowedMethods(Route route);
bool MethodAllowed(Route route, const std::string& method);

HttpAnswer Refusal(int status, const std::string& reason);

// The board's clock, Unix time in milliseconds. For tests only,
// FENDRA_BOARD_TEST_CLOCK (Unix seconds) stops it there.
int64_t BoardNowMs();
HttpAnswer JsonAnswer(int status, const std::string& body);

// Counts a submission (or a refused request) of `address` against the
// rate; true when it may go on, else the answer that says why not.
bool AdmitSubmission(Store* store, int rate, const std::string& address, HttpAnswer* refusal);
// The submission's name, when the query holds an acceptable one; else the
// answer that says so.
bool NameOfSubmission(const HttpRequest& request, std::string* name, HttpAnswer* refusal);
// Verifies and stores a submission; a table keeps its best `keep`. The
// time its verification took in `verifySeconds` (0 when it was not
// verified).
HttpAnswer Submit(Store* store, int keep, const HttpRequest& request, const std::string& name,
                  double* verifySeconds);
// A table asked for: its course, limit and rules version, and the key its
// answer is kept under.
struct TableQuery {
  int course;
  int32_t day;  // a day's table (replay/daily.h) instead of a course's; -1: none
  int limit;
  int rules;
  std::string key;
};
bool ReadTableQuery(const HttpRequest& request, TableQuery* query, HttpAnswer* refusal);
// The table's JSON; false, with the answer that says why, when the
// database cannot be read.
bool TableBody(Store* store, const TableQuery& query, std::string* body, HttpAnswer* refusal);
HttpAnswer EntryReplay(Store* store, const HttpRequest& request);
// Today's game by the board's clock: its day, course and seed, and when
// its table closes.
HttpAnswer DailyAnswer();
// 200 while the database takes a transaction that could write, else 503.
HttpAnswer Health(Store* store);
