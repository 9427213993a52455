#!/usr/bin/env python3
"""fendra-board over real HTTP, on a real SQLite file: the board started as
its own process on a free port. Submissions and their answers, the rate
limit, the table's order, ties, limits and course filter, the replays
downloaded, the log and SIGTERM, --reverify and --remove, and no entry lost
or kept wrongly when the board is killed in the middle of 200 concurrent
submissions.

Usage: board-test.py FENDRA_BOARD
"""
import http.client
import json
import os
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "replays", "corpus")
BAD = os.path.join(HERE, "..", "replays", "bad")
DAILY = os.path.join(HERE, "..", "replays", "daily")
JAN_1 = 1798761600  # 2027-01-01T00:00:00Z, Unix seconds; a day is 86400
BOARD = None  # the program, from the command line
LARGEST_REPLAY = 1797161  # bytes: the longest game a replay holds


def corpus_index():
    """Each corpus file's name: (course, steps, score), from the index."""
    found = {}
    with open(os.path.join(CORPUS, "index.txt"), encoding="utf-8") as index:
        for line in index:
            if line.startswith("#"):
                continue
            name, said = line.rstrip("\n").split("|")
            course, steps, score, _ = said.split(", ")
            found[name] = (course, int(steps.split()[0]), int(score.split()[1]))
    return found


