// The store's logic, once for both databases: each call one transaction,
// rolled back whole when any statement fails.
#include "board/store.h"

#include <atomic>
#include <mutex>
#include <set>

#include "board/database.h"
#include "board/queries.h"
#include "board/schema.h"
#include "board/verifier.h"

// A few connections a process, each one transaction at a time, so that
// reads go on side by side (SQLite's readers in WAL mode never wait; the
// writers take turns on the file's lock; PostgreSQL's sessions are its own).
const int CONNECTIONS = 4;

struct Connection {
  Database* db;
  const DatabaseOps* ops;
  std::mutex lock;
};

struct Store {
  Connection connections[CONNECTIONS];
  int count;
  std::atomic<unsigned> next;
  // Kept to watch for changes others commit (TablesVersion), and this
  // process's own count of them.
  Connection watcher;
  std::atomic<int64_t> ownChanges{0};
  std::atomic<int64_t> errors{0};  // transactions the database failed
};

static StoreAnswer AnswerOf(DbOutcome outcome) {
  switch (outcome) {
    case DB_OK:
      return STORE_DONE;
    case DB_CONSTRAINT:
      return STORE_ALREADY_THERE;
    default:
      return STORE_UNREACHABLE;
  }
}

// Runs `work` in one transaction on a free connection (or, with none free,
// the next to be): committed when it answers STORE_DONE, rolled back
// otherwise.
enum Access { READS, WRITES };
template <typename Work>
static StoreAnswer InTransaction(Store* store, Access access, Work work) {
  unsigned first = store->next++;
  Connection* c = nullptr;
  for (int i = 0; i < store->count && !c; ++i) {
    Connection& candidate = store->connections[(first + i) % store->count];
    if (candidate.lock.try_lock()) c = &candidate;
  }
  if (!c) {
    c = &store->connections[first % store->count];
    c->lock.lock();
  }
  std::lock_guard<std::mutex> hold(c->lock, std::adopt_lock);
  auto failed = [store](StoreAnswer answer) {
    if (answer == STORE_UNREACHABLE) ++store->errors;
    return answer;
  };
  // A database that could not be reached is asked once more at once: a
  // connection it dropped is made again by then. Nothing was committed.
  for (int attempt = 0;; ++attempt) {
    bool last = attempt == 1;
    DbOutcome began = c->ops->begin(c->db, access == WRITES);
    if (began != DB_OK) {
      c->ops->rollback(c->db);
      if (began == DB_UNREACHABLE && !last) continue;
      return failed(AnswerOf(began));
    }
    StoreAnswer answer = work(c);
    if (answer != STORE_DONE) {
      c->ops->rollback(c->db);
      if (answer == STORE_UNREACHABLE && !last) continue;
      return failed(answer);
    }
    DbOutcome committed = c->ops->commit(c->db);
    if (committed != DB_OK) {
      c->ops->rollback(c->db);
      return failed(AnswerOf(committed));
    }
    return STORE_DONE;
  }
}

static DbOutcome Run(Connection* c, const char* sql, const std::vector<Value>& params,
                     std::vector<Row>* rows = nullptr) {
  return c->ops->run(c->db, sql, params, rows);
}

