/*
 * Posts replay files one after another to a board over HTTP and turns its answers into printed
 * lines and one exit status. SubmitReplays settles the address, the name and the list of files in
 * that order, and sends nothing when one of them is lacking. One client and one request path then
 * serve the whole list. Each file passes through the shared buffer fileBytes, so two submissions
 * must not run at once.
 */
#include "sdl/submit.h"

#include <ctype.h>
#include <httplib.h>
#include <stdio.h>
#include <string.h>

#include <nlohmann/json.hpp>
#include <string>

#include "replay/format.h"
#include "sdl/files.h"
#include "sdl/replay_store.h"
#include "texts/terminal.h"

// One byte more than the largest replay, to tell a larger file.
static char fileBytes[MAX_REPLAY_BYTES + 1];

// The player's name for the world table, kept as the file "name".
static const char NAME_FILE[] = "name";
const size_t NAME_FILE_CAPACITY = 256;

static bool KeptName(std::string* name) {
  char path[PATH_SIZE];
  if (!DataFilePath(NAME_FILE, path)) return false;
  char text[NAME_FILE_CAPACITY];
  const char* why = nullptr;
  long size = ReadWholeFile(path, text, sizeof text, &why);
  // At most 255 bytes count, newline included: a file that fills the buffer may have been cut, so
  // it is taken as no name.
  if (size <= 0 || static_cast<size_t>(size) >= sizeof text) return false;
  name->assign(text, static_cast<size_t>(size));
  while (!name->empty() && name->back() == '\n') name->pop_back();
  return !name->empty();
}

// A name that cannot be kept is only reported on stderr; the submission goes on with it.
static void KeepName(const std::string& name) {
  char path[PATH_SIZE];
  char reason[REASON_SIZE];
  const char* why = reason;
  if (DataFileToWrite(NAME_FILE, path, reason)) {
    std::string text = name + "\n";
    if (ReplaceFile(path, text.data(), text.size(), &why)) return;
  }
  fprintf(stderr, Said().nameNotKept, path[0] ? path : NAME_FILE, why);
}

// The board's address split into what the client connects to
// (scheme://host:port) and the path the board lies under.
static bool SplitUrl(const char* url, std::string* origin, std::string* prefix) {
  std::string text = url;
  size_t scheme = text.find("://");
  if (scheme == std::string::npos ||
      (text.compare(0, scheme, "http") != 0 && text.compare(0, scheme, "https") != 0)) {
    return false;
  }
  size_t path = text.find('/', scheme + 3);
  if (path == scheme + 3) return false;
  *origin = text.substr(0, path);
  *prefix = path == std::string::npos ? "" : text.substr(path);
  while (!prefix->empty() && prefix->back() == '/') prefix->pop_back();
  return true;
}

static std::string Encoded(const std::string& text) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum must not be given a negative value and c >> 4 must stay within HEX.
  // A space, 32, gives 2 and 0: %20.
  for (unsigned char c : text) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

// Sends one file; its status (0 taken, 1 refused, 2 not sent).
static int SubmitOne(httplib::Client& client, const std::string& path, const char* file) {
  const char* why = nullptr;
  long size = ReadWholeFile(file, fileBytes, sizeof fileBytes, &why);
  if (size < 0) {
    printf(Said().fileUnread, file, why);
    return 2;
  }
  httplib::Result result =
      client.Post(path.c_str(), fileBytes, static_cast<size_t>(size), "application/octet-stream");
  // False only when no HTTP response came; an error status goes on to the checks below.
  if (!result) {
    printf(Said().boardUnreachable, file, httplib::to_string(result.error()).c_str());
    return 2;
  }
  // Parsing without exceptions gives a discarded value for a body that is not JSON. The is_object
  // tests must come before each lookup, since [] throws on other types; on an object a missing key
  // reads as null and fails its type test.
  nlohmann::json answer = nlohmann::json::parse(result->body, nullptr, false);
  // 201: on the table; 200: ranked, but past the table's best and not kept.
  bool ranked = (result->status == 201 || result->status == 200) && answer.is_object() &&
                answer["rank"].is_number_unsigned() && answer["score"].is_number_unsigned() &&
                answer["course"].is_string();
  if (ranked) {
    printf(result->status == 201 ? Said().submitted : Said().submittedBelow, file,
           answer["rank"].get<unsigned>(), answer["course"].get<std::string>().c_str(),
           answer["score"].get<unsigned>());
    return 0;
  }
  std::string reason = answer.is_object() && answer["error"].is_string()
                           ? answer["error"].get<std::string>()
                           : "HTTP " + std::to_string(result->status);
  printf(Said().boardRefused, file, reason.c_str());
  // The board's own trouble (5xx) is no verdict on the file.
  return result->status >= 500 ? 2 : 1;
}

int SubmitReplays(const char* url, const char* name, char** files, int count) {
  std::string origin, prefix;
  if (!SplitUrl(url, &origin, &prefix)) {
    fprintf(stderr, Said().badBoardUrl, url);
    return 2;
  }
  std::string player;
  if (name) {
    player = name;
    KeepName(player);
  } else if (!KeptName(&player)) {
    fprintf(stderr, "%s", Said().noBoardName);
    return 2;
  }
  char newest[PATH_SIZE];
  char* newestFile = newest;
  if (count == 0) {
    if (!NewestReplay(newest)) {
      fprintf(stderr, "%s", Said().noReplayToSubmit);
      return 2;
    }
    // newestFile is declared outside this block so that files still points at it in the loop.
    files = &newestFile;
    count = 1;
  }
  httplib::Client client(origin);
  client.set_tcp_nodelay(true);
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  client.set_write_timeout(30);
  std::string path = prefix + "/api/replays?name=" + Encoded(player);
  int worst = 0;
  for (int i = 0; i < count; ++i) {
    int status = SubmitOne(client, path, files[i]);
    // A failure does not stop the rest, and the highest status wins: 0, 2, 1 returns 2.
    if (status > worst) worst = status;
  }
  // Lines that could not be written give 2, even when the board took the files.
  if (fflush(stdout) != 0 || ferror(stdout)) return 2;
  return worst;
}
