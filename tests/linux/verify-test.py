#!/usr/bin/env python3
"""fendra --verify on the command line: a line per file, and the exit
status the worst of them (0 every file reproduces, 1 a whole file does not,
2 one cannot be read or is damaged), in English and in Japanese, as the
locale says; --replay's refusals in the same words; the options' order
around the files; then the whole corpus in one call.

Usage: verify-test.py FENDRA
"""
import os
import stat
import subprocess
import sys
import tempfile

# The worked example of docs/replay-format.md.
EXAMPLE = bytes.fromhex(
    "464e4452010001000078563412fa00000006000000f03ef40cf00701000000"
    "3f0660e2690000000000000011 4e087660e5340e".replace(" ", ""))


def fnv64(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def redigest(data):
    body = bytearray(data[:-8])
    return bytes(body) + fnv64(body).to_bytes(8, "little")


def changed(data, offset, value):
    """The example with bytes at `offset` replaced, its digest made again."""
    body = bytearray(data)
    body[offset:offset + len(value)] = value
    return redigest(body)


def main():
    fendra = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        def put(name, data):
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                f.write(data)
            return path

        good = put("good.replay", EXAMPLE)
        rewritten = put("rewritten.replay", changed(EXAMPLE, 0x1F, b"\x40"))
        score = put("score.replay", changed(EXAMPLE, 0x27, b"\x05"))
        cut = put("cut.replay", EXAMPLE[:-1])
        flipped = put("flipped.replay", EXAMPLE[:0x16] + b"\x3f" + EXAMPLE[0x17:])
        newer = put("newer.replay", changed(EXAMPLE, 6, b"\x02"))
        empty = put("empty.replay", b"")
        huge = os.path.join(folder, "huge.replay")
        with open(huge, "wb") as f:
            f.write(EXAMPLE[:4])
            f.truncate(1 << 30)
        fifo = os.path.join(folder, "fifo.replay")
        os.mkfifo(fifo)
        missing = os.path.join(folder, "missing.replay")

        # Each case in English (C.UTF-8) and in Japanese (ja_JP.UTF-8): the
        # files, the status, and the lines in each language.
        ok_en = good + ": dialup, 105 steps, score 0, ok"
        ok_ja = good + ": ダイヤルアップコース、105 ステップ、0 点、再現しました"
        score_en = score + ": differs in the final score: stored 5, replayed 0"
        score_ja = score + ": 最終得点が違います: 記録は 5 点、再生では 0 点"
        cut_en = cut + ": damaged: its lengths do not add up to its size"
        cut_ja = cut + ": 壊れています（長さが大きさと合いません）"
        cases = [
            ([good], 0, [ok_en], [ok_ja]),
            ([rewritten], 1, [rewritten + ": differs at checkpoint 1 (step 100): "
                              "stored digest e2600640, replayed e260063f"],
             [rewritten + ": チェックポイント 1（ステップ 100）で違います: "
                          "記録のダイジェスト e2600640、再生では e260063f"]),
            ([score], 1, [score_en], [score_ja]),
            ([cut], 2, [cut_en], [cut_ja]),
            ([flipped], 2, [flipped + ": damaged: its digest does not match its bytes"],
             [flipped + ": 壊れています（ダイジェストが中身と合いません）"]),
            ([newer], 2, [newer + ": a replay of newer rules than this program plays"],
             [newer + ": このゲームより新しいルールのリプレイです"]),
            ([empty], 2, [empty + ": too short to be a replay"],
             [empty + ": 短すぎてリプレイではありません"]),
            ([huge], 2, [huge + ": larger than any replay can be"],
             [huge + ": リプレイとしては大きすぎます"]),
            ([fifo], 2, [fifo + ": cannot be read: it is a FIFO (named pipe), not a plain file"],
             [fifo + ": 読めません: 名前付きパイプ（FIFO）で、通常のファイルではありません"]),
            ([missing], 2, [missing + ": cannot be read: No such file or directory"],
             [missing + ": 読めません: No such file or directory"]),
            ([folder], 2, [folder + ": cannot be read: it is a folder, not a plain file"],
             [folder + ": 読めません: フォルダーで、通常のファイルではありません"]),
            # The worst status of several, every file said in its order.
            ([good, score, good], 1, [ok_en, score_en, ok_en], [ok_ja, score_ja, ok_ja]),
            ([score, cut, good], 2, [score_en, cut_en, ok_en], [score_ja, cut_ja, ok_ja]),
        ]
        for language in ("C.UTF-8", "ja_JP.UTF-8"):
            env = dict(os.environ, LANG=language, LC_ALL="", LC_MESSAGES="")
            env.pop("DISPLAY", None)  # no window: verifying needs none
            for files, status, english, japanese in cases:
                lines = japanese if language.startswith("ja") else english
                run = subprocess.run([fendra, "--verify"] + files, capture_output=True,
                                     text=True, env=env, timeout=30)
                got = run.stdout.splitlines()
                if run.returncode != status or got != lines or run.stderr:
                    failures.append("%s %s: exit %d (want %d)\n  got %r\n  want %r\n  stderr %r" % (
                        language, " ".join(os.path.basename(f) for f in files), run.returncode,
                        status, got, lines, run.stderr))

            # A replay to watch that cannot be read or is damaged is refused
            # before any window, in the same words, on stderr.
            for path, english, japanese in [
                (flipped, flipped + ": damaged: its digest does not match its bytes",
                 flipped + ": 壊れています（ダイジェストが中身と合いません）"),
                (missing, missing + ": cannot be read: No such file or directory",
                 missing + ": 読めません: No such file or directory"),
            ]:
                line = japanese if language.startswith("ja") else english
                run = subprocess.run([fendra, "--replay", path], capture_output=True, text=True,
                                     env=env, timeout=30)
                if run.returncode != 2 or run.stderr != line + "\n" or run.stdout:
                    failures.append("%s --replay %s: exit %d, stderr %r (want 2, %r)" % (
                        language, os.path.basename(path), run.returncode, run.stderr, line))

        # The options around --verify and --replay: their files end the
        # command line, and an option among them is bad usage (2) unless a
        # -- stands before them. The usage lines in both languages.
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="", LC_MESSAGES="")
        env.pop("DISPLAY", None)
        after = ("fendra: the option %s cannot follow the files "
                 "(put -- before the files to read it as a file's name)")
        after_ja = ("fendra: ファイルの後にオプション %s は置けません"
                    "（ファイル名なら、ファイルの前に -- を置いてください）")
        orders = [
            (["--verify", good, "--replay", good], 2, [], after % "--replay"),
            (["--replay", good, "--verify", good], 2, [], after % "--verify"),
            (["--verify", good, good, "--lang", "en"], 2, [], after % "--lang"),
            (["--verify", good, "--"], 2, [], after % "--"),
            (["--replay", good, "--lang", "ja"], 2, [], after % "--lang"),
            (["--verify", "--replay", good], 2, [], "fendra: --verify needs a replay file"),
            (["--replay"], 2, [], "fendra: --replay needs a replay file"),
            (["--replay", good, good], 2, [],
             "fendra: unexpected argument %s (try fendra --help)" % good),
            (["--help", "--verify", good], 2, [],
             "fendra: unexpected argument --verify (try fendra --help)"),
            (["--lang", "en", "--verify", good], 0, [ok_en], ""),
            (["--verify", "--", good], 0, [ok_en], ""),
            (["--verify", "--", good, "--replay"], 2,
             [ok_en, "--replay: cannot be read: No such file or directory"], ""),
        ]
        for args, status, lines, said in orders:
            run = subprocess.run([fendra] + args, capture_output=True, text=True, env=env,
                                 timeout=30)
            want_err = said + "\n" if said else ""
            if run.returncode != status or run.stdout.splitlines() != lines or \
                    run.stderr != want_err:
                failures.append("%s: exit %d (want %d)\n  stdout %r\n  stderr %r (want %r)" % (
                    " ".join(os.path.basename(a) for a in args), run.returncode, status,
                    run.stdout, run.stderr, want_err))
        ja = dict(env, LANG="ja_JP.UTF-8")
        run = subprocess.run([fendra, "--verify", good, "--replay", good], capture_output=True,
                             text=True, env=ja, timeout=30)
        if run.returncode != 2 or run.stderr != after_ja % "--replay" + "\n":
            failures.append("ja: an option after the files: exit %d, %r" % (
                run.returncode, run.stderr))
    # The whole corpus in one call: a line each, as its index says, and 0.
    corpus = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "replays", "corpus")
    wanted = {}
    with open(os.path.join(corpus, "index.txt")) as index:
        for entry in index:
            if entry.startswith("#") or "|" not in entry:
                continue
            name, line = entry.rstrip("\n").split("|", 1)
            wanted[os.path.join(corpus, name)] = line
    files = sorted(wanted)
    run = subprocess.run([fendra, "--verify"] + files, capture_output=True, text=True, timeout=300)
    got = run.stdout.splitlines()
    said = [f + ": " + wanted[f] for f in files]
    if run.returncode != 0 or got != said:
        wrong = [g for g, s in zip(got, said) if g != s][:3]
        failures.append("the corpus: exit %d, %d lines for %d files; first wrong: %r" % (
            run.returncode, len(got), len(files), wrong))
    for failure in failures:
        print("FAIL", failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
