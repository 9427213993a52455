// The store's database on SQLite: one file, in WAL mode (readers never
// wait for the writer), every write transaction taken at once (BEGIN
// IMMEDIATE) so that two never deadlock, and waited for up to 5 s when
// another process holds it. A process's threads share one connection, one
// at a time.
#include <sqlite3.h>

#include "board/database.h"

struct Database {
  sqlite3* handle;
};

static DbOutcome Outcome(int code) {
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return DB_OK;
    case SQLITE_CONSTRAINT:
      return DB_CONSTRAINT;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
      return DB_UNREACHABLE;
    default:
      return DB_FAILED;
  }
}

static DbOutcome Exec(Database* db, const char* sql) {
  return Outcome(sqlite3_exec(db->handle, sql, nullptr, nullptr, nullptr));
}

static DbOutcome Begin(Database* db, bool writes) {
  return Exec(db, writes ? "BEGIN IMMEDIATE" : "BEGIN");
}

static DbOutcome Commit(Database* db) {
  return Exec(db, "COMMIT");
}

static void Rollback(Database* db) {
  if (!sqlite3_get_autocommit(db->handle)) Exec(db, "ROLLBACK");
}

static DbOutcome Run(Database* db, const char* sql, const std::vector<Value>& params,
                     std::vector<Row>* rows) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db->handle, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) return Outcome(code);
  for (size_t i = 0; i < params.size() && code == SQLITE_OK; ++i) {
    const Value& v = params[i];
    int at = static_cast<int>(i + 1);
    switch (v.type) {
      case Value::INTEGER:
        code = sqlite3_bind_int64(statement, at, v.integer);
        break;
      case Value::TEXT:
        code = sqlite3_bind_text(statement, at, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
      case Value::BYTES:
        code = sqlite3_bind_blob(statement, at, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
      case Value::NONE:
        code = sqlite3_bind_null(statement, at);
        break;
    }
  }
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(statement);
    if (code != SQLITE_ROW || !rows) continue;
    Row row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER:
          row.push_back(Integer(sqlite3_column_int64(statement, c)));
          break;
        case SQLITE_NULL:
          row.push_back(Value{Value::NONE, 0, std::string()});
          break;
        default: {
          const char* data = static_cast<const char*>(sqlite3_column_blob(statement, c));
          int size = sqlite3_column_bytes(statement, c);
          row.push_back(
              Value{sqlite3_column_type(statement, c) == SQLITE_BLOB ? Value::BYTES : Value::TEXT,
                    0, data ? std::string(data, static_cast<size_t>(size)) : std::string()});
        }
      }
    }
    rows->push_back(row);
  }
  sqlite3_finalize(statement);
  return Outcome(code);
}

static void Close(Database* db) {
  sqlite3_close(db->handle);
  delete db;
}

static const DatabaseOps SQLITE_OPS = {Begin, Commit, Rollback, Run, Close, false};

Database* OpenSqlite(const std::string& path, const DatabaseOps** ops, std::string* reason) {
  sqlite3* handle = nullptr;
  int code =
      sqlite3_open_v2(path.c_str(), &handle,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (code != SQLITE_OK) {
    *reason = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    sqlite3_close(handle);
    return nullptr;
  }
  sqlite3_busy_timeout(handle, 5000);
  Database* db = new Database{handle};
  // A write that got its answer survives the process killed, and the
  // machine losing power too.
  if (Exec(db, "PRAGMA journal_mode = WAL") != DB_OK ||
      Exec(db, "PRAGMA synchronous = FULL") != DB_OK) {
    *reason = sqlite3_errmsg(handle);
    Close(db);
    return nullptr;
  }
  *ops = &SQLITE_OPS;
  return db;
}
