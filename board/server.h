// The world table's HTTP service: submissions verified before they are
// believed, the table, each entry's replay, and the page when asked to
// serve it. No client, however slow, large or malformed, holds a thread
// or more than its share of memory: connections are served by one thread
// of events, each request within deadlines and limits counted as its
// bytes arrive; the database and the verifier work in pools beside it.
#pragma once

#include <string>
#include <vector>

#include "board/proxy.h"

struct Store;

struct BoardOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string database = "sqlite:board.db";
  int rate = 10;        // submissions a minute from one address
  int keep = 1000;      // entries a course's table keeps, its best
  std::string site;     // the page's folder, served at / when given
  std::string log;      // the log's file (reopened on SIGHUP); stderr when empty
  int connections = 0;  // open at once; as many as the process's files allow when 0
  // Reverse proxies whose forwarded-for headers name the client.
  std::vector<Network> trustedProxies;
  // Clients /metrics is answered to, on the listen address.
  std::vector<Network> metricsFrom;
  // A listen address of /metrics and /healthz only; none when the port is -1.
  std::string metricsHost;
  int metricsPort = -1;
};

// The limits every connection lives within.
const int IDLE_SECONDS = 5;          // for a request to begin, on a new or kept connection
const int REQUEST_SECONDS = 10;      // for a whole request, headers and body, from its first byte
const int ANSWER_SECONDS = 10;       // for an answer to leave
const int CLOSING_SECONDS = 3;       // for the requests under way once told to end
const int HEADER_BYTES = 16 * 1024;  // the request line and headers together
const int CONNECTIONS_PER_ADDRESS = 16;  // open at once
const int SUBMISSIONS_AT_ONCE = 16;      // bodies arriving or being verified

// Serves until SIGTERM or SIGINT, then finishes the requests under way
// within CLOSING_SECONDS; SIGHUP reopens the log. Under systemd it says
// when it is ready and keeps its watchdog fed. The exit status: 0 after a
// signal, 1 when it could not listen.
int ServeBoard(const BoardOptions& options, Store* store);
