// The tables' answers kept ready: one a course, limit and rules version,
// each with the version of the tables it was made at (store.h
// TablesVersion), good until the tables change. A read of a kept answer
// costs no database and no JSON.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

struct TableCache;

TableCache* OpenTableCache();
void CloseTableCache(TableCache* cache);

struct KeptTable {
  std::shared_ptr<const std::string> body;
  std::string tag;  // its ETag, quoted
};

// The answer kept under `key` if it was made at `version`.
bool FindTable(TableCache* cache, const std::string& key, uint64_t version, KeptTable* kept);
// `body` with its tag, kept nowhere.
KeptTable MakeTable(std::string body);
// Keeps `body` under `key`, made at `version`; its kept form back.
KeptTable KeepTable(TableCache* cache, const std::string& key, uint64_t version, std::string body);
