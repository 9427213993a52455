// The store's database on SQLite: one file, in WAL mode (readers never
// wait for the writer), every write transaction taken at once (BEGIN
// IMMEDIATE) so that two never deadlock, and waited for up to 5 s when
// another process holds it. A process's threads share one connection, one
// at a time.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "board/database.h"

struct SqliteDatabase : Database {
  sqlite3* handle = nullptr;
  std::string path;
  // The file opened: one that is no longer at its path (deleted, replaced)
  // takes no more work, whose answers would be lost with it.
  dev_t device = 0;
  ino_t inode = 0;
};

static bool StillThere(const SqliteDatabase* db) {
  struct stat about;
  return stat(db->path.c_str(), &about) == 0 && about.st_dev == db->device &&
         about.st_ino == db->inode;
}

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

static DbOutcome Exec(Database* base, const char* sql) {
  SqliteDatabase* db = static_cast<SqliteDatabase*>(base);
  return Outcome(sqlite3_exec(db->handle, sql, nullptr, nullptr, nullptr));
}

static DbOutcome Begin(Database* base, bool writes) {
  SqliteDatabase* db = static_cast<SqliteDatabase*>(base);
  if (!StillThere(db)) return DB_UNREACHABLE;
  return Exec(db, writes ? "BEGIN IMMEDIATE" : "BEGIN");
}

static DbOutcome Commit(Database* base) {
  SqliteDatabase* db = static_cast<SqliteDatabase*>(base);
  return Exec(db, "COMMIT");
}

static void Rollback(Database* base) {
  SqliteDatabase* db = static_cast<SqliteDatabase*>(base);
  if (!sqlite3_get_autocommit(db->handle)) Exec(db, "ROLLBACK");
}

static DbOutcome Run(Database* base, const char* sql, const std::vector<Value>& params,
                     std::vector<Row>* rows) {
  SqliteDatabase* db = static_cast<SqliteDatabase*>(base);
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
          row.push_back(Null());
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

static void Close(Database* base) {
  SqliteDatabase* db = static_cast<SqliteDatabase*>(base);
  sqlite3_close(db->handle);
  delete db;
}

// SQLite's own count of the commits other connections made.
static int64_t Changes(Database* base) {
  SqliteDatabase* db = static_cast<SqliteDatabase*>(base);
  if (!StillThere(db)) return -1;
  std::vector<Row> rows;
  if (Run(db, "PRAGMA data_version", {}, &rows) != DB_OK || rows.size() != 1 ||
      rows[0][0].type != Value::INTEGER) {
    return -1;
  }
  return rows[0][0].integer;
}

static const DatabaseOps SQLITE_OPS = {Begin, Commit, Rollback, Run, Close, Changes, false};

// Every connection of the store, and every board, must see one table: a
// file, never a database of the connection's own. False, with the reason,
// for a path that names none.
static bool NamesAFile(const std::string& path, std::string* reason) {
  if (path.empty() || path[0] == ':' || path.compare(0, 5, "file:") == 0) {
    *reason = "a SQLite table is a file: sqlite:PATH";
    return false;
  }
  return true;
}

Database* OpenSqlite(const std::string& path, bool create, const DatabaseOps** ops,
                     std::string* reason) {
  if (!NamesAFile(path, reason)) return nullptr;
  struct stat about;
  if (!create && stat(path.c_str(), &about) != 0) {
    *reason = "no such database";
    return nullptr;
  }
  // A shared-memory index that cannot be written would be mapped read
  // only, and read past its end: refused here, before it is mapped. Asked
  // of the file's name, never by opening it: closing a descriptor of the
  // index drops every lock this process holds on it, the store's other
  // connections' among them, and another process that then finds the index
  // unlocked takes itself for the only one and rebuilds it under the board.
  std::string index = path + "-shm";
  struct stat indexAbout;
  if (lstat(index.c_str(), &indexAbout) == 0 &&
      (S_ISLNK(indexAbout.st_mode) || access(index.c_str(), W_OK) != 0)) {
    *reason = index + " cannot be written";
    return nullptr;
  }
  sqlite3* handle = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  int code = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (code != SQLITE_OK) {
    *reason = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code);
    sqlite3_close(handle);
    return nullptr;
  }
  sqlite3_busy_timeout(handle, 5000);
  SqliteDatabase* db = new SqliteDatabase;
  db->handle = handle;
  db->path = path;
  // A write that got its answer survives the process killed, and the
  // machine losing power too.
  if (Exec(db, "PRAGMA journal_mode = WAL") != DB_OK ||
      Exec(db, "PRAGMA synchronous = FULL") != DB_OK) {
    *reason = sqlite3_errmsg(handle);
    Close(db);
    return nullptr;
  }
  if (stat(path.c_str(), &about) != 0) {
    *reason = "the file went as it was opened";
    Close(db);
    return nullptr;
  }
  db->device = about.st_dev;
  db->inode = about.st_ino;
  *ops = &SQLITE_OPS;
  return db;
}

// SQLite's online backup: the whole file copied in one read transaction,
// a consistent state however the board writes meanwhile (in WAL mode the
// writers do not wait for it). Written beside the copy's name and renamed
// over it once whole and on disk, so the copy at that name is never half
// of one.
bool BackupSqlite(const std::string& path, const std::string& copy, std::string* reason) {
  if (!NamesAFile(path, reason)) return false;
  struct stat about;
  if (stat(path.c_str(), &about) != 0) {
    *reason = "no such database";
    return false;
  }
  sqlite3* source = nullptr;
  if (sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    *reason = source ? sqlite3_errmsg(source) : "it cannot be opened";
    sqlite3_close(source);
    return false;
  }
  sqlite3_busy_timeout(source, 5000);
  std::string partial = copy + ".partial";
  unlink(partial.c_str());
  sqlite3* target = nullptr;
  int code = sqlite3_open_v2(partial.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
  if (code == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
      code = sqlite3_errcode(target);
    } else {
      // Busy only while another connection checkpoints: asked again.
      for (int attempt = 0; attempt < 100; ++attempt) {
        code = sqlite3_backup_step(backup, -1);
        if (code != SQLITE_BUSY && code != SQLITE_LOCKED) break;
        sqlite3_sleep(50);
      }
      sqlite3_backup_finish(backup);
      if (code == SQLITE_DONE) code = sqlite3_errcode(target);
    }
  }
  // The copy is one file, whole without a journal beside it.
  if (code == SQLITE_OK) {
    code = sqlite3_exec(target, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK) *reason = target ? sqlite3_errmsg(target) : sqlite3_errstr(code);
  sqlite3_close(target);
  sqlite3_close(source);
  if (code == SQLITE_OK) {
    int fd = open(partial.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0 || rename(partial.c_str(), copy.c_str()) != 0) {
      *reason = "the copy could not be written";
      code = SQLITE_IOERR;
    }
    if (fd >= 0) close(fd);
  }
  if (code != SQLITE_OK) {
    unlink(partial.c_str());
    return false;
  }
  return true;
}
