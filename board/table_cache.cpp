#include "board/table_cache.h"

#include <stdio.h>

#include <map>
#include <mutex>

// However many keys clients ask for (a rules version is any number), the
// cache holds at most this many answers; when full, it starts again.
const size_t MOST_KEPT = 1024;

struct KeptAnswer {
  uint64_t version;
  KeptTable table;
};

struct TableCache {
  std::mutex lock;
  std::map<std::string, KeptAnswer> answers;
};

TableCache* OpenTableCache() {
  return new TableCache;
}

void CloseTableCache(TableCache* cache) {
  delete cache;
}

bool FindTable(TableCache* cache, const std::string& key, uint64_t version, KeptTable* kept) {
  std::lock_guard<std::mutex> hold(cache->lock);
  auto found = cache->answers.find(key);
  if (found == cache->answers.end() || found->second.version != version) return false;
  *kept = found->second.table;
  return true;
}

// The body's own tag: the same bytes, the same tag, in any process.
static std::string TagOf(const std::string& body) {
  uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : body) hash = (hash ^ c) * 1099511628211ULL;
  char tag[24];
  snprintf(tag, sizeof tag, "\"%016llx\"", static_cast<unsigned long long>(hash));
  return tag;
}

KeptTable MakeTable(std::string body) {
  KeptTable kept{std::make_shared<const std::string>(std::move(body)), ""};
  kept.tag = TagOf(*kept.body);
  return kept;
}

KeptTable KeepTable(TableCache* cache, const std::string& key, uint64_t version, std::string body) {
  KeptTable kept = MakeTable(std::move(body));
  std::lock_guard<std::mutex> hold(cache->lock);
  if (cache->answers.size() >= MOST_KEPT) cache->answers.clear();
  KeptAnswer& slot = cache->answers[key];
  // An answer made at an older version than the one kept is not kept.
  if (slot.table.body && slot.version > version) return kept;
  slot = KeptAnswer{version, kept};
  return kept;
}
