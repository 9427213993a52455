// fendra-board: the world table. Serves it (the default), or verifies
// every entry again (--reverify), removes one (--remove ID --reason TEXT)
// or copies a SQLite table while it is in use (--backup FILE). Settings
// come from the command line and from a settings file (--settings FILE),
// in the order given: the last word on a setting holds.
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
    "usage: fendra-board [--settings FILE] [--listen HOST:PORT] [--db URL] [--rate N]\n"
    "                    [--site DIR] [--log FILE] [--keep N] [--connections N]\n"
    "                    [--trust-proxy ADDRESS[/BITS],...] [--metrics-listen HOST:PORT]\n"
    "                    [--metrics-from ADDRESS[/BITS],...]\n"
    "       fendra-board --reverify [--db URL]\n"
    "       fendra-board --remove ID --reason TEXT [--db URL]\n"
    "       fendra-board --backup FILE [--db URL]\n"
    "URL is sqlite:PATH (sqlite:board.db unless given) or postgresql://...\n";

// HOST:PORT, where an IPv6 host stands in brackets ([::1]:8080) and port
// 0 asks for any free one.
static bool ParseListen(const char* text, std::string* hostOut, int* portOut) {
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
  *hostOut = host;
  *portOut = static_cast<int>(port);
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

// What the command line and the settings file ask for.
struct Settings {
  BoardOptions board;
  bool reverify = false;
  long long removeId = -1;
  std::string reason;
  std::string backup;
};

// Takes one setting; false, said, when it is not one.
static bool Apply(const std::string& name, const char* value, Settings* settings) {
  BoardOptions& options = settings->board;
  const char* option = name.c_str();
  if (name == "--listen" || name == "--metrics-listen") {
    bool metrics = name == "--metrics-listen";
    if (!ParseListen(value, metrics ? &options.metricsHost : &options.host,
                     metrics ? &options.metricsPort : &options.port)) {
      fprintf(stderr, "fendra-board: %s takes HOST:PORT\n", option);
      return false;
    }
  } else if (name == "--trust-proxy" || name == "--metrics-from") {
    if (!ParseNetworks(value,
                       name == "--trust-proxy" ? &options.trustedProxies : &options.metricsFrom)) {
      fprintf(stderr, "fendra-board: %s takes ADDRESS[/BITS],... (IPv4 or IPv6)\n", option);
      return false;
    }
  } else if (name == "--db") {
    options.database = value;
  } else if (name == "--rate") {
    return Count(option, value, "submissions", &options.rate);
  } else if (name == "--site") {
    options.site = value;
  } else if (name == "--log") {
    options.log = value;
  } else if (name == "--keep") {
    return Count(option, value, "entries", &options.keep);
  } else if (name == "--connections") {
    return Count(option, value, "connections", &options.connections);
  } else if (name == "--remove") {
    settings->removeId = WholeNumber(value, 1, 1LL << 53);
    if (settings->removeId < 1) {
      fprintf(stderr, "fendra-board: --remove takes an entry's id\n");
      return false;
    }
  } else if (name == "--reason") {
    settings->reason = value;
  } else if (name == "--backup") {
    settings->backup = value;
  } else {
    fprintf(stderr, "%s", USAGE);
    return false;
  }
  return true;
}

// Names of the settings a settings file may hold: the service's own.
static bool InSettingsFile(const std::string& name) {
  static const char* const NAMES[] = {
      "listen", "db",          "rate",        "site",           "log",
      "keep",   "connections", "trust-proxy", "metrics-listen", "metrics-from"};
  for (const char* known : NAMES) {
    if (name == known) return true;
  }
  return false;
}

// A settings file: "name = value" lines, where a name is an option's
// without its dashes; "#" begins a comment line, and blank lines are
// skipped. An unknown name or a line that is none is an error, said with
// its line number.
static bool ReadSettingsFile(const char* path, Settings* settings) {
  FILE* file = fopen(path, "r");
  if (!file) {
    fprintf(stderr, "fendra-board: %s: the settings file cannot be read\n", path);
    return false;
  }
  char line[4096];
  int number = 0;
  bool good = true;
  while (good && fgets(line, sizeof line, file)) {
    ++number;
    std::string text(line);
    if (!text.empty() && text.back() != '\n' && !feof(file)) {
      fprintf(stderr, "fendra-board: %s:%d: a line longer than %zu bytes\n", path, number,
              sizeof line - 2);
      good = false;
      break;
    }
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] == '#') continue;
    size_t equals = text.find('=');
    size_t last = text.find_last_not_of(" \t\r\n");
    std::string name, value;
    if (equals != std::string::npos && equals > first) {
      name = text.substr(first, text.find_last_not_of(" \t", equals - 1) + 1 - first);
      size_t from = text.find_first_not_of(" \t", equals + 1);
      if (from != std::string::npos && from <= last) value = text.substr(from, last + 1 - from);
    }
    if (!InSettingsFile(name) || value.empty()) {
      fprintf(stderr, "fendra-board: %s:%d: not a setting (name = value)\n", path, number);
      good = false;
      break;
    }
    good = Apply("--" + name, value.c_str(), settings);
    if (!good) fprintf(stderr, "fendra-board: (in %s:%d)\n", path, number);
  }
  fclose(file);
  return good;
}

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (strcmp(option, "--reverify") == 0) {
      settings.reverify = true;
      continue;
    }
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) {
      fprintf(stderr, "%s", USAGE);
      return 2;
    }
    ++i;
    if (strcmp(option, "--settings") == 0) {
      if (!ReadSettingsFile(value, &settings)) return 2;
    } else if (!Apply(option, value, &settings)) {
      return 2;
    }
  }
  const BoardOptions& options = settings.board;
  if (settings.removeId > 0 && settings.reason.empty()) {
    fprintf(stderr, "fendra-board: --remove wants a --reason, for the log\n");
    return 2;
  }
  std::string why;
  if (!settings.backup.empty()) {
    if (!BackupStore(options.database, settings.backup, &why)) {
      fprintf(stderr, "fendra-board: %s: %s\n", options.database.c_str(), why.c_str());
      return 2;
    }
    fprintf(stderr, "fendra-board: %s copied to %s\n", options.database.c_str(),
            settings.backup.c_str());
    return 0;
  }
  // The service makes its table; an operator's command never makes one
  // where a path was mistyped.
  bool operatorsCommand = settings.reverify || settings.removeId > 0;
  Store* store = OpenStore(options.database, !operatorsCommand, &why);
  if (!store) {
    fprintf(stderr, "fendra-board: %s: %s\n", options.database.c_str(), why.c_str());
    return 2;
  }
  int status;
  if (settings.reverify) {
    status = Reverify(store);
  } else if (settings.removeId > 0) {
    long long id = settings.removeId;
    StoreAnswer answer = RemoveEntry(store, id);
    if (answer == STORE_DONE) {
      fprintf(stderr, "fendra-board: entry %lld removed: %s\n", id,
              OneLine(settings.reason.c_str()).c_str());
      status = 0;
    } else {
      fprintf(stderr, "fendra-board: entry %lld %s\n", id,
              answer == STORE_NOT_FOUND ? "is not on the table" : "could not be removed");
      status = 1;
    }
  } else {
    status = ServeBoard(options, store);
  }
  CloseStore(store);
  return status;
}
