#!/usr/bin/env python3
"""The world table's package, installed, as an operator meets it: its unit
verified and rated by systemd-analyze; its ExecStart run as the unit runs
it (an unprivileged user of its own, its state folder, its settings file,
systemd's notify socket and watchdog), serving the page and taking a
replay; then behind Debian's nginx with the package's site file, TLS and
HTTP/2 with a certificate made here: the page, a submission, each player's
own address in the log and the rate limit, and a forger counted as itself.

Usage: service-test.py CORPUS_DIR   (as root, the fendra-board package installed)
"""
import http.client
import os
import pwd
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

UNIT = "/lib/systemd/system/fendra-board.service"
SITE = "/usr/share/fendra-board/site"
NGINX_SITE = "/usr/share/doc/fendra-board/examples/nginx-site.conf"
USER = "fendra-board-test"  # stands for the unit's DynamicUser
CORPUS = None
CLIENT_A, CLIENT_B, FORGER = "127.0.0.5", "127.0.0.6", "127.0.0.7"


def unit_service_settings():
    """The [Service] section's settings: name -> list of values."""
    settings, section = {}, None
    with open(UNIT) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line
            elif section == "[Service]" and "=" in line and not line.startswith("#"):
                name, value = line.split("=", 1)
                settings.setdefault(name, []).append(value)
    return settings


def settings_file_value(path, name):
    with open(path) as f:
        for line in f:
            if line.strip().startswith("#") or "=" not in line:
                continue
            key, value = line.split("=", 1)
            if key.strip() == name:
                return value.strip()
    return None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def replay(name):
    with open(os.path.join(CORPUS, name), "rb") as f:
        return f.read()


