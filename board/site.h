// The page's folder, served at /: only what lies inside it (no link is
// followed out of it, no control byte is taken in a path), each file with
// the type its real name gives, an ETag, and one range when asked; sent
// as its .br or .gz copy beside it to a browser that accepts that
// (board/codings.h), the range then one of the copy's bytes.
// A file's bytes are read once and shared by every answer until the file
// changes, so that many visitors cost the memory of one copy.
#pragma once

#include <memory>
#include <string>

#include "board/routes.h"

struct Site;

// The folder, resolved; null when it is no folder.
Site* OpenSite(const std::string& folder);
void CloseSite(Site* site);

// A file's answer: `answer` holds the status and headers; the bytes to
// send are `*bytes` from `from`, `count` of them.
struct SiteAnswer {
  HttpAnswer answer;
  std::shared_ptr<const std::string> bytes;
  size_t from = 0, count = 0;
};
SiteAnswer ServeSite(Site* site, const HttpRequest& request);
