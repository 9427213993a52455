/*
 * Turns a request's path into an answer holding a file's bytes from one folder. OpenSite fixes the
 * resolved root; ServeSite then decodes and checks the path, Resolve maps it to a real file under
 * that root, OpenCopy looks for compressed copies, and Bytes takes the chosen form from the cache
 * or the disk. Tag, conditional and range steps come last, because they describe the form chosen.
 * Requests share the Site's map under its lock, while answers hold bytes by shared pointer, so an
 * entry can be replaced while an older answer still uses it.
 */
#include "board/site.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "board/codings.h"
#include "board/url.h"

// Files larger than this are not served: the site is the page, a few
// hundred kilobytes, and its tune.
const off_t LARGEST_FILE = 32 << 20;

struct SharedFile {
  dev_t device;
  ino_t inode;
  off_t size;
  struct timespec modified;
  std::shared_ptr<const std::string> bytes;
};

struct Site {
  std::string root;  // resolved, without a trailing '/'
  // Guards `files` only; `root` is not changed once OpenSite returns.
  std::mutex lock;
  // Keyed by resolved name; a compressed copy has its own entry, under the name with its suffix.
  std::map<std::string, SharedFile> files;
};

Site* OpenSite(const std::string& folder) {
  char resolved[PATH_MAX];
  struct stat about;
  if (!realpath(folder.c_str(), resolved) || stat(resolved, &about) != 0 ||
      !S_ISDIR(about.st_mode)) {
    return nullptr;
  }
  Site* site = new Site;
  site->root = resolved;
  // With an empty root, Resolve's prefix is "/" rather than "//", which no resolved name begins
  // with.
  if (site->root == "/") site->root.clear();
  return site;
}

void CloseSite(Site* site) {
  delete site;  // null too
}

static const char* TypeOf(const std::string& name) {
  static const char* const TYPES[][2] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".ogg", "audio/ogg"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
  };
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  // The dot must lie in the last name: "/a.b/readme" has no suffix and gets the default type.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    for (const auto& type : TYPES) {
      if (name.compare(dot, std::string::npos, type[0]) == 0) return type[1];
    }
  }
  return "application/octet-stream";
}

// The path's file inside the site, resolved through any link; empty when
// it lies outside or is not there.
static std::string Resolve(const Site* site, const std::string& path) {
  char resolved[PATH_MAX];
  std::string wanted = site->root + path;
  if (!realpath(wanted.c_str(), resolved)) return "";
  struct stat about;
  // A folder stands for its index.html, which is resolved again since it may itself be a link
  // leading out.
  if (stat(resolved, &about) == 0 && S_ISDIR(about.st_mode)) {
    wanted = std::string(resolved) + "/index.html";
    if (!realpath(wanted.c_str(), resolved)) return "";
  }
  std::string found = resolved;
  // The '/' is part of the comparison: with root "/srv/site", the file "/srv/site2/x" must not
  // pass.
  if (found.compare(0, site->root.size() + 1, site->root + "/") != 0) return "";
  return found;
}

// The file's bytes, read again only when it changed.
static std::shared_ptr<const std::string> Bytes(Site* site, const std::string& name, int fd,
                                                const struct stat& about) {
  {
    // Held for the lookup, then released before the disk is read, so a slow read delays no other
    // request. Two requests may then read the same file at once; the later one's entry stays.
    std::lock_guard<std::mutex> hold(site->lock);
    auto kept = site->files.find(name);
    if (kept != site->files.end() && kept->second.device == about.st_dev &&
        kept->second.inode == about.st_ino && kept->second.size == about.st_size &&
        kept->second.modified.tv_sec == about.st_mtim.tv_sec &&
        kept->second.modified.tv_nsec == about.st_mtim.tv_nsec) {
      return kept->second.bytes;
    }
  }
  auto bytes = std::make_shared<std::string>(static_cast<size_t>(about.st_size), '\0');
  size_t done = 0;
  while (done < bytes->size()) {
    ssize_t got = pread(fd, &(*bytes)[done], bytes->size() - done, static_cast<off_t>(done));
    // Zero means the file shrank after its size was taken; nothing partial is cached.
    if (got <= 0) return nullptr;
    done += static_cast<size_t>(got);
  }
  std::lock_guard<std::mutex> hold(site->lock);
  // The stamp was taken before the read, so a later change to size or time makes the next lookup
  // miss.
  site->files[name] = SharedFile{about.st_dev, about.st_ino, about.st_size, about.st_mtim, bytes};
  return bytes;
}