class Service:
    """ExecStart, run as the unit would run it."""

    def __init__(self, folder):
        unit = unit_service_settings()
        # Run as the unit says: a user of its own, never root.
        if unit.get("DynamicUser", ["no"])[-1] != "yes" and not unit.get("User"):
            raise RuntimeError("the unit would run the board as root")
        self.command = shlex.split(unit["ExecStart"][0])
        self.settings = self.command[self.command.index("--settings") + 1]
        self.state = "/var/lib/" + unit["StateDirectory"][0]
        if os.path.lexists(self.state):
            raise RuntimeError(self.state + " exists: this test would overwrite a real table")
        listen = settings_file_value(self.settings, "listen")
        self.host, port = listen.rsplit(":", 1)
        self.port = int(port)
        with socket.socket() as s:
            if s.connect_ex((self.host, self.port)) == 0:
                raise RuntimeError("something listens on %s already" % listen)
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                        "/usr/sbin/nologin", USER], check=True)
        user = pwd.getpwnam(USER)
        os.makedirs(self.state, mode=int(unit["StateDirectoryMode"][0], 8))
        os.chown(self.state, user.pw_uid, user.pw_gid)
        self.notify_path = os.path.join(folder, "notify")
        self.notify = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        self.notify.bind(self.notify_path)
        os.chmod(self.notify_path, 0o777)
        self.notify.settimeout(20)
        self.log_path = os.path.join(folder, "journal.txt")
        self.log = open(self.log_path, "wb")
        watchdog_us = int(unit["WatchdogSec"][0]) * 1000000
        umask = int(unit["UMask"][0], 8)
        self.process = subprocess.Popen(
            ["setpriv", "--reuid", USER, "--regid", USER, "--clear-groups", "--no-new-privs",
             *self.command],
            cwd=unit["WorkingDirectory"][0], stdout=self.log, stderr=self.log,
            env={"PATH": "/usr/bin:/bin", "NOTIFY_SOCKET": self.notify_path,
                 "WATCHDOG_USEC": str(watchdog_us)},
            preexec_fn=lambda: os.umask(umask))
        said = self.notify.recv(100)
        if said != b"READY=1":
            raise RuntimeError("the service said %r: %s" % (said, self.journal()))

    def journal(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def logged(self, text):
        """Whether the journal says `text` within 5 s (a line is written as
        its answer leaves)."""
        for _ in range(100):
            if text in self.journal():
                return True
            time.sleep(0.05)
        return False

    def request(self, method, path, body=None, source=None, headers=None):
        connection = http.client.HTTPConnection(self.host, self.port, timeout=30,
                                                source_address=(source, 0) if source else None)
        connection.request(method, path, body=body, headers=headers or {})
        answer = connection.getresponse()
        result = (answer.status, dict(answer.getheaders()), answer.read())
        connection.close()
        return result

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        status = self.process.wait(timeout=30)
        self.log.close()
        self.notify.close()
        subprocess.run(["userdel", USER], check=False)
        shutil.rmtree(self.state, ignore_errors=True)
        return status


class Nginx:
    """Debian's nginx with the package's site file, on loopback ports of
    its own, with a certificate made here."""

    def __init__(self, folder):
        self.folder = folder
        self.cert = os.path.join(folder, "cert.pem")
        key = os.path.join(folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                        key, "-out", self.cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"], check=True,
                       capture_output=True)
        self.port = free_port()
        with open(NGINX_SITE) as f:
            site = f.read()
        for old, new in [("listen 80;", "listen 127.0.0.1:%d;" % free_port()),
                         ("listen [::]:80;\n", ""),
                         ("listen 443 ssl http2;", "listen 127.0.0.1:%d ssl http2;" % self.port),
                         ("listen [::]:443 ssl http2;\n", ""),
                         ("/etc/ssl/certs/fendra.example.org.pem", self.cert),
                         ("/etc/ssl/private/fendra.example.org.key", key)]:
            if old not in site:
                raise RuntimeError("the site file has no %r" % old)
            site = site.replace(old, new)
        with open(os.path.join(folder, "site.conf"), "w") as f:
            f.write(site)
        temp = "".join("  %s_temp_path %s/%s;\n" % (kind, folder, kind)
                       for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        conf = os.path.join(folder, "nginx.conf")
        with open(conf, "w") as f:
            f.write("worker_processes 1;\npid %s/nginx.pid;\nerror_log %s/error.log;\n"
                    "events { worker_connections 256; }\nhttp {\n  access_log %s/access.log;\n"
                    "%s  include %s/site.conf;\n}\n" % (folder, folder, folder, temp, folder))
        checked = subprocess.run(["nginx", "-t", "-c", conf, "-p", folder], capture_output=True,
                                 text=True)
        if checked.returncode != 0:
            raise RuntimeError("nginx -t: " + checked.stderr)
        self.process = subprocess.Popen(["nginx", "-c", conf, "-p", folder, "-g", "daemon off;"])
        for _ in range(100):
            with socket.socket() as s:
                if s.connect_ex(("127.0.0.1", self.port)) == 0:
                    return
            time.sleep(0.05)
        raise RuntimeError("nginx did not start")

    def curl(self, path, source, *options):
        """(HTTP version, status, headers text, body bytes) through nginx."""
        body = os.path.join(self.folder, "body")
        headers = os.path.join(self.folder, "headers")
        done = subprocess.run(
            ["curl", "-sS", "--cacert", self.cert, "--interface", source, "-o", body, "-D",
             headers, "-w", "%{http_version} %{http_code}", *options,
             "https://127.0.0.1:%d%s" % (self.port, path)],
            capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise RuntimeError("curl: " + done.stderr)
        version, status = done.stdout.split()
        with open(headers) as f, open(body, "rb") as g:
            return version, int(status), f.read().lower(), g.read()

    def submit(self, source, data, *options):
        path = os.path.join(self.folder, "upload")
        with open(path, "wb") as f:
            f.write(data)
        return self.curl("/api/replays?name=Player", source, "--data-binary", "@" + path, "-H",
                         "Content-Type: application/octet-stream", *options)

    def stop(self):
        self.process.send_signal(signal.SIGQUIT)
        self.process.wait(timeout=30)


class ServicePackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        os.chmod(cls.scratch.name, 0o755)
        cls.service = Service(cls.scratch.name)

    @classmethod
    def tearDownClass(cls):
        status = cls.service.stop()
        cls.scratch.cleanup()
        assert status == 0, "the service ended with %d" % status

    def test_the_unit(self):
        verified = subprocess.run(["systemd-analyze", "verify", UNIT], capture_output=True,
                                  text=True)
        self.assertEqual((verified.returncode, verified.stdout + verified.stderr), (0, ""))
        rated = subprocess.run(["systemd-analyze", "security", "--offline=true", UNIT],
                               capture_output=True, text=True)
        line = [l for l in rated.stdout.splitlines() if "Overall exposure level" in l]
        self.assertEqual(len(line), 1, rated.stdout + rated.stderr)
        exposure = float(line[0].split(":")[1].split()[0])
        print("exposure: %.1f" % exposure)
        self.assertLessEqual(exposure, 1.5, line[0])

    def test_it_serves_the_page_and_takes_a_replay(self):
        service = self.service
        status, _, body = service.request("GET", "/")
        with open(os.path.join(SITE, "index.html"), "rb") as f:
            self.assertEqual((status, body), (200, f.read()))
        status, _, body = service.request("POST", "/api/replays?name=Service",
                                          replay("dialup-000-sweep.replay"))
        self.assertEqual(status, 201, body)
        self.assertEqual(service.request("GET", "/healthz")[0], 200)
        table = os.path.join(service.state, "board.db")
        about = os.stat(table)
        self.assertEqual((about.st_uid, about.st_mode & 0o077), (pwd.getpwnam(USER).pw_uid, 0),
                         "the table is the service user's alone")

    def test_behind_nginx(self):
        service = self.service
        nginx = Nginx(self.scratch.name)
        try:
            version, status, _, body = nginx.curl("/", CLIENT_A)
            with open(os.path.join(SITE, "index.html"), "rb") as f:
                self.assertEqual((version, status, body), ("2", 200, f.read()))
            script = max((n for n in os.listdir(SITE) if n.endswith(".js")),
                         key=lambda n: os.path.getsize(os.path.join(SITE, n)))
            # The board's own compressed copies, as the browser takes them.
            with open(os.path.join(SITE, script), "rb") as f:
                plain = f.read()
            for coding in ("gzip", "br"):
                _, status, headers, body = nginx.curl("/" + script, CLIENT_A, "--compressed", "-H",
                                                      "Accept-Encoding: " + coding)
                self.assertIn("content-encoding: " + coding, headers)
                self.assertEqual((status, body), (200, plain), coding)

            _, status, _, body = nginx.submit(CLIENT_A, replay("isdn-000-sweep.replay"))
            self.assertEqual(status, 201, body)
            self.assertTrue(service.logged("%s POST /api/replays 201" % CLIENT_A), service.journal())
            # The board's own limit, per player: ten a minute. The first
            # player's nine more go through, the next is refused by the
            # board; a header the player forged buys no new allowance.
            junk = b"not a replay"
            said = [nginx.submit(CLIENT_A, junk)[1] for _ in range(9)]
            self.assertEqual(said, [400] * 9)
            _, status, _, body = nginx.submit(CLIENT_A, junk)
            self.assertEqual(status, 429)
            self.assertIn(b"submissions a minute", body, "the board's refusal, not nginx's")
            _, status, _, _ = nginx.submit(CLIENT_A, junk, "-H",
                                           "X-Forwarded-For: 198.51.100.77")
            self.assertEqual(status, 429)
            # The second player behind the same proxy has a limit of their own.
            self.assertEqual(nginx.submit(CLIENT_B, junk)[1], 400)
            self.assertTrue(service.logged("%s POST /api/replays 400" % CLIENT_B), service.journal())
            # Straight at the board, a forged header is ignored.
            status, _, _ = service.request("POST", "/api/replays?name=F", junk, source=FORGER,
                                           headers={"X-Forwarded-For": CLIENT_B})
            self.assertEqual(status, 400)
            self.assertTrue(service.logged("%s POST /api/replays 400" % FORGER), service.journal())
            # The figures are not the world's; the health is.
            self.assertEqual(nginx.curl("/metrics", CLIENT_A)[1], 404)
            self.assertEqual(nginx.curl("/healthz", CLIENT_A)[1], 200)
        finally:
            nginx.stop()


if __name__ == "__main__":
    CORPUS = os.path.abspath(sys.argv.pop(1))
    unittest.main()
