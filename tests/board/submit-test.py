#!/usr/bin/env python3
"""fendra --submit against a real fendra-board on SQLite: the rank in a
line, the name given once and kept, the newest replay by default, the
board's reasons, a board that cannot be reached, and the exit status the
worst of the files'.

Usage: submit-test.py FENDRA FENDRA_BOARD
"""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("boards", os.path.join(HERE, "board-test.py"))
boards = importlib.util.module_from_spec(spec)
spec.loader.exec_module(boards)

FENDRA = None


class SubmitTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.home = self.scratch.name
        self.data = os.path.join(self.home, "data")
        self.board = boards.Board(self.home, "--rate", "1000",
                                  database="sqlite:" + os.path.join(self.home, "board.db"))
        self.url = "http://127.0.0.1:%d" % self.board.port

    def tearDown(self):
        self.board.stop()
        self.scratch.cleanup()

    def fendra(self, *arguments, language="en"):
        environment = dict(os.environ, HOME=self.home, XDG_DATA_HOME=self.data, LC_ALL="C.UTF-8")
        return subprocess.run([FENDRA, "--lang", language, *arguments], capture_output=True,
                              text=True, env=environment, timeout=60)

    def corpus(self, name):
        return os.path.join(boards.CORPUS, name)

    def test_submissions(self):
        chaser = self.corpus("ftth-002-chaser.replay")
        nobody = self.fendra("--submit", self.url, chaser)
        self.assertEqual((nobody.returncode, nobody.stdout, nobody.stderr),
                         (2, "", "fendra: give your name for the world table once, with --name NAME\n"))

        taken = self.fendra("--name", "太郎", "--submit", self.url, chaser)
        self.assertEqual((taken.returncode, taken.stdout),
                         (0, chaser + ": rank 1 on ftth with 705 points\n"), taken.stderr)
        with open(os.path.join(self.data, "fendra", "name"), encoding="utf-8") as kept:
            self.assertEqual(kept.read(), "太郎\n")
        _, _, table = self.board.table("course=ftth")
        self.assertEqual([e["name"] for e in table["entries"]], ["太郎"])

        # The kept name, in Japanese; the worst file decides the status.
        sweep = self.corpus("ftth-000-sweep.replay")
        mixed = self.fendra("--submit", self.url, chaser,
                            os.path.join(boards.BAD, "truncated.replay"), sweep, language="ja")
        self.assertEqual(mixed.returncode, 1, mixed.stderr)
        self.assertEqual(mixed.stdout.splitlines(), [
            chaser + ": ランキングに受け付けられませんでした: this replay is on the table already",
            os.path.join(boards.BAD, "truncated.replay") +
            ": ランキングに受け付けられませんでした: damaged: its lengths do not add up to its size",
            sweep + ": ftth コースで 200 点、2 位",
        ])
        missing = self.fendra("--submit", self.url, os.path.join(self.home, "none.replay"))
        self.assertEqual(missing.returncode, 2)
        self.assertTrue(missing.stdout.endswith("none.replay: cannot be read: No such file or "
                                                "directory\n"), missing.stdout)

    def test_the_newest_replay_by_default(self):
        nothing = self.fendra("--name", "Hanako", "--submit", self.url)
        self.assertEqual((nothing.returncode, nothing.stderr),
                         (2, "fendra: there is no replay to send yet\n"))
        folder = os.path.join(self.data, "fendra", "replays")
        os.makedirs(folder, exist_ok=True)
        older = os.path.join(folder, "isdn-130-20261201T100000Z.replay")
        newer = os.path.join(folder, "adsl-85-20261213T101500Z.replay")
        shutil.copy(self.corpus("isdn-002-chaser.replay"), older)
        shutil.copy(self.corpus("adsl-003-idle.replay"), newer)
        sent = self.fendra("--submit", self.url + "/")
        self.assertEqual(sent.returncode, 0, sent.stderr)
        score = boards.INDEX["adsl-003-idle.replay"][2]
        self.assertEqual(sent.stdout, "%s: rank 1 on adsl with %d points\n" % (newer, score))

    def test_a_game_below_the_table(self):
        self.board.stop()
        self.board = boards.Board(self.home, "--keep", "1", database=self.board.database)
        self.url = "http://127.0.0.1:%d" % self.board.port
        chaser, sweep = self.corpus("ftth-002-chaser.replay"), self.corpus("ftth-000-sweep.replay")
        sent = self.fendra("--name", "Taro", "--submit", self.url, chaser, sweep)
        self.assertEqual((sent.returncode, sent.stdout.splitlines()),
                         (0, [chaser + ": rank 1 on ftth with 705 points",
                              sweep + ": rank 2 on ftth with 200 points, below the table's best: "
                              "not kept"]), sent.stderr)
        again = self.fendra("--submit", self.url, sweep, language="ja")
        self.assertEqual(again.stdout, sweep + ": ftth コースで 200 点、2 位（上位に入らないため"
                         "記録には残りません）\n")

    def test_addresses(self):
        chaser = self.corpus("ftth-002-chaser.replay")
        self.board.stop()
        away = self.fendra("--name", "Taro", "--submit", self.url, chaser)
        self.assertEqual(away.returncode, 2)
        self.assertTrue(away.stdout.startswith(chaser + ": the world table cannot be reached: "),
                        away.stdout)
        self.board = boards.Board(self.home, database=self.board.database)
        cases = [
            (["--submit", "ftp://example.org", chaser], 2,
             "fendra: ftp://example.org is no http:// or https:// address\n"),
            (["--submit"], 2,
             "fendra: --submit needs the world table's address (http://HOST:PORT)\n"),
            (["--name", "", "--submit", self.url], 2,
             "fendra: give your name for the world table once, with --name NAME\n"),
            (["--name", "Taro"], 2, "fendra: unexpected argument --name (try fendra --help)\n"),
        ]
        for arguments, status, said in cases:
            with self.subTest(" ".join(arguments)):
                run = self.fendra(*arguments)
                self.assertEqual((run.returncode, run.stderr), (status, said))


if __name__ == "__main__":
    FENDRA = os.path.abspath(sys.argv.pop(1))
    boards.BOARD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
