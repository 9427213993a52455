// fendra-board: the world table. Serves it (the default), or verifies
// every entry again (--reverify), or removes one (--remove ID --reason
// TEXT).
//   fendra-board [--listen HOST:PORT] [--db URL] [--rate N] [--site DIR] [--log FILE]
//                [--keep N] [--connections N]
//   fendra-board --reverify [--db URL]
//   fendra-board --remove ID --reason TEXT [--db URL]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "board/server.h"
#include "board/store.h"
#include "board/url.h"
#include "board/verifier.h"

static const char USAGE[] =
    "usage: fendra-board [--listen HOST:PORT] [--db URL] [--rate N] [--site DIR] [--log FILE]\n"
    "                    [--keep N] [--connections N]\n"
    "       fendra-board --reverify [--db URL]\n"
    "       fendra-board --remove ID --reason TEXT [--db URL]\n"
    "URL is sqlite:PATH (sqlite:board.db unless given) or postgresql://...\n";

// HOST:PORT, where an IPv6 host stands in brackets ([::1]:8080) and port
// 0 asks for any free one.
static bool ParseListen(const char* text, BoardOptions* options) {
  const char* colon = strrchr(text, ':');
  if (!colon || colon == text) return false;
  long long port = WholeNumber(colon + 1, 0, 65535);
  if (port < 0) return false;
  std::string host(text, static_cast<size_t>(colon - text));
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return false;
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    return false;  // an IPv6 address without its brackets
  }
  options->host = host;
  options->port = static_cast<int>(port);
  return true;
}

// An option's count, 1 to a million, written in digits only; false, said,
// when it is not one.
static bool Count(const char* option, const char* value, const char* of, int* count) {
  long long read = WholeNumber(value, 1, 1000000);
  if (read < 1) {
    fprintf(stderr, "fendra-board: %s takes a number of %s, 1 or more\n", option, of);
    return false;
  }
  *count = static_cast<int>(read);
  return true;
}

// Anything written to the log from the command line is one line, with
// its bytes outside printable text as escapes.
static std::string OneLine(const char* text) {
  std::string line;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    if (*c < 0x20 || *c == 0x7F || *c == '\\') {
      char escaped[8];
      snprintf(escaped, sizeof escaped, "\\x%02x", *c);
      line += escaped;
    } else {
      line += static_cast<char>(*c);
    }
  }
  return line;
}

// Lists the entries whose replays no longer reproduce with this build's
// rules; 1 when there is any, 2 when the database cannot be read.
static int Reverify(Store* store) {
  std::vector<int64_t> ids;
  std::vector<std::vector<uint8_t>> replays;
  if (ReadAllReplays(store, &ids, &replays) != STORE_DONE) {
    fprintf(stderr, "fendra-board: the database cannot be read\n");
    return 2;
  }
  int failing = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    Verified verified = VerifyForTable(replays[i].data(), replays[i].size());
    if (verified.judgement == JUDGED_GOOD) continue;
    printf("%lld: %s\n", static_cast<long long>(ids[i]), verified.reason.c_str());
    ++failing;
  }
  printf("%zu entries, %d that no longer reproduce\n", ids.size(), failing);
  return failing ? 1 : 0;
}

int main(int argc, char** argv) {
  BoardOptions options;
  bool reverify = false;
  long long removeId = -1;
  const char* reason = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool takesValue = strcmp(option, "--reverify") != 0;
    if (takesValue && !value) {
      fprintf(stderr, "%s", USAGE);
      return 2;
    }
    if (strcmp(option, "--listen") == 0) {
      if (!ParseListen(value, &options)) {
        fprintf(stderr, "fendra-board: --listen takes HOST:PORT\n");
        return 2;
      }
    } else if (strcmp(option, "--db") == 0) {
      options.database = value;
    } else if (strcmp(option, "--rate") == 0) {
      if (!Count(option, value, "submissions", &options.rate)) return 2;
    } else if (strcmp(option, "--site") == 0) {
      options.site = value;
    } else if (strcmp(option, "--log") == 0) {
      options.log = value;
    } else if (strcmp(option, "--keep") == 0) {
      if (!Count(option, value, "entries", &options.keep)) return 2;
    } else if (strcmp(option, "--connections") == 0) {
      if (!Count(option, value, "connections", &options.connections)) return 2;
    } else if (strcmp(option, "--remove") == 0) {
      removeId = WholeNumber(value, 1, 1LL << 53);
      if (removeId < 1) {
        fprintf(stderr, "fendra-board: --remove takes an entry's id\n");
        return 2;
      }
    } else if (strcmp(option, "--reason") == 0) {
      reason = value;
    } else if (strcmp(option, "--reverify") == 0) {
      reverify = true;
      continue;
    } else {
      fprintf(stderr, "%s", USAGE);
      return 2;
    }
    ++i;
  }
  if (removeId > 0 && (!reason || !*reason)) {
    fprintf(stderr, "fendra-board: --remove wants a --reason, for the log\n");
    return 2;
  }
  std::string why;
  // The service makes its table; an operator's command never makes one
  // where a path was mistyped.
  Store* store = OpenStore(options.database, !reverify && removeId < 0, &why);
  if (!store) {
    fprintf(stderr, "fendra-board: %s: %s\n", options.database.c_str(), why.c_str());
    return 2;
  }
  int status;
  if (reverify) {
    status = Reverify(store);
  } else if (removeId > 0) {
    StoreAnswer answer = RemoveEntry(store, removeId);
    if (answer == STORE_DONE) {
      fprintf(stderr, "fendra-board: entry %lld removed: %s\n", removeId, OneLine(reason).c_str());
      status = 0;
    } else {
      fprintf(stderr, "fendra-board: entry %lld %s\n", removeId,
              answer == STORE_NOT_FOUND ? "is not on the table" : "could not be removed");
      status = 1;
    }
  } else {
    status = ServeBoard(options, store);
  }
  CloseStore(store);
  return status;
}
