#!/usr/bin/env python3
"""fendra-board on PostgreSQL: Debian's server started by the test in a
scratch folder, as an unprivileged user (it refuses to run as root). Every
case of board-test.py again, each on a database of its own; then two boards
on one database taking submissions at once, nothing lost or duplicated; and
the database stopped mid-run (503) and started again (the board recovers).

Usage: postgres-test.py FENDRA_BOARD [FENDRA]
"""
import importlib.util
import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("boards", os.path.join(HERE, "board-test.py"))
boards = importlib.util.module_from_spec(spec)
spec.loader.exec_module(boards)

BIN = "/usr/lib/postgresql/15/bin"


class Postgres:
    """A server of its own on a free port, its data and socket in
    `folder`; run as the postgres user when the test is root."""

    def __init__(self, folder):
        self.folder = os.path.join(folder, "postgres")
        os.makedirs(self.folder)
        self.as_user = []
        if os.getuid() == 0:
            user = pwd.getpwnam("postgres")
            os.chmod(folder, 0o755)
            os.chown(self.folder, user.pw_uid, user.pw_gid)
            self.as_user = ["runuser", "-u", "postgres", "--"]
        self.port = boards.free_port()
        self.data = os.path.join(self.folder, "data")
        self.run(os.path.join(BIN, "initdb"), "-D", self.data, "-U", "board", "-A", "trust",
                 "--no-sync", "-E", "UTF8", "--locale", "C")
        self.start()

    def run(self, *command):
        return subprocess.run(self.as_user + list(command), check=True, capture_output=True,
                              text=True)

    def start(self):
        options = "-p %d -k %s -c listen_addresses=127.0.0.1 -c fsync=off" % (self.port,
                                                                              self.folder)
        self.run(os.path.join(BIN, "pg_ctl"), "-D", self.data, "-l",
                 os.path.join(self.folder, "log"), "-w", "-o", options, "start")

    def stop(self, mode="fast"):
        self.run(os.path.join(BIN, "pg_ctl"), "-D", self.data, "-m", mode, "-w", "stop")

    def psql(self, database, sql):
        return subprocess.run(["psql", "-h", "127.0.0.1", "-p", str(self.port), "-U", "board",
                               "-d", database, "-v", "ON_ERROR_STOP=1", "-tA", "-c", sql],
                              check=True, capture_output=True, text=True).stdout.strip()

    def url(self, database):
        return "postgresql://board@127.0.0.1:%d/%s" % (self.port, database)


