#!/usr/bin/env python3
"""fendra-board as an operator runs it: the players' own addresses behind a
trusted proxy (and a forger's ignored), /healthz with the database there
and gone, /metrics as Prometheus reads it and who may read it, --backup
during a burst of submissions, the settings file, and what systemd is told.

Usage: service-test.py FENDRA_BOARD
"""
import fcntl
import http.client
import importlib.util
import os
import re
import socket
import sqlite3
import subprocess
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("boards", os.path.join(HERE, "board-test.py"))
boards = importlib.util.module_from_spec(spec)
spec.loader.exec_module(boards)

PROXY = "127.0.0.2"  # the trusted reverse proxy of these tests
STRANGER = "127.0.0.3"  # a client that talks to the board directly


def log_addresses(board, path, count):
    """The client address of each logged request for `path`, in order, once
    there are `count` (a line is written as its answer leaves)."""
    for _ in range(100):
        found = []
        for line in board.log_text().splitlines():
            fields = line.split(" ")
            if len(fields) == 7 and fields[3] == path:
                found.append(fields[1])
        if len(found) >= count:
            break
        time.sleep(0.05)
    return found


def parse_prometheus(text):
    """{(name, frozenset of labels): value}; fails on any line that is not
    Prometheus' text format."""
    sample = re.compile(r'^([a-zA-Z_:][a-zA-Z0-9_:]*)(\{(.*)\})? (\S+)$')
    label = re.compile(r'([a-zA-Z_][a-zA-Z0-9_]*)="((?:[^"\\]|\\.)*)"')
    samples, typed = {}, {}
    for line in text.splitlines():
        if line.startswith("# HELP "):
            continue
        if line.startswith("# TYPE "):
            _, _, name, kind = line.split(" ")
            assert kind in ("counter", "gauge", "histogram"), line
            typed[name] = kind
            continue
        match = sample.match(line)
        assert match, "not a sample: %r" % line
        labels = frozenset(label.findall(match.group(3) or ""))
        if match.group(3):
            assert ",".join('%s="%s"' % pair for pair in label.findall(match.group(3))) == \
                match.group(3), line
        samples[(match.group(1), labels)] = float(match.group(4))
    for name, _ in samples:
        base = re.sub(r"_(bucket|sum|count)$", "", name)
        assert name in typed or base in typed, "no TYPE for " + name
    return samples