// Each entry's game, for the entries made before games were recorded; of
// two entries of one game, the later is let go of. One replay in memory at
// a time.
static StoreAnswer FillGames(Connection* c) {
  std::vector<Row> ids;
  if (Run(c, ENTRIES_WITHOUT_GAME, {}, &ids) != DB_OK) return STORE_UNREACHABLE;
  std::set<std::string> seen;
  for (const Row& id : ids) {
    std::vector<Row> rows;
    if (Run(c, READ_REPLAY, {id[0]}, &rows) != DB_OK || rows.size() != 1) {
      return STORE_UNREACHABLE;
    }
    const std::string& bytes = rows[0][0].bytes;
    std::string game = GameKey(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (game.empty()) continue;  // no replay: --reverify names it
    const char* sql = seen.insert(game).second ? SET_GAME : REMOVE_ENTRY;
    std::vector<Value> params =
        sql == SET_GAME ? std::vector<Value>{Text(game), id[0]} : std::vector<Value>{id[0]};
    if (Run(c, sql, params) != DB_OK) return STORE_UNREACHABLE;
  }
  return STORE_DONE;
}

// Brings the schema from its recorded version up to the last.
static bool Migrate(Store* store, std::string* reason) {
  for (int i = 0; i < SCHEMA_STEP_COUNT; ++i) {
    const SchemaStep& step = SCHEMA_STEPS[i];
    StoreAnswer answer = InTransaction(store, WRITES, [&](Connection* c) {
      // Boards that start together on one PostgreSQL database take turns.
      if (c->ops->postgres && Run(c, "SELECT pg_advisory_xact_lock(2718281)", {}) != DB_OK) {
        return STORE_UNREACHABLE;
      }
      if (Run(c, SCHEMA_VERSION_TABLE, {}) != DB_OK) return STORE_UNREACHABLE;
      std::vector<Row> rows;
      if (Run(c, "SELECT MAX(version) FROM board_schema", {}, &rows) != DB_OK) {
        return STORE_UNREACHABLE;
      }
      bool done =
          !rows.empty() && rows[0][0].type == Value::INTEGER && rows[0][0].integer >= step.version;
      if (done) return STORE_DONE;
      for (const char* const* sql = c->ops->postgres ? step.postgres : step.sqlite; *sql; ++sql) {
        if (Run(c, *sql, {}) != DB_OK) return STORE_UNREACHABLE;
      }
      if (step.version == SCHEMA_GAMES_FILLED && FillGames(c) != STORE_DONE) {
        return STORE_UNREACHABLE;
      }
      if (Run(c, "DELETE FROM board_schema", {}) != DB_OK ||
          Run(c, "INSERT INTO board_schema (version) VALUES ($1)", {Integer(step.version)}) !=
              DB_OK) {
        return STORE_UNREACHABLE;
      }
      return STORE_DONE;
    });
    if (answer != STORE_DONE) {
      *reason = "its schema could not be brought up to date";
      return false;
    }
  }
  return true;
}

static Database* Open(const std::string& url, bool create, const DatabaseOps** ops,
                      std::string* reason) {
  if (url.compare(0, 7, "sqlite:") == 0) return OpenSqlite(url.substr(7), create, ops, reason);
  if (url.compare(0, 13, "postgresql://") == 0 || url.compare(0, 11, "postgres://") == 0) {
    return OpenPostgres(url, ops, reason);
  }
  *reason = "a database is sqlite:PATH or postgresql://...";
  return nullptr;
}

bool BackupStore(const std::string& url, const std::string& copy, std::string* reason) {
  if (url.compare(0, 7, "sqlite:") != 0) {
    *reason = "only a SQLite table is copied here; copy a PostgreSQL one with pg_dump";
    return false;
  }
  return BackupSqlite(url.substr(7), copy, reason);
}

Store* OpenStore(const std::string& url, bool create, std::string* reason) {
  Store* store = new Store();
  while (store->count < CONNECTIONS) {
    Connection& c = store->connections[store->count];
    c.db = Open(url, create, &c.ops, reason);
    if (!c.db) {
      CloseStore(store);
      return nullptr;
    }
    ++store->count;
    // The schema is brought up to date before a second connection opens.
    if (store->count == 1 && !Migrate(store, reason)) {
      CloseStore(store);
      return nullptr;
    }
  }
  store->watcher.db = Open(url, create, &store->watcher.ops, reason);
  if (!store->watcher.db) {
    CloseStore(store);
    return nullptr;
  }
  // Watching from now on: on PostgreSQL, its listener connects meanwhile.
  store->watcher.ops->changes(store->watcher.db);
  return store;
}

void CloseStore(Store* store) {
  for (int i = 0; i < store->count; ++i) {
    store->connections[i].ops->close(store->connections[i].db);
  }
  if (store->watcher.db) store->watcher.ops->close(store->watcher.db);
  delete store;
}

int64_t TablesVersion(Store* store) {
  int64_t theirs;
  {
    std::lock_guard<std::mutex> hold(store->watcher.lock);
    theirs = store->watcher.ops->changes(store->watcher.db);
  }
  if (theirs < 0) return -1;
  // Both only grow: their sum changes whenever either does.
  return theirs + store->ownChanges;
}

StoreAnswer CheckStore(Store* store) {
  return InTransaction(store, WRITES, [](Connection* c) {
    return Run(c, "SELECT 1", {}) == DB_OK ? STORE_DONE : STORE_UNREACHABLE;
  });
}

int64_t DatabaseErrors(Store* store) {
  return store->errors;
}

// A change committed: this process's kept answers are old at once, and
// every other board is told (PostgreSQL delivers it with the commit).
static DbOutcome Announce(Connection* c) {
  return c->ops->postgres ? Run(c, "NOTIFY fendra_board_tables", {}) : DB_OK;
}

StoreAnswer CountSubmission(Store* store, const std::string& address, int rate, int64_t nowMs,
                            int64_t* retryMs) {
  return InTransaction(store, WRITES, [&](Connection* c) {
    std::vector<Row> rows;
    if (Run(c, FORGET_OLD_SUBMISSIONS, {Integer(nowMs - DAY_MS)}) != DB_OK ||
        Run(c, FORGET_OLD_ADDRESSES, {Integer(nowMs - DAY_MS)}) != DB_OK ||
        Run(c, COUNT_SUBMISSIONS, {Text(address), Integer(nowMs - MINUTE_MS)}, &rows) != DB_OK ||
        rows.size() != 1) {
      return STORE_UNREACHABLE;
    }
    if (rows[0][0].integer >= rate) {
      // The oldest of them leaves the minute first.
      int64_t oldest = rows[0][1].type == Value::INTEGER ? rows[0][1].integer : nowMs;
      *retryMs = oldest + MINUTE_MS - nowMs;
      if (*retryMs < 1) *retryMs = 1;
      return STORE_TOO_MANY;
    }
    return AnswerOf(Run(c, ADD_SUBMISSION, {Text(address), Integer(nowMs)}));
  });
}

// The entries of a table's rows, ranked in their order.
static void EntriesOf(const std::vector<Row>& rows, std::vector<Entry>* entries) {
  entries->clear();
  for (const Row& row : rows) {
    entries->push_back(Entry{row[0].integer, static_cast<int>(row[1].integer), row[2].bytes,
                             static_cast<uint32_t>(row[3].integer),
                             static_cast<uint32_t>(row[4].integer),
                             static_cast<int>(row[5].integer), row[6].integer,
                             static_cast<uint32_t>(entries->size() + 1)});
  }
}

// How many of a table's rows `sql` counts.
static bool Count(Connection* c, const char* sql, const std::vector<Value>& params,
                  int64_t* count) {
  std::vector<Row> rows;
  if (Run(c, sql, params, &rows) != DB_OK || rows.size() != 1) return false;
  *count = rows[0][0].integer;
  return true;
}

// The ids `sql` lists go through `change` (taken off a table, removed).
static bool EachListed(Connection* c, const char* sql, const std::vector<Value>& params,
                       const char* change) {
  std::vector<Row> rows;
  if (Run(c, sql, params, &rows) != DB_OK) return false;
  for (const Row& row : rows) {
    if (Run(c, change, {Integer(row[0].integer)}) != DB_OK) return false;
  }
  return true;
}

StoreAnswer AddEntry(Store* store, const NewEntry& entry, int keep, Entry* added,
                     uint32_t* dayRank) {
  *dayRank = 0;
  StoreAnswer answer = InTransaction(store, WRITES, [&](Connection* c) {
    std::vector<Row> rows;
    DbOutcome found = Run(c, FIND_GAME, {Text(entry.game), Text(entry.digest)}, &rows);
    if (found != DB_OK) return AnswerOf(found);
    if (!rows.empty()) return STORE_ALREADY_THERE;
    Value rules = Integer(entry.rulesVersion), course = Integer(entry.course),
          score = Integer(entry.score), day = Integer(entry.day);
    int64_t above = 0, aboveOnDay = 0;
    if (!Count(c, ENTRIES_AT_OR_ABOVE, {rules, course, score}, &above)) return STORE_UNREACHABLE;
    bool onDay = entry.day >= 0;
    if (onDay && !Count(c, DAY_ENTRIES_AT_OR_ABOVE, {day, rules, score}, &aboveOnDay)) {
      return STORE_UNREACHABLE;
    }
    onDay = onDay && aboveOnDay < keep;
    if (above >= keep && !onDay) {
      *added =
          Entry{0,           entry.course,       entry.name,  entry.score,
                entry.steps, entry.rulesVersion, entry.nowMs, static_cast<uint32_t>(above + 1)};
      return STORE_BELOW_THE_TABLE;
    }
    rows.clear();
    DbOutcome inserted = Run(c, ADD_ENTRY,
                             {course, Text(entry.name), score, Integer(entry.steps), rules,
                              Bytes(entry.replay), Text(entry.digest), Integer(entry.nowMs),
                              Text(entry.address), Text(entry.game), onDay ? day : Null()},
                             &rows);
    if (inserted != DB_OK) return AnswerOf(inserted);
    if (rows.size() != 1) return STORE_UNREACHABLE;
    int64_t id = rows[0][0].integer, before = 0;
    if (!Count(c, ENTRIES_BEFORE, {rules, course, score, Integer(entry.nowMs), Integer(id)},
               &before)) {
      return STORE_UNREACHABLE;
    }
    // Each table keeps its best: whoever this one pushed past a day's
    // leaves it, and past its course's (on no day's table) goes.
    if (onDay &&
        !EachListed(c, DAY_ENTRIES_PAST_THE_TABLE, {day, rules, Integer(keep)}, LEAVE_DAY)) {
      return STORE_UNREACHABLE;
    }
    if (!EachListed(c, ENTRIES_PAST_THE_TABLE, {rules, course, Integer(keep)}, REMOVE_ENTRY)) {
      return STORE_UNREACHABLE;
    }
    if (onDay) {
      rows.clear();
      if (Run(c, READ_DAY_TABLE, {day, rules, Integer(keep)}, &rows) != DB_OK) {
        return STORE_UNREACHABLE;
      }
      for (size_t i = 0; i < rows.size() && *dayRank == 0; ++i) {
        if (rows[i][2].bytes == entry.name) *dayRank = static_cast<uint32_t>(i + 1);
      }
    }
    if (Announce(c) != DB_OK) return STORE_UNREACHABLE;
    *added = Entry{id,          entry.course,       entry.name,  entry.score,
                   entry.steps, entry.rulesVersion, entry.nowMs, static_cast<uint32_t>(before + 1)};
    return STORE_DONE;
  });
  if (answer == STORE_DONE) ++store->ownChanges;
  return answer;
}

// A table's entries, as `sql` lists them, in one reading transaction.
static StoreAnswer ReadEntries(Store* store, const char* sql, const std::vector<Value>& params,
                               std::vector<Entry>* entries) {
  return InTransaction(store, READS, [&](Connection* c) {
    std::vector<Row> rows;
    DbOutcome read = Run(c, sql, params, &rows);
    if (read != DB_OK) return AnswerOf(read);
    EntriesOf(rows, entries);
    return STORE_DONE;
  });
}

StoreAnswer ReadTable(Store* store, int course, int rulesVersion, int limit,
                      std::vector<Entry>* entries) {
  return ReadEntries(store, READ_TABLE, {Integer(rulesVersion), Integer(course), Integer(limit)},
                     entries);
}

StoreAnswer ReadDayTable(Store* store, int32_t day, int rulesVersion, int limit,
                         std::vector<Entry>* entries) {
  return ReadEntries(store, READ_DAY_TABLE, {Integer(day), Integer(rulesVersion), Integer(limit)},
                     entries);
}

StoreAnswer ReadEntryReplay(Store* store, int64_t id, std::vector<uint8_t>* replay) {
  return InTransaction(store, READS, [&](Connection* c) {
    std::vector<Row> rows;
    DbOutcome read = Run(c, READ_REPLAY, {Integer(id)}, &rows);
    if (read != DB_OK) return AnswerOf(read);
    if (rows.empty()) return STORE_NOT_FOUND;
    replay->assign(rows[0][0].bytes.begin(), rows[0][0].bytes.end());
    return STORE_DONE;
  });
}

StoreAnswer ReadAllReplays(Store* store, std::vector<int64_t>* ids,
                           std::vector<std::vector<uint8_t>>* replays) {
  return InTransaction(store, READS, [&](Connection* c) {
    std::vector<Row> rows;
    DbOutcome read = Run(c, READ_ALL_REPLAYS, {}, &rows);
    if (read != DB_OK) return AnswerOf(read);
    for (const Row& row : rows) {
      ids->push_back(row[0].integer);
      replays->emplace_back(row[1].bytes.begin(), row[1].bytes.end());
    }
    return STORE_DONE;
  });
}

StoreAnswer RemoveEntry(Store* store, int64_t id) {
  StoreAnswer answer = InTransaction(store, WRITES, [&](Connection* c) {
    std::vector<Row> rows;
    if (Run(c, READ_REPLAY, {Integer(id)}, &rows) != DB_OK) return STORE_UNREACHABLE;
    if (rows.empty()) return STORE_NOT_FOUND;
    if (Run(c, REMOVE_ENTRY, {Integer(id)}) != DB_OK) return STORE_UNREACHABLE;
    return AnswerOf(Announce(c));
  });
  if (answer == STORE_DONE) ++store->ownChanges;
  return answer;
}
