// The world table's schema, in one place: each version's statements in
// SQLite's words and in PostgreSQL's, side by side. A store brings its
// database from the version it records (board_schema) up to the last, one
// version a transaction.
#pragma once

struct SchemaStep {
  int version;
  const char* const* sqlite;    // statements, ending in null
  const char* const* postgres;  // the same, in PostgreSQL's words
};

extern const SchemaStep SCHEMA_STEPS[];
// The version after whose statements the store fills in every entry's
// game, keeping the first entry of each game.
const int SCHEMA_GAMES_FILLED = 2;
extern const int SCHEMA_STEP_COUNT;

// The table that records the version, made before anything else.
extern const char* const SCHEMA_VERSION_TABLE;