class PostgresBoardTest(boards.BoardTest):
    server = None
    count = 0

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.server = Postgres(cls.scratch.name)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop("immediate")
        cls.scratch.cleanup()

    def setUp(self):
        super().setUp()
        PostgresBoardTest.count += 1
        self.name = "table%d" % PostgresBoardTest.count
        self.server.psql("postgres", "CREATE DATABASE %s" % self.name)

    def database(self):
        return self.server.url(self.name)

    def sneak_in(self, replay):
        return int(self.server.psql(
            self.name, "INSERT INTO entries (course, name, score, steps, rules_version, replay,"
            " digest, arrived_ms) VALUES (1, 'Old', 1, 1, 1, '\\x%s', 'x', 0) RETURNING id"
            % replay.hex()).splitlines()[0])

    def make_first_schema(self, entries):
        sql = ("CREATE TABLE board_schema (version INTEGER NOT NULL);"
               " INSERT INTO board_schema VALUES (1);"
               " CREATE TABLE entries (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
               " course INTEGER NOT NULL, name TEXT NOT NULL, score BIGINT NOT NULL,"
               " steps BIGINT NOT NULL, rules_version INTEGER NOT NULL, replay BYTEA NOT NULL,"
               " digest TEXT NOT NULL UNIQUE, arrived_ms BIGINT NOT NULL, address TEXT);"
               " CREATE TABLE submissions (address TEXT NOT NULL, at_ms BIGINT NOT NULL);")
        for name, replay, digest in entries:
            sql += (" INSERT INTO entries (course, name, score, steps, rules_version, replay,"
                    " digest, arrived_ms) VALUES (2, '%s', 10, 1, 1, '\\x%s', '%s', 0);"
                    % (name, bytes(replay).hex(), digest))
        self.server.psql(self.name, sql)

    def test_two_boards_share_one_database(self):
        first = self.start("--rate", "100000")
        second = self.start("--rate", "100000")
        names = sorted(n for n in boards.INDEX if n.startswith("isdn-") and boards.INDEX[n][2])[:60]
        answers = {}
        lock = threading.Lock()

        def submit(board, number, name):
            status, _, body = board.submit_patiently(boards.read(boards.CORPUS, name),
                                                     "p%d" % number, boards.visitor(number))
            with lock:
                answers.setdefault(name, []).append((status, body))

        # Each replay sent to both boards at once.
        threads = [threading.Thread(target=submit, args=(board, number, name))
                   for number, name in enumerate(names) for board in (first, second)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for name in names:
            statuses = sorted(status for status, _ in answers[name])
            self.assertEqual(statuses, [201, 409], "%s: %s" % (name, answers[name]))
        _, _, table = first.table("course=isdn&limit=100")
        self.assertEqual(len(table["entries"]), len(names), "nothing lost, nothing twice")
        accepted = {body["id"] for name in names for status, body in answers[name]
                    if status == 201}
        self.assertEqual({e["id"] for e in table["entries"]}, accepted)
        _, _, other = second.table("course=isdn&limit=100")
        self.assertEqual(other, table, "both boards show the one table")

    def test_database_away_and_back(self):
        board = self.start("--rate", "1000")
        status, _, _ = board.submit(boards.read(boards.CORPUS, "adsl-000-sweep.replay"), "Taro")
        self.assertEqual(status, 201)
        self.assertEqual(board.request("GET", "/healthz")[0], 200)
        self.server.stop("immediate")
        try:
            status, headers, answer = board.request("GET", "/healthz")
            self.assertEqual(status, 503, answer)
            status, headers, answer = board.submit(
                boards.read(boards.CORPUS, "adsl-001-random.replay"), "Jiro")
            self.assertEqual(status, 503, answer)
            self.assertEqual(headers.get("Content-Type"), "application/json")
            status, _, answer = board.table("course=adsl")
            self.assertEqual(status, 503, answer)
            if FENDRA:  # the Linux program takes the board's trouble for no verdict
                with tempfile.TemporaryDirectory() as home:
                    sent = subprocess.run(
                        [FENDRA, "--lang", "en", "--name", "Jiro", "--submit",
                         "http://127.0.0.1:%d" % board.port,
                         os.path.join(boards.CORPUS, "adsl-001-random.replay")],
                        capture_output=True, text=True, timeout=60,
                        env=dict(os.environ, HOME=home, XDG_DATA_HOME=home, LC_ALL="C.UTF-8"))
                self.assertEqual(sent.returncode, 2, sent.stdout)
                self.assertIn("the table's database cannot be reached", sent.stdout)
        finally:
            self.server.start()
        self.assertEqual(board.request("GET", "/healthz")[0], 200, "healthy again")
        status, _, entry = board.submit(boards.read(boards.CORPUS, "adsl-001-random.replay"),
                                        "Jiro")
        self.assertEqual(status, 201, entry)
        _, _, table = board.table("course=adsl")
        self.assertEqual(sorted(e["name"] for e in table["entries"]), ["Jiro", "Taro"],
                         "nothing of the refused submission was half-written")


FENDRA = None

if __name__ == "__main__":
    boards.BOARD = os.path.abspath(sys.argv.pop(1))
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        FENDRA = os.path.abspath(sys.argv.pop(1))
    unittest.main()