// "bytes=A-B", "bytes=A-" or "bytes=-N" over a file of `size` bytes:
// 1 with the range, 0 when there is none to honour (absent, several, not
// understood), -1 when it lies wholly past the end.
static int OneRange(const std::string& range, size_t size, size_t* from, size_t* count) {
  const char unit[] = "bytes=";
  if (range.compare(0, sizeof unit - 1, unit) != 0) return 0;
  std::string spec = range.substr(sizeof unit - 1);
  size_t dash = spec.find('-');
  if (dash == std::string::npos || spec.find(',') != std::string::npos) return 0;
  std::string first = spec.substr(0, dash), last = spec.substr(dash + 1);
  // Large enough to stand for an open end, small enough that adding 1 cannot overflow.
  const long long MAX = 1LL << 53;
  if (first.empty()) {
    long long suffix = WholeNumber(last, 1, MAX);
    if (suffix < 0) return 0;
    // An empty file has no last bytes to give. Otherwise "bytes=-500" of 2000 gives from 1500,
    // count 500, and a suffix longer than the file gives all of it.
    if (size == 0) return -1;
    *count = static_cast<size_t>(suffix) < size ? static_cast<size_t>(suffix) : size;
    *from = size - *count;
    return 1;
  }
  long long start = WholeNumber(first, 0, MAX);
  long long end = last.empty() ? MAX : WholeNumber(last, 0, MAX);
  if (start < 0 || end < 0 || end < start) return 0;
  if (static_cast<size_t>(start) >= size) return -1;
  // `end` is inclusive, `stop` is not: of 1000 bytes, "900-2000" stops at 1000 and counts 100.
  size_t stop = static_cast<size_t>(end) < size ? static_cast<size_t>(end) + 1 : size;
  *from = static_cast<size_t>(start);
  *count = stop - *from;
  return 1;
}