class ServiceTest(boards.BoardsTestCase):
    def setUp(self):
        super().setUp()
        self.db_path = os.path.join(self.folder, "board.db")

    def test_the_client_behind_a_trusted_proxy(self):
        board = self.start("--trust-proxy", PROXY + ",10.0.0.0/8,172.16.0.0/12,2001:db8:ff::/48")
        # (from, headers, the client the board takes it for)
        cases = [
            (PROXY, {"X-Forwarded-For": "203.0.113.7"}, "203.0.113.7"),
            (PROXY, {"X-Forwarded-For": "198.51.100.1, 10.2.3.4"}, "198.51.100.1"),
            (PROXY, {"X-Forwarded-For": "6.6.6.6, 203.0.113.9"}, "203.0.113.9"),
            (PROXY, {"X-Forwarded-For": "10.0.0.1, 10.0.0.2"}, "10.0.0.1"),
            (PROXY, {"X-Forwarded-For": "172.32.0.1, 172.31.255.1"}, "172.32.0.1"),
            (PROXY, {"X-Forwarded-For": "172.15.0.1, 172.16.0.1"}, "172.15.0.1"),
            (PROXY, {"X-Forwarded-For": "::ffff:192.0.2.5"}, "192.0.2.5"),
            (PROXY, {"X-Forwarded-For": "192.0.2.8:4711"}, "192.0.2.8"),
            (PROXY, {"X-Forwarded-For": "unknown"}, PROXY),
            (PROXY, {"X-Forwarded-For": "192.0.2.1, garbage"}, PROXY),
            (PROXY, {"Forwarded": 'for="[2001:db8::17]:4711";proto=https'}, "2001:db8::17"),
            (PROXY, {"Forwarded": "for=192.0.2.60;by=10.0.0.1, For=\"[2001:db8:ff::1]\""},
             "192.0.2.60"),
            (PROXY, {"Forwarded": "for=_hidden"}, PROXY),
            (PROXY, {}, PROXY),
            (STRANGER, {"X-Forwarded-For": "203.0.113.7"}, STRANGER),
            (STRANGER, {"Forwarded": "for=203.0.113.7"}, STRANGER),
        ]
        for source, headers, _ in cases:
            status, _, _ = board.request("GET", "/api/scores?course=ftth", source=source,
                                         headers=headers)
            self.assertEqual(status, 200)
        # X-Forwarded-For said twice is one list: the later line is nearer.
        connection = http.client.HTTPConnection("127.0.0.1", board.port, timeout=30,
                                                source_address=(PROXY, 0))
        connection.putrequest("GET", "/api/scores?course=ftth")
        connection.putheader("X-Forwarded-For", "192.0.2.1")
        connection.putheader("X-Forwarded-For", "192.0.2.2")
        connection.endheaders()
        self.assertEqual(connection.getresponse().status, 200)
        connection.close()
        logged = log_addresses(board, "/api/scores", len(cases) + 1)
        self.assertEqual(logged, [client for _, _, client in cases] + ["192.0.2.2"])

    def test_each_client_behind_the_proxy_has_a_rate_of_its_own(self):
        board = self.start("--rate", "2", "--trust-proxy", PROXY)
        junk = b"not a replay"

        def submit(source, forwarded):
            status, _, _ = board.request("POST", "/api/replays?name=A", junk, source=source,
                                         headers={"X-Forwarded-For": forwarded})
            return status

        # Two each a minute: the first player's third is refused; the
        # second player, behind the same proxy, still has both of theirs.
        self.assertEqual([submit(PROXY, "198.51.100.1") for _ in range(3)], [400, 400, 429])
        self.assertEqual([submit(PROXY, "198.51.100.2") for _ in range(2)], [400, 400])
        # A forger talking to the board directly is counted by its own
        # address, whatever it writes, and spends no one else's turns.
        self.assertEqual([submit(STRANGER, "198.51.100.3") for _ in range(3)], [400, 400, 429])
        self.assertEqual([submit(PROXY, "198.51.100.3") for _ in range(2)], [400, 400])
        self.assertIn("198.51.100.1 POST /api/replays 429", board.log_text())

    def test_connections_behind_the_proxy_are_capped_per_client(self):
        board = self.start("--rate", "1000", "--trust-proxy", PROXY)
        # The proxy itself holds more connections than one client may.
        idle = [socket.create_connection(("127.0.0.1", board.port), source_address=(PROXY, 0))
                for _ in range(20)]
        try:
            for number, s in enumerate(idle):
                s.sendall(b"GET /api/scores?course=ftth HTTP/1.1\r\nHost: b\r\n"
                          b"X-Forwarded-For: 192.0.2.%d\r\n\r\n" % (number + 1))
                self.assertTrue(s.recv(100).startswith(b"HTTP/1.1 200"))
        finally:
            for s in idle:
                s.close()
        # One client's requests under way at once, through it, are capped:
        # sixteen submissions wait for their bodies, the seventeenth is not
        # taken.
        waiting = []
        try:
            for _ in range(17):
                s = socket.create_connection(("127.0.0.1", board.port), source_address=(PROXY, 0))
                s.sendall(b"POST /api/replays?name=A HTTP/1.1\r\nHost: b\r\n"
                          b"X-Forwarded-For: 198.51.100.9\r\nContent-Length: 100\r\n\r\n")
                waiting.append(s)
                time.sleep(0.05)
            waiting[-1].settimeout(5)
            self.assertTrue(waiting[-1].recv(100).startswith(b"HTTP/1.1 429"))
            for s in waiting[:-1]:
                s.settimeout(0.2)
                with self.assertRaises(socket.timeout):
                    s.recv(100)
        finally:
            for s in waiting:
                s.close()

    def test_health(self):
        board = self.start("--rate", "1")
        for _ in range(5):  # never counted against the rate
            status, headers, body = board.request("GET", "/healthz")
            self.assertEqual((status, headers.get("Cache-Control")), (200, "no-store"), body)
        status, _, _ = board.submit(boards.read(boards.CORPUS, "adsl-000-sweep.replay"), "Taro")
        self.assertEqual(status, 201)
        # The database file gone from its place: nothing written would be
        # kept, so the board is not healthy.
        os.rename(self.db_path, self.db_path + ".away")
        status, _, body = board.request("GET", "/healthz")
        self.assertEqual(status, 503, body)
        self.assertEqual(board.request("HEAD", "/healthz")[0], 503)
        os.rename(self.db_path + ".away", self.db_path)
        self.assertEqual(board.request("GET", "/healthz")[0], 200)
        # Another process holding the write lock past the wait: not healthy.
        holder = sqlite3.connect(self.db_path, timeout=10)
        holder.execute("BEGIN EXCLUSIVE")
        try:
            began = time.monotonic()
            self.assertEqual(board.request("GET", "/healthz")[0], 503)
            self.assertGreater(time.monotonic() - began, 4)
        finally:
            holder.rollback()
            holder.close()
        self.assertEqual(board.request("GET", "/healthz")[0], 200)

    def test_metrics(self):
        figures = boards.free_port()
        board = self.start("--rate", "1000", "--metrics-from", "127.0.0.1,::1",
                           "--metrics-listen", "127.0.0.1:%d" % figures)

        def metrics(source=None):
            status, headers, body = board.request("GET", "/metrics", source=source)
            self.assertEqual(status, 200, body)
            self.assertTrue(headers["Content-Type"].startswith("text/plain; version=0.0.4"))
            return parse_prometheus(body.decode())

        def value(samples, name, **labels):
            return samples.get((name, frozenset(labels.items())), 0)

        before = metrics()
        status, _, _ = board.submit(boards.read(boards.CORPUS, "isdn-000-sweep.replay"), "Taro")
        self.assertEqual(status, 201)
        self.assertEqual(board.submit(boards.read(boards.CORPUS, "isdn-000-sweep.replay"),
                                      "Taro")[0], 409)
        board.request("GET", "/api/scores?course=isdn")
        board.request("GET", "/api/nothing")
        after = metrics()
        moved = {
            ("fendra_board_requests_total", (("path", "/api/replays"), ("status", "201"))): 1,
            ("fendra_board_requests_total", (("path", "/api/replays"), ("status", "409"))): 1,
            ("fendra_board_requests_total", (("path", "/api/scores"), ("status", "200"))): 1,
            ("fendra_board_requests_total", (("path", "other"), ("status", "404"))): 1,
            ("fendra_board_requests_total", (("path", "/metrics"), ("status", "200"))): 1,
            ("fendra_board_submissions_total", (("answer", "stored"),)): 1,
            ("fendra_board_submissions_total", (("answer", "already_there"),)): 1,
            ("fendra_board_verification_seconds_count", ()): 2,
            ("fendra_board_verification_seconds_bucket", (("le", "+Inf"),)): 2,
        }
        for (name, labels), by in moved.items():
            self.assertEqual(value(after, name, **dict(labels)) - value(before, name, **dict(labels)),
                             by, (name, labels))
        buckets = sorted((float(dict(labels)["le"]), count) for (name, labels), count in
                         after.items() if name == "fendra_board_verification_seconds_bucket")
        self.assertEqual([c for _, c in buckets], sorted(c for _, c in buckets), "cumulative")
        self.assertGreater(value(after, "fendra_board_verification_seconds_sum"), 0)
        self.assertGreaterEqual(value(after, "fendra_board_open_connections"), 1)
        # The database gone: its errors counted.
        os.rename(self.db_path, self.db_path + ".away")
        self.assertEqual(board.submit(boards.read(boards.CORPUS, "isdn-001-random.replay"),
                                      "Jiro")[0], 503)
        os.rename(self.db_path + ".away", self.db_path)
        self.assertGreater(value(metrics(), "fendra_board_database_errors_total"),
                           value(after, "fendra_board_database_errors_total"))
        # Not for anyone else on the listen address; for anyone on its own.
        status, _, _ = board.request("GET", "/metrics", source=STRANGER)
        self.assertEqual(status, 403)
        connection = http.client.HTTPConnection("127.0.0.1", figures, timeout=30,
                                                source_address=(STRANGER, 0))
        connection.request("GET", "/metrics")
        answer = connection.getresponse()
        self.assertEqual(answer.status, 200)
        parse_prometheus(answer.read().decode())
        connection.request("GET", "/api/scores?course=isdn")
        answer = connection.getresponse()
        self.assertEqual(answer.status, 404, "the figures' address serves nothing else")
        answer.read()
        connection.close()

    def test_metrics_answer_no_one_unless_told(self):
        board = self.start("--trust-proxy", PROXY)
        for source, headers in [(None, {}), (PROXY, {"X-Forwarded-For": "127.0.0.1"}),
                                (PROXY, {})]:
            status, _, _ = board.request("GET", "/metrics", source=source, headers=headers)
            self.assertEqual(status, 403, (source, headers))

    def test_backup_while_submissions_arrive(self):
        board = self.start("--rate", "100000")
        names = sorted(n for n, (_, _, score) in boards.INDEX.items() if score > 0)[:160]
        acknowledged = {}  # entry id: when its 201 arrived
        lock = threading.Lock()
        feed = list(names)

        def submit(number):
            while True:
                with lock:
                    if not feed:
                        return
                    name = feed.pop()
                status, _, body = board.submit(boards.read(boards.CORPUS, name), "P%d" % number,
                                               source=boards.visitor(number))
                if status == 201:
                    with lock:
                        acknowledged[body["id"]] = time.monotonic()

        threads = [threading.Thread(target=submit, args=(n,)) for n in range(8)]
        for t in threads:
            t.start()
        while len(acknowledged) < 40:
            time.sleep(0.01)
        copy = os.path.join(self.folder, "copy.db")
        began = time.monotonic()
        done = subprocess.run([boards.BOARD, "--backup", copy, "--db", "sqlite:" + self.db_path],
                              capture_output=True, text=True, timeout=60)
        for t in threads:
            t.join()
        self.assertEqual(done.returncode, 0, done.stderr)
        # One file, with no journal to write beside it (an SQLite header's
        # bytes 18 and 19 are 1 for a rollback journal, 2 for WAL): it opens
        # where it cannot be written.
        with open(copy, "rb") as f:
            self.assertEqual(f.read(20)[18:20], b"\x01\x01")
        self.assertFalse(os.path.exists(copy + ".partial"))
        with sqlite3.connect(copy) as db:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
            held = {row[0] for row in db.execute("SELECT id FROM entries")}
        before = {id for id, at in acknowledged.items() if at < began}
        self.assertGreaterEqual(len(before), 40)
        self.assertLessEqual(before, held, "every entry acknowledged before the copy began")
        self.assertLessEqual(held, set(acknowledged), "nothing the board did not acknowledge")

    def test_the_table_is_seen_in_use_beside_the_board(self):
        # SQLite's unix wal-index tells a process whether it is alone by a
        # lock on byte 128 of the -shm file: the first one in rebuilds the
        # index, under the feet of anyone still using it (a backup or an
        # operator's sqlite3 beside a board that lost the lock crashed it).
        board = self.start()
        status, _, _ = board.submit(boards.read(boards.CORPUS, "adsl-000-sweep.replay"), "Taro")
        self.assertEqual(status, 201)
        with open(self.db_path + "-shm", "r+b") as index:
            with self.assertRaises(BlockingIOError, msg="another process finds itself alone"):
                fcntl.lockf(index, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 128)
        self.assertIsNone(board.process.poll())

    def test_backup_refusals(self):
        copy = os.path.join(self.folder, "copy.db")
        cases = [
            (["--db", "sqlite:" + os.path.join(self.folder, "none.db")], "no such database"),
            (["--db", "postgresql://board@127.0.0.1:1/board"], "pg_dump"),
        ]
        for options, said in cases:
            done = subprocess.run([boards.BOARD, "--backup", copy, *options],
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 2, options)
            self.assertIn(said, done.stderr)
            self.assertFalse(os.path.exists(copy))
        self.assertFalse(os.path.exists(os.path.join(self.folder, "none.db")))
        # A copy that cannot be written leaves what was there.
        self.start().stop()
        done = subprocess.run([boards.BOARD, "--backup", os.path.join(self.folder, "no", "c.db"),
                               "--db", "sqlite:" + self.db_path],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2, done.stderr)

    def test_settings_file(self):
        port = boards.free_port()
        settings = os.path.join(self.folder, "board.conf")
        with open(settings, "w") as f:
            f.write("# the world table\n\n  listen = 127.0.0.1:%d\n"
                    "db=sqlite:%s\nrate = 1\ntrust-proxy = %s, 10.0.0.0/8\n"
                    % (port, self.db_path, PROXY))
        process = subprocess.Popen([boards.BOARD, "--settings", settings], stderr=subprocess.PIPE,
                                   text=True)
        try:
            self.assertIn("listening on 127.0.0.1:%d" % port, process.stderr.readline())
            board = boards.Board.__new__(boards.Board)
            board.port = port
            sent = [board.request("POST", "/api/replays?name=A", b"x", source=PROXY,
                                  headers={"X-Forwarded-For": "192.0.2.1"})[0] for _ in range(2)]
            self.assertEqual(sent, [400, 429], "the rate and the proxy from the file")
        finally:
            process.terminate()
            process.communicate(timeout=30)
        # The command line after the file has the last word.
        later = boards.free_port()
        process = subprocess.Popen([boards.BOARD, "--settings", settings, "--listen",
                                    "127.0.0.1:%d" % later], stderr=subprocess.PIPE, text=True)
        try:
            self.assertIn("listening on 127.0.0.1:%d" % later, process.stderr.readline())
        finally:
            process.terminate()
            process.communicate(timeout=30)
        # (contents, what is said)
        cases = [
            ("listen = 127.0.0.1:80\nport = 8080\n", "board.conf:2: not a setting"),
            ("rate =\n", "board.conf:1: not a setting"),
            ("just words\n", "board.conf:1: not a setting"),
            ("settings = other.conf\n", "board.conf:1: not a setting"),
            ("rate = 10x\n", "--rate takes a number"),
            ("trust-proxy = 10.0.0.0/33\n", "--trust-proxy takes ADDRESS[/BITS]"),
            ("trust-proxy = 10.0.0.1,\n", "--trust-proxy takes ADDRESS[/BITS]"),
            ("x" * 5000 + "\n", "a line longer than"),
        ]
        for contents, said in cases:
            with open(settings, "w") as f:
                f.write(contents)
            done = subprocess.run([boards.BOARD, "--settings", settings], capture_output=True,
                                  text=True, timeout=60)
            self.assertEqual(done.returncode, 2, contents)
            self.assertIn(said, done.stderr, contents)
        done = subprocess.run([boards.BOARD, "--settings", settings + ".none"],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertIn("cannot be read", done.stderr)

    def test_what_systemd_is_told(self):
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        path = os.path.join(self.folder, "notify")
        listener.bind(path)
        listener.settimeout(10)
        port = boards.free_port()
        process = subprocess.Popen(
            [boards.BOARD, "--listen", "127.0.0.1:%d" % port, "--db", "sqlite:" + self.db_path],
            stderr=subprocess.DEVNULL,
            env=dict(os.environ, NOTIFY_SOCKET=path, WATCHDOG_USEC="200000"))
        try:
            said = [listener.recv(100)]
            self.assertEqual(said[0], b"READY=1")
            # Ready only once it listens.
            socket.create_connection(("127.0.0.1", port), timeout=5).close()
            began = time.monotonic()
            while time.monotonic() - began < 1:
                said.append(listener.recv(100))
            self.assertGreaterEqual(said.count(b"WATCHDOG=1"), 5, said)
            process.terminate()
            while said[-1] != b"STOPPING=1":
                said.append(listener.recv(100))
            self.assertEqual(process.wait(timeout=30), 0)
        finally:
            if process.poll() is None:
                process.kill()
            listener.close()
        # A watchdog meant for another process is none of this one's.
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        os.unlink(path)
        listener.bind(path)
        listener.settimeout(1)
        process = subprocess.Popen(
            [boards.BOARD, "--listen", "127.0.0.1:%d" % port, "--db", "sqlite:" + self.db_path],
            stderr=subprocess.DEVNULL,
            env=dict(os.environ, NOTIFY_SOCKET=path, WATCHDOG_USEC="100000", WATCHDOG_PID="1"))
        try:
            self.assertEqual(listener.recv(100), b"READY=1")
            with self.assertRaises(socket.timeout):
                listener.recv(100)
        finally:
            process.terminate()
            process.wait(timeout=30)
            listener.close()


if __name__ == "__main__":
    boards.BOARD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
