#!/usr/bin/env python3
"""fendra-board against hostile clients, over raw sockets: slow, idle,
pipelining, oversized and malformed requests, each with its answer, the
board's memory before and after, and a read by another client meanwhile
that must be answered within a second; the site's links and control bytes;
the methods a path answers.

Usage: hostile-test.py FENDRA_BOARD
"""
import gzip
import importlib.util
import os
import socket
import sys
import threading
import time
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("boards", os.path.join(HERE, "board-test.py"))
boards = importlib.util.module_from_spec(spec)
spec.loader.exec_module(boards)

REQUEST_SECONDS = 10  # a whole request's deadline, from its first byte
IDLE_SECONDS = 5      # a kept connection's wait for its next request
HEADER_BYTES = 16 * 1024
CONNECTIONS_PER_ADDRESS = 16
MB = 1 << 20


def memory_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class Raw:
    """One connection, spoken to byte by byte."""

    def __init__(self, port, source="127.0.0.1"):
        self.socket = socket.socket()
        self.socket.bind((source, 0))
        self.socket.connect(("127.0.0.1", port))
        self.pending = b""

    def send(self, data):
        self.socket.sendall(data)

    def send_quietly(self, data):
        """Sends until the board stops taking bytes; how many it took."""
        try:
            self.socket.sendall(data)
            return len(data)
        except OSError:
            return 0

    def answer(self, timeout=15, head=False):
        """(status, headers, body) of the next answer (to a HEAD when
        `head`); None when the board closed the connection without one."""
        self.socket.settimeout(timeout)
        try:
            while b"\r\n\r\n" not in self.pending:
                part = self.socket.recv(65536)
                if not part:
                    return None
                self.pending += part
            top, self.pending = self.pending.split(b"\r\n\r\n", 1)
            lines = top.decode("latin-1").split("\r\n")
            status = int(lines[0].split()[1])
            headers = {}
            for line in lines[1:]:
                key, value = line.split(":", 1)
                headers[key.strip().lower()] = value.strip()
            length = 0 if head else int(headers.get("content-length", "0"))
            while len(self.pending) < length:
                part = self.socket.recv(65536)
                if not part:
                    break
                self.pending += part
            body, self.pending = self.pending[:length], self.pending[length:]
            return status, headers, body
        except (ConnectionResetError, socket.timeout):
            return None

    def closed_within(self, seconds):
        """Whether the board closes the connection within `seconds`."""
        self.socket.settimeout(seconds)
        try:
            while self.socket.recv(65536):
                pass
            return True
        except ConnectionResetError:
            return True
        except socket.timeout:
            return False

    def close(self):
        self.socket.close()


class Reader(threading.Thread):
    """Another visitor, from an address of its own, reading the table all
    along: the slowest answer it got."""

    def __init__(self, board):
        super().__init__(daemon=True)
        self.board = board
        self.slowest = 0.0
        self.failures = []
        self.stopping = threading.Event()

    def run(self):
        while not self.stopping.is_set():
            began = time.monotonic()
            try:
                status, _, _ = self.board.request("GET", "/api/scores?course=isdn",
                                                  source="127.3.0.1")
                if status != 200:
                    self.failures.append(status)
            except OSError as error:
                self.failures.append(str(error))
            self.slowest = max(self.slowest, time.monotonic() - began)
            time.sleep(0.05)

    def finish(self):
        self.stopping.set()
        self.join()
        return self.slowest


def chunked_flood(connection, megabytes):
    chunk = b"%x\r\n" % MB + b"x" * MB + b"\r\n"
    for _ in range(megabytes):
        if not connection.send_quietly(chunk):
            return