// The compressed copy of `name` with `suffix`, open, when it is a plain
// file (no link) at least as new as the file itself: a copy older than its
// file was left behind by an edit and would send the old text.
static int OpenCopy(const std::string& name, const char* suffix, const struct stat& file,
                    struct stat* about) {
  // The suffixed name has not been through Resolve, so a link here could lead out of the site;
  // O_NOFOLLOW refuses it.
  int fd = open((name + suffix).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  bool fresh = fstat(fd, about) == 0 && S_ISREG(about->st_mode) && about->st_size <= LARGEST_FILE &&
               (about->st_mtim.tv_sec > file.st_mtim.tv_sec ||
                (about->st_mtim.tv_sec == file.st_mtim.tv_sec &&
                 about->st_mtim.tv_nsec >= file.st_mtim.tv_nsec));
  if (!fresh) {
    close(fd);
    return -1;
  }
  return fd;
}

SiteAnswer ServeSite(Site* site, const HttpRequest& request) {
  SiteAnswer served;
  std::string path;
  // Decoded before the checks below, so that they see "%2e%2e" as "..".
  if (!PercentDecode(request.path, false, &path) || path.empty() || path[0] != '/') {
    served.answer = Refusal(400, "a path is /, then names");
    return served;
  }
  for (unsigned char c : path) {
    // A zero byte among them would cut the name short at c_str().
    if (c < 0x20 || c == 0x7F) {
      served.answer = Refusal(400, "a path holds no control character");
      return served;
    }
  }
  // No step up or aside, even one that would land inside again.
  if (("/" + path + "/").find("/../") != std::string::npos ||
      (path + "/").find("/./") != std::string::npos) {
    served.answer = Refusal(404, "no such thing here");
    return served;
  }
  std::string name = Resolve(site, path);
  int fd = name.empty() ? -1 : open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat about;
  bool plain = fd >= 0 && fstat(fd, &about) == 0 && S_ISREG(about.st_mode);
  if (!plain) {
    if (fd >= 0) close(fd);
    served.answer = Refusal(404, "no such thing here");
    return served;
  }
  if (about.st_size > LARGEST_FILE) {
    close(fd);
    served.answer = Refusal(500, "too large a file to serve");
    return served;
  }
  // The compressed copies beside it, and the one the browser takes.
  int copies[CODING_COUNT] = {fd, -1, -1};
  // The identity slot stays unfilled; `about` describes that file.
  struct stat copied[CODING_COUNT];
  bool offered[CODING_COUNT] = {true, false, false};
  bool anyCopy = false;
  for (int coding = CODING_BROTLI; coding < CODING_COUNT; ++coding) {
    copies[coding] = OpenCopy(name, CODING_SUFFIX[coding], about, &copied[coding]);
    offered[coding] = copies[coding] >= 0;
    anyCopy = anyCopy || offered[coding];
  }
  Coding coding = ChooseCoding(request.acceptEncoding, offered);
  // Kept without the suffix, or a compressed script would lose its own type.
  std::string typeName = name;
  if (coding != CODING_IDENTITY) {
    name += CODING_SUFFIX[coding];
    fd = copies[coding];
    // From here size and time are the copy's, so the cache entry, tag and range match the bytes
    // sent.
    about = copied[coding];
  }
  served.bytes = Bytes(site, name, fd, about);
  // Slot 0 is the file's first descriptor, so this closes each open one, chosen or not; `fd` must
  // not be used afterwards.
  for (int copy : copies) {
    if (copy >= 0) close(copy);
  }
  if (!served.bytes) {
    served.answer = Refusal(500, "the file could not be read");
    return served;
  }
  // Each form is a representation of its own, with its own tag.
  char tag[80];
  // Size and time in nanoseconds, both in hex, so two edits within one second still give different
  // tags.
  snprintf(tag, sizeof tag, "\"%s%llx-%llx\"", coding == CODING_IDENTITY ? "" : CODING_NAME[coding],
           static_cast<unsigned long long>(about.st_size),
           static_cast<unsigned long long>(about.st_mtim.tv_sec) * 1000000000ULL +
               static_cast<unsigned long long>(about.st_mtim.tv_nsec));
  HttpAnswer& answer = served.answer;
  answer.type = TypeOf(typeName);
  answer.headers = {{"Cache-Control", "no-cache"}, {"ETag", tag}, {"Accept-Ranges", "bytes"}};
  if (coding != CODING_IDENTITY) {
    answer.headers.push_back({"Content-Encoding", CODING_NAME[coding]});
  }
  // Sent with the uncompressed form too: a shared cache must not hand one browser's form to
  // another.
  if (anyCopy) answer.headers.push_back({"Vary", "Accept-Encoding"});
  // Compared whole: a header listing several tags does not match, and the file is sent.
  if (request.ifNoneMatch == tag) {
    answer.status = 304;
    served.bytes.reset();
    return served;
  }
  size_t size = served.bytes->size();
  // The whole file unless OneRange finds a range; it writes `from` and `count` only when it
  // returns 1.
  served.count = size;
  switch (OneRange(request.range, size, &served.from, &served.count)) {
    case 1: {
      char range[96];
      // The header's last position is inclusive: from 1500, count 500 of 2000 reads "bytes
      // 1500-1999/2000".
      snprintf(range, sizeof range, "bytes %zu-%zu/%zu", served.from,
               served.from + served.count - 1, size);
      answer.status = 206;
      answer.headers.push_back({"Content-Range", range});
      break;
    }
    case -1: {
      // Drops the bytes, tag and encoding headers already set; `size` was copied out earlier for
      // the Content-Range below.
      served = SiteAnswer();
      served.answer = Refusal(416, "the range lies past the file's end");
      served.answer.headers.push_back({"Content-Range", "bytes */" + std::to_string(size)});
      break;
    }
    default:
      break;
  }
  return served;
}
