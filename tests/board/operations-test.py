#!/usr/bin/env python3
"""fendra-board on an operator's bad day: a port in use, the port it got,
IPv6, numbers that are not numbers, a database that is no file, missing or
deleted, a shared-memory index it cannot write, SIGHUP and the log moved
aside, SIGTERM with a client that trickles, and a log that stays one line a
request with the client's address.

Usage: operations-test.py FENDRA_BOARD
"""
import importlib.util
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("boards", os.path.join(HERE, "board-test.py"))
boards = importlib.util.module_from_spec(spec)
spec.loader.exec_module(boards)

CLOSING_SECONDS = 3  # what the requests under way get once the board is told to end


def ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6) as s:
            s.bind(("::1", 0))
        return True
    except OSError:
        return False


class OperationsTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = self.scratch.name
        self.db_path = os.path.join(self.folder, "board.db")
        self.started = []

    def tearDown(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.scratch.cleanup()

    def run_board(self, *options):
        return subprocess.run([boards.BOARD, *options], capture_output=True, text=True,
                              timeout=60)

    def start(self, *options, db=None):
        """A board with its stderr in a pipe; its first line said."""
        process = subprocess.Popen(
            [boards.BOARD, "--db", db or "sqlite:" + self.db_path, *options],
            stderr=subprocess.PIPE, text=True)
        self.started.append(process)
        return process, process.stderr.readline()

    def board(self, *options):
        board = boards.Board(self.folder, *options, database="sqlite:" + self.db_path)
        self.started.append(board.process)
        return board

    def test_listening(self):
        process, said = self.start("--listen", "127.0.0.1:0")
        port = int(re.fullmatch(r"fendra-board: listening on 127\.0\.0\.1:(\d+)\n", said)[1])
        self.assertNotEqual(port, 0)
        socket.create_connection(("127.0.0.1", port), timeout=2).close()

        # The port is taken: a second board says so and ends, sharing nothing.
        second, said = self.start("--listen", "127.0.0.1:%d" % port,
                                  db="sqlite:" + os.path.join(self.folder, "other.db"))
        self.assertEqual(second.wait(timeout=10), 1)
        self.assertTrue(said.startswith("fendra-board: cannot listen on 127.0.0.1:%d" % port),
                        said)

        if not ipv6_loopback():
            self.skipTest("this machine has no IPv6 loopback")
        process, said = self.start("--listen", "[::1]:0",
                                   db="sqlite:" + os.path.join(self.folder, "six.db"))
        port = int(re.fullmatch(r"fendra-board: listening on \[::1\]:(\d+)\n", said)[1])
        socket.create_connection(("::1", port), timeout=2).close()

    def test_options_read_whole(self):
        cases = [
            (["--rate", "10x"], "--rate takes a number"),
            (["--rate", "0"], "--rate takes a number"),
            (["--rate", ""], "--rate takes a number"),
            (["--connections", "8 "], "--connections takes a number"),
            (["--listen", "127.0.0.1:80x"], "--listen takes HOST:PORT"),
            (["--listen", "127.0.0.1:65536"], "--listen takes HOST:PORT"),
            (["--listen", "::1:8080"], "--listen takes HOST:PORT"),
            (["--remove", "1x", "--reason", "r"], "--remove takes an entry's id"),
        ]
        for options, said in cases:
            with self.subTest(" ".join(options)):
                run = self.run_board(*options)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(said, run.stderr)

    def test_databases_that_cannot_be(self):
        missing = os.path.join(self.folder, "typo.db")
        cases = [
            (["--db", "sqlite::memory:"], "a SQLite table is a file"),
            (["--db", "sqlite:"], "a SQLite table is a file"),
            (["--reverify", "--db", "sqlite:" + missing], "no such database"),
            (["--remove", "1", "--reason", "r", "--db", "sqlite:" + missing],
             "no such database"),
        ]
        for options, said in cases:
            with self.subTest(" ".join(options)):
                run = self.run_board("--listen", "127.0.0.1:0", *options)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(said, run.stderr)
        self.assertFalse(os.path.exists(missing), "an operator's command made no database")

    def test_a_shared_memory_index_that_cannot_be_written(self):
        board = self.board()
        board.table("course=isdn")
        board.stop()
        index = self.db_path + "-shm"
        with open(index, "wb"):
            pass
        # Immutable to root; else unwritable to whoever runs the board.
        runner = []
        if os.geteuid() == 0:
            if subprocess.run(["chattr", "+i", index], capture_output=True).returncode != 0:
                os.chmod(index, 0o444)
                os.chmod(self.folder, 0o777)
                runner = ["runuser", "-u", "nobody", "--"]
        else:
            os.chmod(index, 0o444)
        try:
            run = subprocess.run([*runner, boards.BOARD, "--listen", "127.0.0.1:0", "--db",
                                  "sqlite:" + self.db_path], capture_output=True, text=True,
                                 timeout=30)
        finally:
            subprocess.run(["chattr", "-i", index], capture_output=True)
        self.assertEqual((run.returncode, run.stderr),
                         (2, "fendra-board: sqlite:%s: %s cannot be written\n"
                          % (self.db_path, index)))
        # Nor one that leads elsewhere, however writable that is.
        os.remove(index)
        elsewhere = os.path.join(self.folder, "elsewhere")
        with open(elsewhere, "wb"):
            pass
        os.symlink(elsewhere, index)
        run = subprocess.run([boards.BOARD, "--listen", "127.0.0.1:0", "--db",
                              "sqlite:" + self.db_path], capture_output=True, text=True, timeout=30)
        self.assertEqual((run.returncode, run.stderr),
                         (2, "fendra-board: sqlite:%s: %s cannot be written\n"
                          % (self.db_path, index)))

    def test_a_database_deleted_under_the_board(self):
        board = self.board("--rate", "100")
        status, _, _ = board.submit(boards.read(boards.CORPUS, "adsl-000-sweep.replay"), "Taro")
        self.assertEqual(status, 201)
        for suffix in ["", "-wal", "-shm"]:
            if os.path.exists(self.db_path + suffix):
                os.remove(self.db_path + suffix)
        status, _, answer = board.submit(boards.read(boards.CORPUS, "adsl-001-random.replay"),
                                         "Jiro")
        self.assertEqual(status, 503, answer)
        status, _, _ = board.table("course=adsl")
        self.assertEqual(status, 503)
        self.assertIsNone(board.process.poll(), "it goes on, answering 503")
        board.stop()
        board = self.board()
        _, _, table = board.table("course=adsl")
        self.assertEqual(table["entries"], [], "nothing was acknowledged that is not stored")

    def test_hup_reopens_the_log(self):
        log = os.path.join(self.folder, "board.log")
        board = self.board("--log", log)
        board.table("course=isdn")
        os.rename(log, log + ".1")
        board.process.send_signal(signal.SIGHUP)
        # The signal is taken in its turn: the log is there again once it is.
        waited = 0
        while not os.path.exists(log) and waited < 100:
            time.sleep(0.05)
            waited += 1
        status, _, _ = board.table("course=adsl")
        self.assertEqual(status, 200, "it goes on after SIGHUP")
        self.assertIsNone(board.process.poll())
        # A request's line is written as its answer leaves, a moment after
        # the client has it.
        lines = []
        for _ in range(100):
            with open(log) as new:
                lines = new.read().splitlines()
            if lines:
                break
            time.sleep(0.05)
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("/api/scores", lines[0])
        with open(log + ".1") as old:
            self.assertIn("/api/scores", old.read())
        self.assertEqual(board.stop(), 0)

    def test_sigterm_gives_a_trickling_client_a_deadline(self):
        board = self.board()
        slow = socket.create_connection(("127.0.0.1", board.port))
        slow.sendall(b"G")
        time.sleep(0.2)
        board.process.send_signal(signal.SIGTERM)
        began = time.monotonic()
        while board.process.poll() is None and time.monotonic() - began < 10:
            try:
                slow.sendall(b"E")
            except OSError:
                pass
            time.sleep(0.2)
        self.assertEqual(board.process.wait(timeout=10), 0)
        self.assertLess(time.monotonic() - began, CLOSING_SECONDS + 1.5)
        slow.close()

    def test_the_log_is_one_line_a_request_with_its_address(self):
        board = self.board()
        # A method with an escape sequence, a path with a line break, and a
        # request whose headers trickled for a second before being refused.
        raw = socket.create_connection(("127.0.0.1", board.port))
        raw.sendall(b"GE\x1b[2JT /a%0a\r\x1b HTTP/1.1\r\nHost: x\r\n\r\n")
        raw.recv(4096)
        raw.close()
        raw = socket.create_connection(("127.0.0.1", board.port))
        raw.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n")
        time.sleep(1)
        raw.sendall(b"X: " + b"a" * 20000 + b"\r\n\r\n")
        raw.recv(4096)
        raw.close()
        _, _, entry = board.submit(boards.read(boards.CORPUS, "adsl-000-sweep.replay"), "Taro")
        removed = self.run_board("--db", "sqlite:" + self.db_path, "--remove", str(entry["id"]),
                                 "--reason", "spam\n2026-12-15T00:00:00Z entry 8 removed: forged")
        self.assertEqual(removed.stderr, "fendra-board: entry %d removed: spam\\x0a2026-12-15T00:"
                         "00:00Z entry 8 removed: forged\n" % entry["id"])
        board.stop()
        lines = board.log_text().splitlines()[1:]
        self.assertEqual(len(lines), 3, lines)
        first, second, _ = (line.split(" ") for line in lines)
        # What is no HTTP is not repeated at all.
        self.assertEqual(first[1:5], ["127.0.0.1", "-", "-", "400"])
        self.assertEqual(second[1:5], ["127.0.0.1", "GET", "/", "431"])
        self.assertGreaterEqual(float(second[6]), 900, "timed from the request's first byte")
        for line in lines:
            self.assertTrue(all(0x20 <= ord(c) < 0x7F for c in line), line)


def main():
    boards.BOARD = os.path.abspath(sys.argv.pop(1))
    unittest.main(module="__main__")


if __name__ == "__main__":
    main()
