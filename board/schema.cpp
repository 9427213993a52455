#include "board/schema.h"

const char* const SCHEMA_VERSION_TABLE =
    "CREATE TABLE IF NOT EXISTS board_schema (version INTEGER NOT NULL)";

// Version 1: the entries and the submissions counted for the rate limit.
// An entry's address is kept a day, for the rate limit only.
static const char* const SQLITE_1[] = {
    "CREATE TABLE entries ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " course INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " score BIGINT NOT NULL,"
    " steps BIGINT NOT NULL,"
    " rules_version INTEGER NOT NULL,"
    " replay BLOB NOT NULL,"
    " digest TEXT NOT NULL UNIQUE,"
    " arrived_ms BIGINT NOT NULL,"
    " address TEXT)",
    "CREATE INDEX entries_by_rank ON entries (rules_version, course, score DESC, arrived_ms, id)",
    "CREATE TABLE submissions (address TEXT NOT NULL, at_ms BIGINT NOT NULL)",
    "CREATE INDEX submissions_by_address ON submissions (address, at_ms)",
    nullptr,
};
static const char* const POSTGRES_1[] = {
    "CREATE TABLE entries ("
    " id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " course INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " score BIGINT NOT NULL,"
    " steps BIGINT NOT NULL,"
    " rules_version INTEGER NOT NULL,"
    " replay BYTEA NOT NULL,"
    " digest TEXT NOT NULL UNIQUE,"
    " arrived_ms BIGINT NOT NULL,"
    " address TEXT)",
    "CREATE INDEX entries_by_rank ON entries (rules_version, course, score DESC, arrived_ms, id)",
    "CREATE TABLE submissions (address TEXT NOT NULL, at_ms BIGINT NOT NULL)",
    "CREATE INDEX submissions_by_address ON submissions (address, at_ms)",
    nullptr,
};

// Version 2: each entry's game (board/verifier.h GameKey), filled in for
// the entries already there by the store as it brings the schema up.
static const char* const BOTH_2[] = {
    "ALTER TABLE entries ADD COLUMN game TEXT",
    nullptr,
};
// Version 3: one entry a game.
static const char* const BOTH_3[] = {
    "CREATE UNIQUE INDEX entries_by_game ON entries (game)",
    nullptr,
};

// Version 4: the day whose table an entry of that day's game entered
// (replay/daily.h), or none.
static const char* const BOTH_4[] = {
    "ALTER TABLE entries ADD COLUMN day INTEGER",
    "CREATE INDEX entries_by_day ON entries (day, rules_version, score DESC, arrived_ms, id)",
    nullptr,
};

const SchemaStep SCHEMA_STEPS[] = {
    {1, SQLITE_1, POSTGRES_1},
    {2, BOTH_2, BOTH_2},
    {3, BOTH_3, BOTH_3},
    {4, BOTH_4, BOTH_4},
};
const int SCHEMA_STEP_COUNT = sizeof SCHEMA_STEPS / sizeof SCHEMA_STEPS[0];