INDEX = corpus_index()


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def fnv64(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def redigest(body):
    body = bytes(body[:-8])
    return body + fnv64(body).to_bytes(8, "little")


def visitor(number):
    """A loopback address of its own for each of many clients: the board
    caps the connections of one address."""
    return "127.1.%d.%d" % (number // 250, 1 + number % 250)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Board:
    """A board process on a free port and a database in `folder`."""

    def __init__(self, folder, *options, database, env=None):
        self.port = free_port()
        self.database = database
        self.log_path = os.path.join(folder, "board-%d.log" % self.port)
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            [BOARD, "--listen", "127.0.0.1:%d" % self.port, "--db", self.database, *options],
            stderr=self.log, env=dict(os.environ, **(env or {})))
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("the board did not start: " + self.log_text())

    def log_text(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def request(self, method, path, body=None, source=None, headers=None):
        """(status, headers, body) of one request on its own connection,
        from the loopback address `source` when given."""
        connection = http.client.HTTPConnection(
            "127.0.0.1", self.port, timeout=30, source_address=(source, 0) if source else None)
        headers = dict(headers or {})
        if body is not None:
            headers["Content-Type"] = "application/octet-stream"
        connection.request(method, path, body=body, headers=headers)
        response = connection.getresponse()
        answer = (response.status, dict(response.getheaders()), response.read())
        connection.close()
        return answer

    def submit(self, replay, name, claimed=None, source=None):
        query = "name=" + urllib.parse.quote(name, safe="")
        if claimed is not None:
            query += "&score=%d" % claimed
        status, headers, body = self.request("POST", "/api/replays?" + query, replay, source)
        return status, headers, json.loads(body)

    def submit_patiently(self, replay, name, source):
        """As a well-behaved client does when the board is busy: sent again
        after the Retry-After of a 503."""
        while True:
            status, headers, body = self.submit(replay, name, source=source)
            if status != 503 or "Retry-After" not in headers:
                return status, headers, body
            time.sleep(int(headers["Retry-After"]))

    def table(self, query):
        status, headers, body = self.request("GET", "/api/scores?" + query)
        return status, headers, json.loads(body)

    def stop(self, how=signal.SIGTERM):
        self.process.send_signal(how)
        status = self.process.wait(timeout=30)
        self.log.close()
        return status


class BoardsTestCase(unittest.TestCase):
    """Boards started in a folder of the test's own, ended with it."""

    def setUp(self):
        self.folder_object = tempfile.TemporaryDirectory()
        self.folder = self.folder_object.name
        self.boards = []

    def tearDown(self):
        for board in self.boards:
            if board.process.poll() is None:
                board.stop(signal.SIGKILL)
            board.log.close()
        self.folder_object.cleanup()

    def start(self, *options, **named):
        board = Board(self.folder, *options, database=self.database(), **named)
        self.boards.append(board)
        return board

    # The database of this test: a file of its folder. (The PostgreSQL
    # run gives each test a database of its own.)
    def database(self):
        return "sqlite:" + os.path.join(self.folder, "board.db")


class BoardTest(BoardsTestCase):
    def sneak_in(self, replay):
        """Puts an entry with `replay` on the table behind the board's back;
        its id."""
        with sqlite3.connect(self.database()[len("sqlite:"):]) as db:
            db.execute("INSERT INTO entries (course, name, score, steps, rules_version, replay,"
                       " digest, arrived_ms) VALUES (1, 'Old', 1, 1, 1, ?, 'x', 0)", (replay,))
            return db.execute("SELECT id FROM entries WHERE name = 'Old'").fetchone()[0]

    def test_submissions(self):
        board = self.start("--rate", "1000")
        sweep = read(CORPUS, "ftth-002-chaser.replay")
        course, steps, score = INDEX["ftth-002-chaser.replay"]
        # Whatever score the client claims, the table takes the replay's.
        status, _, entry = board.submit(sweep, "太郎", claimed=999999)
        self.assertEqual(status, 201, entry)
        self.assertEqual((entry["course"], entry["name"], entry["score"], entry["steps"],
                          entry["rank"]), (course, "太郎", score, steps, 1))

        # A step made in the background instead of in front: its game goes
        # elsewhere than its checkpoints say.
        altered = bytearray(read(CORPUS, "isdn-002-chaser.replay"))
        altered[21] ^= 0x10
        # The same game with another high score written in and sealed again.
        rewritten = bytearray(sweep)
        rewritten[13:17] = (123456).to_bytes(4, "little")
        cases = [
            ("the same replay again", sweep, "Taro", 409, "this replay is on the table already"),
            ("the same game in another file", redigest(rewritten), "Taro", 409,
             "this replay is on the table already"),
            ("a game that scored nothing", read(CORPUS, "dialup-007-idle.replay"), "Taro", 422,
             "a game that scored nothing takes no place"),
            ("one step altered", redigest(altered), "Taro", 422,
             "differs at checkpoint 1 (step 100): stored digest"),
            ("made with other rules", read(BAD, "other-rules.replay"), "Taro", 422,
             "differs at checkpoint 1"),
            ("newer rules", read(BAD, "newer-rules.replay"), "Taro", 422,
             "a replay of newer rules than this program plays"),
            ("truncated", read(BAD, "truncated.replay"), "Taro", 400,
             "damaged: its lengths do not add up to its size"),
            ("random bytes", bytes(range(256)) * 2, "Taro", 400, "not a replay"),
            ("empty", b"", "Taro", 400, "too short to be a replay"),
            ("beyond the largest game", b"FNDR" + bytes(LARGEST_REPLAY), "Taro", 413,
             "larger than any replay can be"),
            ("no name", read(CORPUS, "adsl-000-sweep.replay"), "", 400, "a name is 1 to 16"),
            ("blanks only", read(CORPUS, "adsl-000-sweep.replay"), " \u3000 ", 400,
             "a name is 1 to 16"),
            ("17 characters", read(CORPUS, "adsl-000-sweep.replay"), "あ" * 17, 400,
             "a name is 1 to 16"),
            ("a tab", read(CORPUS, "adsl-000-sweep.replay"), "Ta\tro", 400, "a name is 1 to 16"),
            ("a line break", read(CORPUS, "adsl-000-sweep.replay"), "Taro\n", 400,
             "a name is 1 to 16"),
            ("a zero-width space", read(CORPUS, "adsl-000-sweep.replay"), "Ta\u200bro", 400,
             "a name is 1 to 16"),
            ("a right-to-left override", read(CORPUS, "adsl-000-sweep.replay"), "\u202eoraT", 400,
             "a name is 1 to 16"),
            ("Hangul fillers only", read(CORPUS, "adsl-000-sweep.replay"), "\u3164\u3164", 400,
             "a name is 1 to 16"),
            ("private use only", read(CORPUS, "adsl-000-sweep.replay"), "\ue000\U000f0000", 400,
             "a name is 1 to 16"),
            ("a combining mark and a variation selector", read(CORPUS, "adsl-000-sweep.replay"),
             "\u0301\ufe0f", 400, "a name is 1 to 16"),
            ("braille blanks", read(CORPUS, "adsl-000-sweep.replay"), "\u2800\u2800", 400,
             "a name is 1 to 16"),
        ]
        for what, body, name, expected, reason in cases:
            with self.subTest(what):
                status, headers, answer = board.submit(body, name)
                self.assertEqual(status, expected, answer)
                self.assertEqual(headers.get("Content-Type"), "application/json")
                self.assertTrue(answer["error"].startswith(reason), answer)
                self.assertNotIn("\n", answer["error"])
        # Bytes that are no UTF-8 make no name either.
        status, _, body = board.request("POST", "/api/replays?name=%FF%FE",
                                        read(CORPUS, "adsl-000-sweep.replay"))
        self.assertEqual(status, 400, body)

        names = [("16 characters", "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏ🎮", "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏ🎮"),
                 ("trimmed", "  Hanako Y\u3000", "Hanako Y"),
                 ("right to left, with a mark and a private-use character", "عل\u0650ي\ue000",
                  "عل\u0650ي\ue000")]
        for (what, name, kept), replay in zip(names, ["adsl-000-sweep.replay",
                                                      "adsl-001-random.replay",
                                                      "adsl-002-chaser.replay"]):
            with self.subTest(what):
                status, _, entry = board.submit(read(CORPUS, replay), name)
                self.assertEqual(status, 201, entry)
                self.assertEqual(entry["name"], kept)
        _, _, table = board.table("course=adsl")
        self.assertEqual(sorted(e["name"] for e in table["entries"]),
                         sorted(kept for _, _, kept in names))

    def at(self, seconds, *options):
        """A board whose clock stands still at `seconds`."""
        return self.start("--rate", "1000", *options,
                          env={"FENDRA_BOARD_TEST_CLOCK": str(seconds)})

    def test_todays_game(self):
        # The day's game by the board's clock, at a day's last second and
        # the next's first.
        for clock, day, seed in [(JAN_1 + 86399, "2027-01-01", 2724032717),
                                 (JAN_1 + 86400, "2027-01-02", 2946103544)]:
            board = self.at(clock)
            status, _, body = board.request("GET", "/api/daily")
            self.assertEqual(status, 200, body)
            next_day = "2027-01-0%d" % (int(day[-1]) + 1)
            self.assertEqual(json.loads(body), {
                "day": day, "course": "ftth", "seed": seed,
                "ends": next_day + "T00:00:00Z", "closes": next_day + "T01:00:00Z"})
            board.stop()

        board = self.at(JAN_1 + 12 * 3600)
        # (replay, name, the day's table it enters, the name's rank there)
        for replay, name, day, rank in [("2027-01-01-sweep.replay", "Taro", "2027-01-01", 1),
                                        ("2027-01-01-random.replay", "Jiro", "2027-01-01", 1),
                                        ("2027-01-01-chaser.replay", "Taro", "2027-01-01", 1)]:
            status, _, entry = board.submit(read(DAILY, replay), name)
            self.assertEqual(status, 201, entry)
            self.assertEqual((entry["day"], entry["dayRank"]), (day, rank), replay)
        # A name's better game takes its place on the day's table; the
        # course's keeps both.
        _, _, table = board.table("day=2027-01-01&limit=10")
        self.assertEqual((table["day"], table["course"]), ("2027-01-01", "ftth"))
        self.assertEqual([(e["name"], e["score"], e["rank"]) for e in table["entries"]],
                         [("Taro", 640, 1), ("Jiro", 210, 2)])
        _, _, table = board.table("course=ftth&limit=10")
        self.assertEqual([(e["name"], e["score"]) for e in table["entries"]],
                         [("Taro", 640), ("Jiro", 210), ("Taro", 180)])
        # Any other game says nothing of a day; the next day's game before
        # its day enters its course's table only, and says why.
        status, _, entry = board.submit(read(CORPUS, "ftth-002-chaser.replay"), "Hana")
        self.assertEqual(status, 201, entry)
        self.assertNotIn("day", entry)
        status, _, entry = board.submit(read(DAILY, "2027-01-02-sweep.replay"), "Hana")
        self.assertEqual(status, 201, entry)
        self.assertIsNone(entry["day"])
        self.assertIn("the game of 2027-01-02, whose table opens at 2027-01-02T00:00:00Z",
                      entry["dayNote"])
        board.stop()
        # Half an hour into 2027-01-03, the game of 2027-01-02 still enters
        # its table; from 01:00:00 it no longer does.
        board = self.at(JAN_1 + 2 * 86400 + 1800)
        status, _, entry = board.submit(read(DAILY, "2027-01-02-random.replay"), "Hana")
        self.assertEqual((status, entry.get("day"), entry.get("dayRank")), (201, "2027-01-02", 1))
        board.stop()
        board = self.at(JAN_1 + 2 * 86400 + 3600)
        status, _, entry = board.submit(read(DAILY, "2027-01-02-chaser.replay"), "Jiro")
        self.assertEqual(status, 201, entry)
        self.assertIsNone(entry["day"])
        self.assertIn("closed at 2027-01-03T01:00:00Z", entry["dayNote"])
        _, _, table = board.table("day=2027-01-02")
        self.assertEqual([(e["name"], e["score"]) for e in table["entries"]], [("Hana", 235)])
        # Past days stay; a day that is none is refused.
        _, _, table = board.table("day=2027-01-01")
        self.assertEqual(len(table["entries"]), 2)
        for query in ["day=2027-02-30", "day=01/01/2027", "day="]:
            self.assertEqual(board.table(query)[0], 400, query)

    def test_a_days_table_keeps_its_best(self):
        board = self.at(JAN_1 + 12 * 3600, "--keep", "2")
        for replay in ["ftth-256-planner.replay", "ftth-257-planner.replay"]:
            self.assertEqual(board.submit(read(CORPUS, replay), "Pro")[0], 201)
        # Past the course's two, still on the day's table.
        status, _, taro = board.submit(read(DAILY, "2027-01-01-sweep.replay"), "Taro")
        self.assertEqual((status, taro["rank"], taro["dayRank"]), (201, 3, 1), taro)
        self.assertEqual(board.submit(read(DAILY, "2027-01-01-random.replay"), "Jiro")[0], 201)
        _, _, table = board.table("course=ftth")
        self.assertEqual([e["score"] for e in table["entries"]], [3255, 2795])
        # A third on the day's table pushes its last off: on no table, it goes.
        self.assertEqual(board.submit(read(DAILY, "2027-01-01-chaser.replay"), "Hana")[0], 201)
        _, _, table = board.table("day=2027-01-01")
        self.assertEqual([(e["name"], e["score"]) for e in table["entries"]],
                         [("Hana", 640), ("Jiro", 210)])
        self.assertEqual(board.request("GET", "/api/replays/%d" % taro["id"])[0], 404)

    def test_rate_limit(self):
        board = self.start("--rate", "3")
        answers = [board.submit(read(CORPUS, name), "Taro")[0] for name in
                   ["dialup-000-sweep.replay", "dialup-000-sweep.replay",
                                "dialup-001-random.replay"]]
        self.assertEqual(answers, [201, 409, 201], "every submission counts, whatever its answer")
        status, _, answer = board.submit(read(CORPUS, "dialup-002-chaser.replay"), "Taro")
        self.assertEqual(status, 429, answer)
        self.assertEqual(answer["error"], "more than 3 submissions a minute")

    def test_table(self):
        board = self.start("--rate", "1000")
        # Two ISDN games of 100 points, one of 130, one of 70, and one
        # dial-up game, in this order of arrival.
        isdn = sorted(name for name, said in INDEX.items() if said[0] == "isdn")
        hundreds = [n for n in isdn if INDEX[n][2] == 100][:2]
        others = [[n for n in isdn if INDEX[n][2] == 130][0], [n for n in isdn
                                                              if INDEX[n][2] == 70][0]]
        arrivals = [hundreds[0], others[0], hundreds[1], others[1], "dialup-000-sweep.replay"]
        ids = {}
        for number, name in enumerate(arrivals):
            status, _, entry = board.submit(read(CORPUS, name), "p%d" % number)
            self.assertEqual(status, 201, entry)
            ids[name] = entry["id"]
            time.sleep(0.01)  # arrivals a millisecond apart at least
        status, headers, table = board.table("course=isdn")
        self.assertEqual(status, 200)
        self.assertEqual(headers.get("Cache-Control"), "no-cache")
        self.assertEqual([(e["name"], e["score"], e["rank"]) for e in table["entries"]],
                         [("p1", 130, 1), ("p0", 100, 2), ("p2", 100, 3), ("p3", 70, 4)])
        self.assertEqual(table["course"], "isdn")
        _, _, two = board.table("course=isdn&limit=2")
        self.assertEqual([e["name"] for e in two["entries"]], ["p1", "p0"])
        _, _, dialup = board.table("course=dialup&limit=100")
        self.assertEqual([e["name"] for e in dialup["entries"]], ["p4"])
        _, _, none = board.table("course=ftth")
        self.assertEqual(none["entries"], [])
        _, _, older = board.table("course=isdn&rules=2")
        self.assertEqual(older["entries"], [], "another rules version has a table of its own")
        for query in ["course=fibre", "", "course=isdn&limit=0", "course=isdn&limit=101",
                      "course=isdn&limit=x"]:
            with self.subTest(query):
                status, _, answer = board.table(query)
                self.assertEqual(status, 400, answer)
                self.assertIn("error", answer)

        # Each entry's replay, byte for byte, cached for good.
        name = hundreds[1]
        status, headers, body = board.request("GET", "/api/replays/%d" % ids[name])
        self.assertEqual(status, 200)
        self.assertEqual(body, read(CORPUS, name))
        self.assertEqual(headers.get("Cache-Control"), "public, max-age=31536000, immutable")
        status, _, body = board.request("GET", "/api/replays/999")
        self.assertEqual((status, json.loads(body)), (404, {"error": "no such entry"}))

    def test_a_table_keeps_its_best(self):
        board = self.start("--rate", "1000", "--keep", "3")
        games = {score: name for name, (course, _, score) in INDEX.items() if course == "dialup"}
        ids = {}
        for score in [120, 1105, 130]:
            status, _, entry = board.submit(read(CORPUS, games[score]), "p%d" % score)
            self.assertEqual(status, 201, entry)
            ids[score] = entry["id"]
        # One that would rank past the three: its rank, and not stored.
        status, _, answer = board.submit(read(CORPUS, games[100]), "p100")
        self.assertEqual(status, 200, answer)
        self.assertEqual((answer["rank"], answer["score"], answer["stored"], "id" in answer),
                         (4, 100, False, False))
        # One that enters pushes the last out, its replay with it.
        status, _, entry = board.submit(read(CORPUS, games[125]), "p125")
        self.assertEqual((status, entry["rank"]), (201, 3))
        _, _, table = board.table("course=dialup&limit=100")
        self.assertEqual([e["score"] for e in table["entries"]], [1105, 130, 125])
        self.assertEqual(board.request("GET", "/api/replays/%d" % ids[120])[0], 404)
        # A tie with the last ranks after it: not stored either.
        tie = [n for n, (c, _, score) in INDEX.items() if c == "dialup" and score == 125
               and n != games[125]][0]
        status, _, answer = board.submit(read(CORPUS, tie), "tie")
        self.assertEqual((status, answer["rank"]), (200, 4))

    def make_first_schema(self, entries):
        """A table of the first schema, holding `entries` (name, replay,
        digest) on the ADSL course."""
        with sqlite3.connect(self.database()[len("sqlite:"):]) as db:
            db.executescript("""
                CREATE TABLE board_schema (version INTEGER NOT NULL);
                INSERT INTO board_schema VALUES (1);
                CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT,
                  course INTEGER NOT NULL, name TEXT NOT NULL, score BIGINT NOT NULL,
                  steps BIGINT NOT NULL, rules_version INTEGER NOT NULL, replay BLOB NOT NULL,
                  digest TEXT NOT NULL UNIQUE, arrived_ms BIGINT NOT NULL, address TEXT);
                CREATE TABLE submissions (address TEXT NOT NULL, at_ms BIGINT NOT NULL);""")
            for name, replay, digest in entries:
                db.execute("INSERT INTO entries (course, name, score, steps, rules_version, replay,"
                           " digest, arrived_ms) VALUES (2, ?, 10, 1, 1, ?, ?, 0)",
                           (name, replay, digest))

    def test_entries_of_one_game_made_before_games_were_told_apart(self):
        # One game entered twice (its file resealed), as boards before this
        # one let happen.
        sweep = read(CORPUS, "adsl-000-sweep.replay")
        resealed = bytearray(sweep)
        resealed[13:17] = (999).to_bytes(4, "little")
        self.make_first_schema([("First", sweep, "a"), ("Second", redigest(resealed), "b"),
                                ("Other", read(CORPUS, "adsl-001-random.replay"), "c")])
        board = self.start()
        _, _, table = board.table("course=adsl")
        self.assertEqual(sorted(e["name"] for e in table["entries"]), ["First", "Other"])
        status, _, _ = board.submit(redigest(resealed), "Again")
        self.assertEqual(status, 409)

    def test_a_table_is_kept_until_it_changes(self):
        board = self.start("--rate", "1000")
        _, _, first = board.submit(read(CORPUS, "ftth-000-sweep.replay"), "Taro")
        board.submit(read(CORPUS, "ftth-001-random.replay"), "Jiro")
        time.sleep(0.5)  # on PostgreSQL, for the board's listener to be connected
        path = "/api/scores?course=ftth"
        status, headers, body = board.request("GET", path)
        tag = headers["ETag"]
        self.assertEqual((status, board.request("GET", path)[1:]), (200, (headers, body)))
        status, headers, empty = board.request("GET", path, headers={"If-None-Match": tag})
        self.assertEqual((status, headers["ETag"], empty), (304, tag, b""))

        # Another process takes an entry off: the board's answer follows
        # (on PostgreSQL as soon as the change is announced).
        removed = subprocess.run([BOARD, "--db", self.database(), "--remove", str(first["id"]),
                                  "--reason", "a test"], capture_output=True, text=True)
        self.assertEqual(removed.returncode, 0, removed.stderr)
        deadline = time.monotonic() + 2
        while True:
            status, headers, body = board.request("GET", path, headers={"If-None-Match": tag})
            if status != 304 or time.monotonic() > deadline:
                break
            time.sleep(0.02)
        self.assertEqual(status, 200)
        self.assertNotEqual(headers["ETag"], tag)
        self.assertEqual([e["name"] for e in json.loads(body)["entries"]], ["Jiro"])
        # And one submitted here, at once.
        board.submit(read(CORPUS, "ftth-002-chaser.replay"), "Saburo")
        _, _, table = board.table("course=ftth")
        self.assertEqual(sorted(e["name"] for e in table["entries"]), ["Jiro", "Saburo"])

    def test_log_signal_reverify_and_remove(self):
        board = self.start()
        _, _, kept = board.submit(read(CORPUS, "ftth-001-random.replay"), "Taro")
        _, _, gone = board.submit(read(CORPUS, "ftth-000-sweep.replay"), "Jiro")
        board.table("course=ftth")
        self.assertEqual(board.stop(signal.SIGTERM), 0, "SIGTERM ends it with 0")
        lines = [line.split() for line in board.log_text().splitlines()[1:]]
        self.assertEqual([line[1:6] for line in lines],
                         [["127.0.0.1", "POST", "/api/replays", "201", "%d" % len(
                             json.dumps(kept, ensure_ascii=False, separators=(",", ":")).encode())],
                          ["127.0.0.1", "POST", "/api/replays", "201", lines[1][5]],
                          ["127.0.0.1", "GET", "/api/scores", "200", lines[2][5]]])
        for line in lines:
            self.assertRegex(line[0], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
            self.assertRegex(line[6], r"^\d+\.\d$")

        run = lambda *options: subprocess.run([BOARD, "--db", self.database(), *options],
                                              capture_output=True, text=True)
        everything = run("--reverify")
        self.assertEqual((everything.returncode, everything.stdout),
                         (0, "2 entries, 0 that no longer reproduce\n"))
        # An entry the rules of this build would no longer take, put there
        # behind the board's back.
        odd = self.sneak_in(read(BAD, "other-rules.replay"))
        listed = run("--reverify")
        self.assertEqual(listed.returncode, 1)
        self.assertEqual(listed.stdout.splitlines()[0].split(": ")[0], str(odd))
        self.assertIn("differs at checkpoint 1", listed.stdout)

        removed = run("--remove", str(gone["id"]), "--reason", "a test's entry")
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assertIn("entry %d removed: a test's entry" % gone["id"], removed.stderr)
        self.assertEqual(run("--remove", str(gone["id"]), "--reason", "again").returncode, 1)
        self.assertEqual(run("--remove", "1").returncode, 2, "no removal without a reason")
        board = self.start()
        _, _, table = board.table("course=ftth")
        self.assertEqual([e["name"] for e in table["entries"]], ["Taro"])

    def test_sigterm_finishes_the_request_under_way(self):
        board = self.start()
        replay = read(CORPUS, "dialup-002-chaser.replay")
        # A submission whose body is still on its way when the signal comes.
        connection = socket.create_connection(("127.0.0.1", board.port))
        connection.sendall(b"POST /api/replays?name=Late HTTP/1.1\r\nHost: x\r\n"
                           b"Content-Type: application/octet-stream\r\n"
                           b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(replay)
                           + replay[:50])
        time.sleep(0.3)
        board.process.send_signal(signal.SIGTERM)
        time.sleep(0.3)
        self.assertIsNone(board.process.poll(), "it waits for the request under way")
        connection.sendall(replay[50:])
        answer = b""
        while True:
            part = connection.recv(4096)
            if not part:
                break
            answer += part
        connection.close()
        self.assertTrue(answer.startswith(b"HTTP/1.1 201"), answer)
        self.assertEqual(board.process.wait(timeout=30), 0)
        with self.assertRaises(OSError, msg="no new connection is taken"):
            socket.create_connection(("127.0.0.1", board.port), timeout=2).close()
        board = self.start()
        _, _, table = board.table("course=dialup")
        self.assertEqual([e["name"] for e in table["entries"]], ["Late"])

    def test_killed_among_concurrent_submissions(self):
        board = self.start("--rate", "100000")
        # 40 games a course, and 40 of them sent twice: at most one of two
        # is kept.
        names = [name for course in ["dialup", "isdn", "adsl", "ftth"]
                 for name in sorted(n for n in INDEX if n.startswith(course + "-"))[:40]]
        names = [name for pair in zip(names[:40], names[40:80]) for name in pair] + names
        names = names[:200]
        answers = {}
        lock = threading.Lock()
        started = threading.Barrier(len(names) + 1)

        def submit(number, name):
            started.wait()
            try:
                status, _, body = board.submit_patiently(read(CORPUS, name), "p%d" % number,
                                                         source=visitor(number))
            except (OSError, http.client.HTTPException, ValueError):
                return  # no answer: either way will do
            with lock:
                answers[number] = (status, body)

        threads = [threading.Thread(target=submit, args=(number, name))
                   for number, name in enumerate(names)]
        for thread in threads:
            thread.start()
        started.wait()
        while True:  # killed once a quarter have their answer
            with lock:
                if len(answers) >= len(names) // 4:
                    break
            time.sleep(0.001)
        board.stop(signal.SIGKILL)
        for thread in threads:
            thread.join()
        answered = len(answers)
        self.assertLess(answered, len(names), "the board was killed before the end")

        board = self.start()
        kept = set()
        for course in ["dialup", "isdn", "adsl", "ftth"]:
            _, _, table = board.table("course=%s&limit=100" % course)
            kept |= {e["name"] for e in table["entries"]}
        accepted = {"p%d" % n for n, (status, _) in answers.items() if status == 201}
        refused = {"p%d" % n for n, (status, _) in answers.items() if status != 201}
        self.assertTrue(accepted, "no submission got its answer before the kill")
        self.assertEqual(accepted - kept, set(), "entries that got 201 and were lost")
        self.assertEqual(refused & kept, set(), "entries kept that got another answer")
        print("killed with %d of %d answered (%d accepted, %d refused); %d on the table"
              % (answered, len(names), len(accepted), len(refused), len(kept)))


def main():
    global BOARD
    BOARD = os.path.abspath(sys.argv.pop(1))
    unittest.main(module="__main__")


if __name__ == "__main__":
    main()
