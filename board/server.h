// The world table's HTTP service: submissions verified before they are
// believed, the table, each entry's replay, and the page when asked to
// serve it. Every error answer is JSON with a one-line reason.
#pragma once

#include <string>

struct Store;

struct BoardOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string database = "sqlite:board.db";
  int rate = 10;     // submissions a minute from one address
  std::string site;  // the page's folder, served at / when given
};

// Serves until SIGTERM or SIGINT, then finishes the requests under way;
// the exit status (0 after a signal, 1 when it could not listen).
int ServeBoard(const BoardOptions& options, Store* store);
