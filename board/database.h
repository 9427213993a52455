// What the store asks of a database: transactions, and statements with
// bound parameters that give rows back. SQLite (board/sqlite_db.cpp) and
// PostgreSQL (board/postgres_db.cpp) each answer it; the store's logic
// (board/store.cpp) is written once above it.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct Value {
  enum Type { NONE, INTEGER, TEXT, BYTES } type;
  int64_t integer;
  std::string bytes;  // TEXT as UTF-8, BYTES as they are
};
inline Value Integer(int64_t v) {
  return Value{Value::INTEGER, v, std::string()};
}
inline Value Text(const std::string& v) {
  return Value{Value::TEXT, 0, v};
}
inline Value Null() {
  return Value{Value::NONE, 0, std::string()};
}
inline Value Bytes(const std::vector<uint8_t>& v) {
  return Value{Value::BYTES, 0, std::string(v.begin(), v.end())};
}
typedef std::vector<Value> Row;

enum DbOutcome {
  DB_OK,
  DB_CONSTRAINT,   // a unique key is already there
  DB_UNREACHABLE,  // the database is away or refused: try again later
  DB_FAILED,       // anything else
};

// A connection: each database's own state derives from it.
struct Database {
  virtual ~Database() {}
};
struct DatabaseOps {
  // A transaction that writes takes the database's write lock at once
  // (SQLite); one that only reads takes none.
  DbOutcome (*begin)(Database* db, bool writes);
  DbOutcome (*commit)(Database* db);
  void (*rollback)(Database* db);
  DbOutcome (*run)(Database* db, const char* sql, const std::vector<Value>& params,
                   std::vector<Row>* rows);
  void (*close)(Database* db);
  // On a connection kept to watch: a number that changes whenever a change
  // is committed on another connection, of this process or another (its
  // own are counted by the store); -1 while that cannot be told.
  int64_t (*changes)(Database* db);
  // The statements of each schema version, in this database's words.
  bool postgres;
};

// Opens the database at `url` ("sqlite:PATH", "postgresql://…"); its
// operations in `ops`; null with the reason when it cannot be opened.
Database* OpenSqlite(const std::string& path, bool create, const DatabaseOps** ops,
                     std::string* reason);
// A consistent copy of the SQLite file at `path`, taken while it is in use.
bool BackupSqlite(const std::string& path, const std::string& copy, std::string* reason);
Database* OpenPostgres(const std::string& url, const DatabaseOps** ops, std::string* reason);
