#!/usr/bin/env python3
"""fendra --verify on the command line: a line per file, and the exit
status the worst of them (0 every file reproduces, 1 a whole file does not,
2 one cannot be read or is damaged); then the whole corpus in one call.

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

        cases = [
            ([good], 0, [good + ": dialup, 105 steps, score 0, ok"]),
            ([rewritten], 1, [rewritten + ": differs at checkpoint 1 (step 100): "
                              "stored digest e2600640, replayed e260063f"]),
            ([score], 1, [score + ": differs in the final score: stored 5, replayed 0"]),
            ([cut], 2, [cut + ": damaged: its lengths do not add up to its size"]),
            ([flipped], 2, [flipped + ": damaged: its digest does not match its bytes"]),
            ([newer], 2, [newer + ": a replay of newer rules than this program plays"]),
            ([empty], 2, [empty + ": too short to be a replay"]),
            ([huge], 2, [huge + ": larger than any replay can be"]),
            ([fifo], 2, [fifo + ": cannot be read: it is a FIFO (named pipe), not a plain file"]),
            ([missing], 2, [missing + ": cannot be read: No such file or directory"]),
            ([folder], 2, [folder + ": cannot be read: it is a folder, not a plain file"]),
            # The worst status of several, every file said in its order.
            ([good, score, good], 1, [good + ": dialup, 105 steps, score 0, ok",
                                      score + ": differs in the final score: stored 5, replayed 0",
                                      good + ": dialup, 105 steps, score 0, ok"]),
            ([score, cut, good], 2, [score + ": differs in the final score: stored 5, replayed 0",
                                     cut + ": damaged: its lengths do not add up to its size",
                                     good + ": dialup, 105 steps, score 0, ok"]),
        ]
        env = dict(os.environ, LANG="C.UTF-8")
        env.pop("DISPLAY", None)  # no window: verifying needs none
        for files, status, lines in cases:
            run = subprocess.run([fendra, "--verify"] + files, capture_output=True, text=True,
                                 env=env, timeout=30)
            got = run.stdout.splitlines()
            if run.returncode != status or got != lines or run.stderr:
                failures.append("%s: exit %d (want %d)\n  got %r\n  want %r\n  stderr %r" % (
                    " ".join(os.path.basename(f) for f in files), run.returncode, status, got,
                    lines, run.stderr))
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
