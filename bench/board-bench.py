#!/usr/bin/env python3
"""The world table's figures: table reads and submissions a second on
loopback, with one board process on SQLite, then two on one PostgreSQL
database (Debian's server, started here in a scratch folder as in the
tests). The board and the load are release builds made by the caller.

Usage: board-bench.py FENDRA_BOARD BOARD_RATE CORPUS SECONDS
"""
import importlib.util
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "tests", "board")


def load(name, file):
    spec = importlib.util.spec_from_file_location(name, os.path.join(TESTS, file))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


boards = load("boards", "board-test.py")
postgres = load("postgres", "postgres-test.py")


def measure(rate, corpus, seconds, ports):
    """Submits the whole corpus, then reads the table for `seconds`."""
    ports = ",".join(str(port) for port in ports)
    threads = "8"
    submitted = subprocess.run([rate, "submits", "60", threads, ports, corpus],
                               capture_output=True, text=True, check=True).stdout.strip()
    read = subprocess.run([rate, "reads", str(seconds), threads, ports],
                          capture_output=True, text=True, check=True).stdout.strip()
    return submitted, read


def main():
    program, rate, corpus, seconds = sys.argv[1:5]
    boards.BOARD = program
    with tempfile.TemporaryDirectory() as folder:
        sqlite = boards.Board(folder, "--rate", "1000000000",
                              database="sqlite:" + os.path.join(folder, "board.db"))
        try:
            submitted, read = measure(rate, corpus, seconds, [sqlite.port])
        finally:
            sqlite.stop()
        print("sqlite, 1 process:     " + submitted)
        print("sqlite, 1 process:     " + read)
        server = postgres.Postgres(folder)
        try:
            server.psql("postgres", "CREATE DATABASE bench")
            pair = [boards.Board(folder, "--rate", "1000000000", database=server.url("bench"))
                    for _ in range(2)]
            try:
                submitted, read = measure(rate, corpus, seconds, [b.port for b in pair])
            finally:
                for board in pair:
                    board.stop()
        finally:
            server.stop("immediate")
        print("postgresql, 2 processes: " + submitted)
        print("postgresql, 2 processes: " + read)


if __name__ == "__main__":
    main()