def header_flood(connection, megabytes):
    line = b"X-Padding: " + b"a" * 8000 + b"\r\n"
    for _ in range(megabytes * MB // len(line)):
        if not connection.send_quietly(line):
            return


def gzip_bomb():
    """About 200 KB that would inflate to 200 MB."""
    squeeze = zlib.compressobj(9, zlib.DEFLATED, 31)
    zeros = bytes(MB)
    return b"".join([squeeze.compress(zeros) for _ in range(200)] + [squeeze.flush()])


class HostileTest(unittest.TestCase):
    def setUp(self):
        self.scratch = __import__("tempfile").TemporaryDirectory()
        self.folder = self.scratch.name
        self.boards = []

    def tearDown(self):
        for board in self.boards:
            if board.process.poll() is None:
                board.stop()
        self.scratch.cleanup()

    def start(self, *options):
        board = boards.Board(self.folder, *options,
                             database="sqlite:" + os.path.join(self.folder, "board.db"))
        self.boards.append(board)
        return board

    def test_hostile_clients(self):
        board = self.start("--rate", "1000")
        replay = boards.read(boards.CORPUS, "isdn-001-random.replay")
        bomb = gzip_bomb()
        self.assertLess(len(bomb), 300 * 1024)

        def headers_64mb(c):
            c.send(b"GET /api/scores?course=isdn HTTP/1.1\r\nHost: x\r\n")
            threading.Thread(target=header_flood, args=(c, 64), daemon=True).start()

        def chunked_192mb(c):
            c.send(b"POST /api/replays?name=Flood HTTP/1.1\r\nHost: x\r\n"
                   b"Transfer-Encoding: chunked\r\n\r\n")
            threading.Thread(target=chunked_flood, args=(c, 192), daemon=True).start()

        def gzip_body(c):
            c.send(b"POST /api/replays?name=Bomb HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\n"
                   b"Content-Length: %d\r\n\r\n" % len(bomb))
            c.send_quietly(bomb)

        def conflicting_lengths(c):
            c.send(b"POST /api/replays?name=Two HTTP/1.1\r\nHost: x\r\nContent-Length: %d\r\n"
                   b"Content-Length: 10\r\n\r\n" % len(replay) + replay)

        def no_content_type(c):
            c.send(b"POST /api/replays?name=Plain HTTP/1.1\r\nHost: x\r\n"
                   b"Content-Length: %d\r\n\r\n" % len(replay) + replay)

        def declared_too_large(c):
            c.send(b"POST /api/replays?name=Big HTTP/1.1\r\nHost: x\r\n"
                   b"Content-Length: 1797162\r\n\r\n")

        def body_on_a_read(c):
            c.send(b"GET /api/scores?course=isdn HTTP/1.1\r\nHost: x\r\n"
                   b"Content-Length: 5\r\n\r\nhello")

        def not_http(c):
            c.send(b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03" + bytes(64) + b"\r\n\r\n")

        # What each sends, and the answer it gets.
        cases = [
            ("64 MB of headers", headers_64mb, 431),
            ("a 192 MB chunked body", chunked_192mb, 413),
            ("a gzip body", gzip_body, 415),
            ("two Content-Lengths that disagree", conflicting_lengths, 400),
            ("a replay with no Content-Type", no_content_type, 201),
            ("a length past the largest replay", declared_too_large, 413),
            ("a body on a read", body_on_a_read, 413),
            ("bytes that are no HTTP", not_http, 400),
        ]
        reader = Reader(board)
        reader.start()
        for number, (what, send, expected) in enumerate(cases):
            with self.subTest(what):
                before = memory_kb(board.process.pid)
                connection = boards_raw(board, "127.4.0.%d" % (number + 1))
                send(connection)
                answer = connection.answer()
                connection.close()
                self.assertIsNotNone(answer, "no answer")
                self.assertEqual(answer[0], expected, answer)
                grown = (memory_kb(board.process.pid) - before) / 1024
                self.assertLess(grown, 32, "the board grew by %.0f MB" % grown)
        self.assertLess(reader.finish(), 1.0, "a read kept waiting meanwhile")
        self.assertEqual(reader.failures, [])

    def test_pipelined_requests_are_each_answered(self):
        board = self.start()
        connection = boards_raw(board)
        connection.send(b"".join(b"GET /api/scores?course=%s HTTP/1.1\r\nHost: x\r\n\r\n" % course
                                 for course in [b"dialup", b"isdn", b"adsl"]))
        began = time.monotonic()
        answers = [connection.answer(timeout=2) for _ in range(3)]
        self.assertLess(time.monotonic() - began, 1.0)
        self.assertEqual([(a[0], a[2].split(b",")[0]) for a in answers],
                         [(200, b'{"course":"dialup"'), (200, b'{"course":"isdn"'),
                          (200, b'{"course":"adsl"')])
        connection.close()

    def test_slow_and_idle_clients_cost_no_one_else(self):
        board = self.start()
        # Clients that send a byte of their request every half second,
        # from four addresses, and one that sends nothing at all.
        trickling = [boards_raw(board, "127.5.0.%d" % (1 + n % 4)) for n in range(40)]
        silent = boards_raw(board, "127.5.1.1")
        request = b"GET /api/scores?course=isdn HTTP/1.1\r\nHost: x\r\n" + b"X" * 200
        reader = Reader(board)
        reader.start()
        began = time.monotonic()
        sent = 0
        while time.monotonic() - began < REQUEST_SECONDS + 3 and sent < len(request):
            for connection in trickling:
                connection.send_quietly(request[sent:sent + 1])
            sent += 1
            time.sleep(0.5)
        self.assertLess(reader.finish(), 1.0, "a read kept waiting meanwhile")
        self.assertEqual(reader.failures, [])
        # Each was given REQUEST_SECONDS from its first byte, however often
        # it sent another.
        deadline = began + REQUEST_SECONDS + 2
        answers = [connection.answer(timeout=max(0.1, deadline - time.monotonic()))
                   for connection in trickling]
        self.assertEqual({a[0] if a else None for a in answers} - {None}, {408})
        for connection in trickling:
            self.assertTrue(connection.closed_within(1))
            connection.close()
        self.assertTrue(silent.closed_within(1), "one that sent nothing is let go too")
        silent.close()

        # A kept connection left idle is closed after IDLE_SECONDS.
        kept = boards_raw(board)
        kept.send(b"GET /api/scores?course=isdn HTTP/1.1\r\nHost: x\r\n\r\n")
        self.assertEqual(kept.answer()[0], 200)
        self.assertFalse(kept.closed_within(IDLE_SECONDS - 1.5))
        self.assertTrue(kept.closed_within(2.5))
        kept.close()

    def test_connections_are_capped(self):
        board = self.start("--connections", "8")
        # With every connection in use, kept ones left idle make room for a
        # newcomer, the one idle longest first.
        idle = []
        for n in range(8):
            connection = boards_raw(board, "127.6.1.%d" % (n + 1))
            connection.send(b"GET /api/scores?course=isdn HTTP/1.1\r\nHost: x\r\n\r\n")
            self.assertEqual(connection.answer()[0], 200)
            idle.append(connection)
            time.sleep(0.01)
        began = time.monotonic()
        status, _, _ = board.request("GET", "/api/scores?course=isdn", source="127.6.2.1")
        self.assertEqual(status, 200)
        self.assertLess(time.monotonic() - began, 1.0)
        self.assertTrue(idle[0].closed_within(1), "the oldest idle connection made room")
        self.assertFalse(idle[1].closed_within(0.2), "and only it")
        for connection in idle:
            connection.close()

        # One address gets CONNECTIONS_PER_ADDRESS; the next is refused.
        board = self.start()
        mine = [boards_raw(board, "127.6.3.1") for _ in range(CONNECTIONS_PER_ADDRESS)]
        time.sleep(0.2)
        extra = boards_raw(board, "127.6.3.1")
        status, headers, _ = extra.answer()
        self.assertEqual((status, headers.get("retry-after")), (429, "1"))
        status, _, _ = board.request("GET", "/api/scores?course=isdn", source="127.6.3.2")
        self.assertEqual(status, 200, "another address is served")
        for connection in mine:
            connection.close()

    def test_refused_requests_count_against_the_rate(self):
        board = self.start("--rate", "3")
        replay = boards.read(boards.CORPUS, "dialup-000-sweep.replay")
        gz = gzip.compress(replay)
        refused = [
            board.request("POST", "/api/replays?name=a", b"x" * (boards.LARGEST_REPLAY + 1))[0],
        ]
        connection = boards_raw(board)
        connection.send(b"POST /api/replays?name=a HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\n"
                        b"Content-Length: %d\r\n\r\n" % len(gz) + gz)
        refused.append(connection.answer()[0])
        connection.close()
        connection = boards_raw(board)
        connection.send(b"GET / HTTP/1.1\r\nHost: x\r\nX: " + b"a" * HEADER_BYTES + b"\r\n\r\n")
        refused.append(connection.answer()[0])
        connection.close()
        self.assertEqual(refused, [413, 415, 431])
        status, headers, answer = board.submit(replay, "Taro")
        self.assertEqual(status, 429, answer)
        self.assertEqual(answer["error"], "more than 3 submissions a minute")
        self.assertIn(int(headers["Retry-After"]), range(1, 61))

    def test_methods(self):
        board = self.start("--site", os.path.join(self.folder))
        cases = [
            ("PUT", "/api/replays", 405, "POST"),
            ("DELETE", "/api/replays/1", 405, "GET, HEAD"),
            ("OPTIONS", "/api/scores", 405, "GET, HEAD"),
            ("POST", "/api/scores", 405, "GET, HEAD"),
            ("DELETE", "/index.html", 405, "GET, HEAD"),
            ("GET", "/api/replays", 405, "POST"),
        ]
        for method, path, status, allow in cases:
            with self.subTest(method + " " + path):
                answer, headers, _ = board.request(method, path)
                self.assertEqual((answer, headers.get("Allow")), (status, allow))
        status, _, _ = self.start().request("GET", "/index.html")
        self.assertEqual(status, 404, "no site, no page")

    def test_the_site_serves_only_itself(self):
        outside = os.path.join(self.folder, "outside")
        site = os.path.join(self.folder, "site")
        os.makedirs(os.path.join(site, "sub"))
        os.makedirs(outside)
        files = {"index.html": b"<p>page</p>", "sub/a.txt": b"0123456789",
                 "sub/index.html": b"<p>sub</p>"}
        for name, data in files.items():
            with open(os.path.join(site, name), "wb") as f:
                f.write(data)
        with open(os.path.join(outside, "secret.txt"), "wb") as f:
            f.write(b"secret")
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(site, "secret.txt"))
        os.symlink(outside, os.path.join(site, "elsewhere"))
        os.symlink("sub/a.txt", os.path.join(site, "page.html"))
        board = self.start("--site", site)
        cases = [
            ("/", 200, "text/html; charset=utf-8", b"<p>page</p>"),
            ("/sub/", 200, "text/html; charset=utf-8", b"<p>sub</p>"),
            ("/sub/a.txt", 200, "text/plain; charset=utf-8", b"0123456789"),
            ("/secret.txt", 404, "application/json", None),
            ("/elsewhere/secret.txt", 404, "application/json", None),
            ("/sub/a.txt%00.html", 400, "application/json", None),
            ("/sub/a.txt%0a", 400, "application/json", None),
            ("/sub/%2e%2e/index.html", 404, "application/json", None),
            ("/sub/../../outside/secret.txt", 404, "application/json", None),
            ("/missing.html", 404, "application/json", None),
            # A link inside to inside is followed, typed by where it leads.
            ("/page.html", 200, "text/plain; charset=utf-8", b"0123456789"),
        ]
        for path, status, kind, body in cases:
            with self.subTest(path):
                connection = boards_raw(board)
                connection.send(b"GET %s HTTP/1.1\r\nHost: x\r\n\r\n" % path.encode())
                answer = connection.answer()
                connection.close()
                self.assertEqual((answer[0], answer[1]["content-type"]), (status, kind))
                if body is not None:
                    self.assertEqual(answer[2], body)
                self.assertNotIn(b"secret", answer[2])

        connection = boards_raw(board)
        asks = [(b"GET", b"Range: bytes=2-4\r\n"), (b"GET", b"Range: bytes=-3\r\n"),
                (b"GET", b"Range: bytes=20-\r\n"), (b"HEAD", b""), (b"GET", b"")]
        connection.send(b"".join(b"%s /sub/a.txt HTTP/1.1\r\nHost: x\r\n%s\r\n" % ask
                                 for ask in asks))
        answers = [connection.answer(head=method == b"HEAD") for method, _ in asks]
        self.assertEqual([(a[0], a[1].get("content-range"), a[2]) for a in answers],
                         [(206, "bytes 2-4/10", b"234"), (206, "bytes 7-9/10", b"789"),
                          (416, "bytes */10", answers[2][2]), (200, None, b""),
                          (200, None, b"0123456789")])
        self.assertEqual(answers[3][1]["content-length"], "10", "a HEAD is told the length")
        tag = answers[4][1]["etag"]
        connection.send(b"GET /sub/a.txt HTTP/1.1\r\nHost: x\r\nIf-None-Match: %s\r\n\r\n"
                        % tag.encode())
        self.assertEqual(connection.answer()[:1], (304,))
        connection.close()


def boards_raw(board, source="127.0.0.1"):
    return Raw(board.port, source)


def main():
    boards.BOARD = os.path.abspath(sys.argv.pop(1))
    unittest.main(module="__main__")


if __name__ == "__main__":
    main()
