// The world table's queries, the same words for SQLite and PostgreSQL:
// parameters are $1, $2... (first met in that order), bound, never
// written into the text.
#pragma once

const int64_t MINUTE_MS = 60 * 1000;
const int64_t DAY_MS = 24 * 60 * MINUTE_MS;

// $1 the time a day ago.
const char* const FORGET_OLD_SUBMISSIONS = "DELETE FROM submissions WHERE at_ms < $1";
const char* const FORGET_OLD_ADDRESSES =
    "UPDATE entries SET address = NULL WHERE address IS NOT NULL AND arrived_ms < $1";
// $1 the address, $2 the time a minute ago: how many, and the oldest.
const char* const COUNT_SUBMISSIONS =
    "SELECT COUNT(*), MIN(at_ms) FROM submissions WHERE address = $1 AND at_ms > $2";
// $1 the address, $2 the time.
const char* const ADD_SUBMISSION = "INSERT INTO submissions (address, at_ms) VALUES ($1, $2)";

// $1 the game, $2 the file's digest.
const char* const FIND_GAME = "SELECT id FROM entries WHERE game = $1 OR digest = $2";
const char* const ADD_ENTRY =
    "INSERT INTO entries (course, name, score, steps, rules_version, replay, digest, arrived_ms,"
    " address, game, day) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) RETURNING id";
// $1 rules, $2 course, $3 score: the entries a newcomer of that score
// would rank after (ties go to the earlier).
const char* const ENTRIES_AT_OR_ABOVE =
    "SELECT COUNT(*) FROM entries WHERE rules_version = $1 AND course = $2 AND score >= $3";
// $1 rules, $2 course, $3 how many the table keeps: those past them that
// no day's table holds.
const char* const ENTRIES_PAST_THE_TABLE =
    "SELECT id FROM (SELECT id, day FROM entries WHERE rules_version = $1 AND course = $2"
    " ORDER BY score DESC, arrived_ms, id LIMIT 1000000000 OFFSET $3) past"
    " WHERE day IS NULL LIMIT 100";
// $1 day, $2 rules, $3 score: the day's entries a newcomer would rank after.
const char* const DAY_ENTRIES_AT_OR_ABOVE =
    "SELECT COUNT(*) FROM entries WHERE day = $1 AND rules_version = $2 AND score >= $3";
// $1 day, $2 rules, $3 how many a day's table keeps: those past them.
const char* const DAY_ENTRIES_PAST_THE_TABLE =
    "SELECT id FROM entries WHERE day = $1 AND rules_version = $2"
    " ORDER BY score DESC, arrived_ms, id LIMIT 100 OFFSET $3";
// $1 id: off its day's table.
const char* const LEAVE_DAY = "UPDATE entries SET day = NULL WHERE id = $1";
// $1 day, $2 rules, $3 limit: the day's table, each name once at its best
// (ties to the earlier).
const char* const READ_DAY_TABLE =
    "SELECT id, course, name, score, steps, rules_version, arrived_ms FROM"
    " (SELECT id, course, name, score, steps, rules_version, arrived_ms, ROW_NUMBER() OVER"
    " (PARTITION BY name ORDER BY score DESC, arrived_ms, id) AS n FROM entries"
    " WHERE day = $1 AND rules_version = $2) best"
    " WHERE n = 1 ORDER BY score DESC, arrived_ms, id LIMIT $3";
// Filling in the games of the entries made before games were recorded.
const char* const ENTRIES_WITHOUT_GAME = "SELECT id FROM entries WHERE game IS NULL ORDER BY id";
// $1 the game, $2 id.
const char* const SET_GAME = "UPDATE entries SET game = $1 WHERE id = $2";
// $1 rules, $2 course, $3 score, $4 arrival, $5 id: the entries before it.
const char* const ENTRIES_BEFORE =
    "SELECT COUNT(*) FROM entries WHERE rules_version = $1 AND course = $2 AND (score > $3 OR"
    " (score = $3 AND (arrived_ms < $4 OR (arrived_ms = $4 AND id < $5))))";
// $1 rules, $2 course, $3 limit.
const char* const READ_TABLE =
    "SELECT id, course, name, score, steps, rules_version, arrived_ms FROM entries"
    " WHERE rules_version = $1 AND course = $2 ORDER BY score DESC, arrived_ms, id LIMIT $3";
// $1 id.
const char* const READ_REPLAY = "SELECT replay FROM entries WHERE id = $1";
const char* const READ_ALL_REPLAYS = "SELECT id, replay FROM entries ORDER BY id";
const char* const REMOVE_ENTRY = "DELETE FROM entries WHERE id = $1";
