// The world table's storage: the entries (each a verified replay with its
// player's name) and the recent submissions of each address, for the rate
// limit. One schema (board/schema.cpp) on SQLite, embedded in one file, or
// on PostgreSQL, shared by any number of board processes: nothing a
// process holds in memory is needed by another. Every write is one
// transaction.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct Entry {
  int64_t id;
  int course;
  std::string name;
  uint32_t score;
  uint32_t steps;
  int rulesVersion;
  int64_t arrivedMs;  // Unix time, milliseconds
  uint32_t rank;      // on its course and rules, ties broken by arrival
};

struct NewEntry {
  int course;
  std::string name;
  uint32_t score;
  uint32_t steps;
  int rulesVersion;
  std::vector<uint8_t> replay;
  std::string digest;   // the replay file's own, as 16 hex digits
  std::string game;     // what makes the game that game (GameKey)
  std::string address;  // kept a day, for the rate limit only
  int64_t nowMs;
  int32_t day;  // the day whose table it enters besides its course's, or -1
};

enum StoreAnswer {
  STORE_DONE,
  STORE_ALREADY_THERE,    // an entry has that game (or that file's digest)
  STORE_BELOW_THE_TABLE,  // would rank past the entries a table keeps: not stored
  STORE_TOO_MANY,         // the address is over its rate
  STORE_NOT_FOUND,
  STORE_UNREACHABLE,  // the database did not answer; nothing was written
};

struct Store;

// "sqlite:PATH" or "postgresql://…": opened, its schema created or brought
// up to date; null, with the reason, when it cannot be. A SQLite file is
// made when `create` (the service), never for an operator's command.
Store* OpenStore(const std::string& url, bool create, std::string* reason);
void CloseStore(Store* store);
// A consistent copy of a SQLite table, taken while boards use it; false,
// with the reason, when it could not be (a PostgreSQL table is copied
// with pg_dump).
bool BackupStore(const std::string& url, const std::string& copy, std::string* reason);

// A number that changes whenever the tables do, by this process or any
// other on the database; -1 while that cannot be told (nothing is then
// kept). Cheap: no query of the tables.
int64_t TablesVersion(Store* store);

// STORE_DONE when the database takes a transaction that could write (and
// the SQLite file is still the one opened); nothing is written.
StoreAnswer CheckStore(Store* store);
// Transactions the database failed since the store was opened.
int64_t DatabaseErrors(Store* store);

// Counts a submission of `address` at `nowMs`; STORE_TOO_MANY, and nothing
// counted, when it made `rate` or more in the minute before, with the
// milliseconds until it may send again in `retryMs`. Addresses older than
// a day are let go of here.
StoreAnswer CountSubmission(Store* store, const std::string& address, int rate, int64_t nowMs,
                            int64_t* retryMs);
// Adds the entry unless its game is there, or it would rank past `keep`
// on its course and rules and on its day's table too (STORE_BELOW_THE_TABLE,
// with its course's rank in `added`); the added entry with its rank, and
// its name's rank on its day's table in `dayRank` (0: on none). Each table
// keeps its best `keep` entries: one an addition pushes past them leaves
// that table, and goes when no table holds it.
StoreAnswer AddEntry(Store* store, const NewEntry& entry, int keep, Entry* added,
                     uint32_t* dayRank);
// The best `limit` entries of a course made with `rulesVersion`.
StoreAnswer ReadTable(Store* store, int course, int rulesVersion, int limit,
                      std::vector<Entry>* entries);
// A day's table of `rulesVersion`: each name once, at its best, the best
// `limit` of them.
StoreAnswer ReadDayTable(Store* store, int32_t day, int rulesVersion, int limit,
                         std::vector<Entry>* entries);
StoreAnswer ReadEntryReplay(Store* store, int64_t id, std::vector<uint8_t>* replay);
// Every entry's id and replay, for verifying them all again.
StoreAnswer ReadAllReplays(Store* store, std::vector<int64_t>* ids,
                           std::vector<std::vector<uint8_t>>* replays);
StoreAnswer RemoveEntry(Store* store, int64_t id);
