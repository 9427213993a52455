#!/usr/bin/env python3
"""The world table's figures: table reads and submissions a second on
loopback, with one board process on SQLite, then two on one PostgreSQL
database (Debian's server, started here in a scratch folder as in the
tests); the table read beside a static file of the same bytes, through the
same board; and reads while 64 clients trickle their requests. The board
and the load are release builds made by the caller.

Usage: board-bench.py FENDRA_BOARD BOARD_RATE CORPUS SECONDS
"""
import importlib.util
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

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


def reads(rate, seconds, port, path):
    return subprocess.run([rate, "reads", str(seconds), "8", str(port), path],
                          capture_output=True, text=True, check=True).stdout.strip()


def per_second(line):
    return float(line.split(": ")[1].split(" a second")[0])


class Tricklers:
    """64 clients, 8 to an address, each sending a byte of a request every
    half second for as long as the board lets it."""

    def __init__(self, port):
        self.stopping = threading.Event()
        self.sockets = []
        for n in range(64):
            s = socket.socket()
            s.bind(("127.7.%d.1" % (n // 8), 0))
            s.connect(("127.0.0.1", port))
            self.sockets.append(s)
        self.thread = threading.Thread(target=self.trickle, daemon=True)
        self.thread.start()

    def trickle(self):
        request = b"GET /api/scores?course=ftth HTTP/1.1\r\nHost: x\r\n" + b"X" * 1000
        sent = 0
        while not self.stopping.wait(0.5):
            for s in self.sockets:
                try:
                    s.sendall(request[sent:sent + 1])
                except OSError:
                    pass
            sent += 1

    def stop(self):
        self.stopping.set()
        self.thread.join()
        for s in self.sockets:
            s.close()


def main():
    program, rate, corpus, seconds = sys.argv[1:5]
    boards.BOARD = program
    with tempfile.TemporaryDirectory() as folder:
        site = os.path.join(folder, "site")
        os.makedirs(site)
        sqlite = boards.Board(folder, "--rate", "1000000", "--site", site,
                              database="sqlite:" + os.path.join(folder, "board.db"))
        try:
            submitted, read = measure(rate, corpus, seconds, [sqlite.port])
            # The same bytes as a file of the site, read by the same board.
            table = "/api/scores?course=ftth&limit=20"
            with urllib.request.urlopen("http://127.0.0.1:%d%s" % (sqlite.port, table)) as answer:
                body = answer.read()
            with open(os.path.join(site, "table.json"), "wb") as f:
                f.write(body)
            pairs = [(reads(rate, seconds, sqlite.port, table),
                      reads(rate, seconds, sqlite.port, "/table.json")) for _ in range(2)]
            trickling = Tricklers(sqlite.port)
            time.sleep(1)
            try:
                meanwhile = reads(rate, seconds, sqlite.port, table)
            finally:
                trickling.stop()
        finally:
            sqlite.stop()
        print("sqlite, 1 process:     " + submitted)
        print("sqlite, 1 process:     " + read)
        print("the fibre table (%d bytes) beside a static file of the same bytes, one board:"
              % len(body))
        for table_reads, file_reads in pairs:
            print("  table: " + table_reads)
            print("  file:  " + file_reads)
            print("  the table at %.2f of the file's rate" % (per_second(table_reads) /
                                                             per_second(file_reads)))
        print("while 64 clients trickle their requests: " + meanwhile)
        server = postgres.Postgres(folder)
        try:
            server.psql("postgres", "CREATE DATABASE bench")
            pair = [boards.Board(folder, "--rate", "1000000", database=server.url("bench"))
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
