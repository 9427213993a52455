// The store's database on PostgreSQL, through libpqxx: a connection a
// process (made again when the server went away and came back), one
// transaction at a time on it. libpqxx reports by throwing: every call is
// caught here and said as an outcome.
#include <atomic>
#include <chrono>
#include <pqxx/pqxx>
#include <thread>

#include "board/database.h"

// The channel every board's writes are announced on, in their transaction.
const char TABLES_CHANNEL[] = "fendra_board_tables";

// A connection of its own that listens, on a thread of its own, and counts
// what it hears; made again when it breaks.
struct Watcher {
  std::string url;
  std::atomic<int64_t> heard{0};
  std::atomic<bool> listening{false};
  std::atomic<bool> stopping{false};
  std::thread thread;
};

class Counter : public pqxx::notification_receiver {
 public:
  Counter(pqxx::connection_base& connection, Watcher* watcher)
      : pqxx::notification_receiver(connection, TABLES_CHANNEL), watcher_(watcher) {}
  void operator()(const std::string&, int) override { ++watcher_->heard; }

 private:
  Watcher* watcher_;
};

static void Listen(Watcher* watcher) {
  while (!watcher->stopping) {
    try {
      pqxx::connection connection(watcher->url);
      Counter counter(connection, watcher);
      connection.get_notifs();
      // Anything may have changed while no one listened.
      ++watcher->heard;
      watcher->listening = true;
      while (!watcher->stopping) connection.await_notification(0, 200000);
    } catch (const std::exception&) {
    }
    watcher->listening = false;
    ++watcher->heard;
    for (int i = 0; i < 10 && !watcher->stopping; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
}

struct PostgresDatabase : Database {
  std::string url;
  pqxx::connection* connection = nullptr;
  pqxx::transaction_base* work = nullptr;  // a pqxx::work, or for reads a nontransaction
  Watcher* watcher = nullptr;              // on the connection kept to watch
};

static DbOutcome Failed(const std::exception& error) {
  if (dynamic_cast<const pqxx::unique_violation*>(&error)) return DB_CONSTRAINT;
  if (dynamic_cast<const pqxx::sql_error*>(&error) &&
      !dynamic_cast<const pqxx::broken_connection*>(&error)) {
    const std::string& state = static_cast<const pqxx::sql_error&>(error).sqlstate();
    // Class 08 (connection), 53 (resources), 57 (operator intervention):
    // the server is away or busy for now.
    if (state.compare(0, 2, "08") == 0 || state.compare(0, 2, "53") == 0 ||
        state.compare(0, 2, "57") == 0) {
      return DB_UNREACHABLE;
    }
    return DB_FAILED;
  }
  return DB_UNREACHABLE;
}

static void Disconnect(Database* base) {
  PostgresDatabase* db = static_cast<PostgresDatabase*>(base);
  delete db->work;
  db->work = nullptr;
  delete db->connection;
  db->connection = nullptr;
}

// A read of one statement needs no transaction of the server's: it is
// one round trip instead of three.
static DbOutcome Begin(Database* base, bool writes) {
  PostgresDatabase* db = static_cast<PostgresDatabase*>(base);
  try {
    if (!db->connection) db->connection = new pqxx::connection(db->url);
    if (writes) {
      db->work = new pqxx::work(*db->connection);
    } else {
      db->work = new pqxx::nontransaction(*db->connection);
    }
    return DB_OK;
  } catch (const std::exception& error) {
    Disconnect(db);  // made again at the next transaction
    return Failed(error);
  }
}

static DbOutcome Commit(Database* base) {
  PostgresDatabase* db = static_cast<PostgresDatabase*>(base);
  try {
    db->work->commit();
    delete db->work;
    db->work = nullptr;
    return DB_OK;
  } catch (const std::exception& error) {
    // An unknown outcome (the connection broke during the commit) is
    // reported as a failure: the client may try again, and the digest's
    // key keeps a second copy out.
    Disconnect(db);
    return Failed(error);
  }
}

static void Rollback(Database* base) {
  PostgresDatabase* db = static_cast<PostgresDatabase*>(base);
  try {
    if (db->work) db->work->abort();
  } catch (const std::exception&) {
    Disconnect(db);
    return;
  }
  delete db->work;
  db->work = nullptr;
}

static const char HEX[] = "0123456789abcdef";

static DbOutcome Run(Database* base, const char* sql, const std::vector<Value>& params,
                     std::vector<Row>* rows) {
  PostgresDatabase* db = static_cast<PostgresDatabase*>(base);
  // Every parameter as text: bytes in bytea's hex form.
  std::vector<std::string> texts;
  for (const Value& v : params) {
    if (v.type == Value::INTEGER) {
      texts.push_back(std::to_string(v.integer));
    } else if (v.type == Value::BYTES) {
      std::string hex = "\\x";
      for (unsigned char c : v.bytes) {
        hex += HEX[c >> 4];
        hex += HEX[c & 15];
      }
      texts.push_back(hex);
    } else {
      texts.push_back(v.bytes);
    }
  }
  // A NONE is SQL's NULL: a null pointer to libpqxx.
  std::vector<const char*> values;
  for (size_t i = 0; i < params.size(); ++i) {
    values.push_back(params[i].type == Value::NONE ? nullptr : texts[i].c_str());
  }
  try {
    pqxx::result result = db->work->exec_params(sql, pqxx::prepare::make_dynamic_params(values));
    if (!rows) return DB_OK;
    for (const pqxx::row& found : result) {
      Row row;
      for (const pqxx::field& field : found) {
        const pqxx::oid BYTEA = 17, INT8 = 20, INT2 = 21, INT4 = 23;
        pqxx::oid type = field.type();
        if (field.is_null()) {
          row.push_back(Null());
        } else if (type == INT8 || type == INT2 || type == INT4) {
          row.push_back(Integer(field.as<int64_t>()));
        } else if (type == BYTEA) {
          pqxx::binarystring bytes(field);
          row.push_back(Value{Value::BYTES, 0, bytes.str()});
        } else {
          row.push_back(Text(field.c_str()));
        }
      }
      rows->push_back(row);
    }
    return DB_OK;
  } catch (const std::exception& error) {
    // A connection the server dropped (it went away and came back) is made
    // again for the next transaction.
    if (dynamic_cast<const pqxx::broken_connection*>(&error)) Disconnect(db);
    return Failed(error);
  }
}

static void Close(Database* base) {
  PostgresDatabase* db = static_cast<PostgresDatabase*>(base);
  if (db->watcher) {
    db->watcher->stopping = true;
    db->watcher->thread.join();
    delete db->watcher;
  }
  Disconnect(db);
  delete db;
}

static int64_t Changes(Database* base) {
  PostgresDatabase* db = static_cast<PostgresDatabase*>(base);
  if (!db->watcher) {
    db->watcher = new Watcher;
    db->watcher->url = db->url;
    db->watcher->thread = std::thread(Listen, db->watcher);
  }
  return db->watcher->listening ? db->watcher->heard.load() : -1;
}

static const DatabaseOps POSTGRES_OPS = {Begin, Commit, Rollback, Run, Close, Changes, true};

Database* OpenPostgres(const std::string& url, const DatabaseOps** ops, std::string* reason) {
  PostgresDatabase* db = new PostgresDatabase;
  db->url = url;
  try {
    db->connection = new pqxx::connection(url);
  } catch (const std::exception& error) {
    *reason = error.what();
    while (!reason->empty() && reason->back() == '\n') reason->pop_back();
    delete db;
    return nullptr;
  }
  *ops = &POSTGRES_OPS;
  return db;
}
