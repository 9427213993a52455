/*
 * Keeps running counts in memory and writes them out as text when asked. The Count functions add
 * to one shared Metrics object and MetricsText reads it, each holding the same lock for its whole
 * work. Requests and submissions are kept by raw status and turned into labels only when the text
 * is made. The database errors and open connections are not kept here; the caller passes them in.
 */
#include "board/metrics.h"

#include <stdarg.h>
#include <stdio.h>

#include <map>
#include <mutex>
#include <utility>

// Upper bounds of the verification histogram's buckets, in seconds: a
// short game verifies in a millisecond, the longest a replay holds in
// about a second.
static const double VERIFY_BUCKETS[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                        0.1,   0.25,   0.5,   1,    2.5,   5};
const int BUCKET_COUNT = sizeof VERIFY_BUCKETS / sizeof VERIFY_BUCKETS[0];

// The lock guards every other field. The maps start empty, so a route or status has no line in the
// text until it is first counted.
struct Metrics {
  std::mutex lock;
  std::map<std::pair<Route, int>, uint64_t> requests;
  std::map<int, uint64_t> submissions;
  uint64_t verifyBuckets[BUCKET_COUNT] = {};
  uint64_t verifyCount = 0;
  double verifySum = 0;
};

Metrics* OpenMetrics() {
  return new Metrics;
}

// No other thread may still be counting when this runs, as the lock goes away with the object.
void CloseMetrics(Metrics* metrics) {
  delete metrics;
}

void CountRequest(Metrics* metrics, Route route, int status) {
  std::lock_guard<std::mutex> hold(metrics->lock);
  ++metrics->requests[{route, status}];
}

void CountSubmission(Metrics* metrics, int status) {
  std::lock_guard<std::mutex> hold(metrics->lock);
  ++metrics->submissions[status];
}

void CountVerification(Metrics* metrics, double seconds) {
  std::lock_guard<std::mutex> hold(metrics->lock);
  // Buckets are cumulative, as Prometheus expects: each counts all times up to its bound. A time
  // of 0.03 s adds one to the seven buckets from 0.05 to 5; one of 6 s adds to none and shows only
  // in the count and the sum.
  for (int i = 0; i < BUCKET_COUNT; ++i) {
    if (seconds <= VERIFY_BUCKETS[i]) ++metrics->verifyBuckets[i];
  }
  ++metrics->verifyCount;
  metrics->verifySum += seconds;
}

// A path as a label: one per route, never the path a client wrote (which
// would make a series of every path ever asked).
static const char* PathLabel(Route route) {
  switch (route) {
    case ROUTE_SUBMIT:
      return "/api/replays";
    case ROUTE_TABLE:
      return "/api/scores";
    case ROUTE_ENTRY_REPLAY:
      return "/api/replays/{id}";
    case ROUTE_DAILY:
      return "/api/daily";
    case ROUTE_HEALTH:
      return "/healthz";
    case ROUTE_METRICS:
      return "/metrics";
    case ROUTE_SITE:
      return "site";
    default:
      return "other";
  }
}

// What a submission's status says it came to.
static const char* AnswerLabel(int status) {
  switch (status) {
    case 201:
      return "stored";
    case 200:
      return "below_the_table";
    case 409:
      return "already_there";
    case 422:
      return "rejected";
    case 429:
      return "too_many";
    case 503:
      return "unavailable";
    default:
      return "refused";
  }
}

// The attribute makes the compiler check each call's arguments against its format string; it
// stands on a separate declaration because GCC does not take it there on a definition.
static void Line(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void Line(std::string* text, const char* format, ...) {
  // A longer line would be cut, losing its line break, so the fixed help texts are appended
  // directly and only short sample lines come through here.
  char line[256];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *text += line;
}

std::string MetricsText(Metrics* metrics, int64_t databaseErrors, size_t openConnections) {
  // Held until the text is complete, so the buckets, sum and count all describe the same set of
  // verifications.
  std::lock_guard<std::mutex> hold(metrics->lock);
  std::string text;
  text += "# HELP fendra_board_requests_total Requests answered, by path and status.\n";
  text += "# TYPE fendra_board_requests_total counter\n";
  for (const auto& counted : metrics->requests) {
    Line(&text, "fendra_board_requests_total{path=\"%s\",status=\"%d\"} %llu\n",
         PathLabel(counted.first.first), counted.first.second,
         static_cast<unsigned long long>(counted.second));
  }
  // Several statuses can share a label, and a label may appear only once in a metric, so their
  // counts are added first: two 400s and three 413s become one "refused" line of 5.
  std::map<std::string, uint64_t> answers;
  for (const auto& counted : metrics->submissions) {
    answers[AnswerLabel(counted.first)] += counted.second;
  }
  text += "# HELP fendra_board_submissions_total Submissions, by what they came to.\n";
  text += "# TYPE fendra_board_submissions_total counter\n";
  for (const auto& counted : answers) {
    Line(&text, "fendra_board_submissions_total{answer=\"%s\"} %llu\n", counted.first.c_str(),
         static_cast<unsigned long long>(counted.second));
  }
  text += "# HELP fendra_board_verification_seconds Time to verify a submitted replay.\n";
  text += "# TYPE fendra_board_verification_seconds histogram\n";
  for (int i = 0; i < BUCKET_COUNT; ++i) {
    Line(&text, "fendra_board_verification_seconds_bucket{le=\"%g\"} %llu\n", VERIFY_BUCKETS[i],
         static_cast<unsigned long long>(metrics->verifyBuckets[i]));
  }
  // The last bucket has no bound, so it equals the total count and includes times above 5 s.
  Line(&text, "fendra_board_verification_seconds_bucket{le=\"+Inf\"} %llu\n",
       static_cast<unsigned long long>(metrics->verifyCount));
  Line(&text, "fendra_board_verification_seconds_sum %.6f\n", metrics->verifySum);
  Line(&text, "fendra_board_verification_seconds_count %llu\n",
       static_cast<unsigned long long>(metrics->verifyCount));
  text += "# HELP fendra_board_database_errors_total Transactions the database failed.\n";
  text += "# TYPE fendra_board_database_errors_total counter\n";
  Line(&text, "fendra_board_database_errors_total %lld\n", static_cast<long long>(databaseErrors));
  text += "# HELP fendra_board_open_connections Connections open now.\n";
  text += "# TYPE fendra_board_open_connections gauge\n";
  Line(&text, "fendra_board_open_connections %zu\n", openConnections);
  return text;
}
