#!/usr/bin/env python3
"""Plants small faults into a scratch copy of the game, one at a time, and
runs the tests against each: a fault that no test catches is named.

Usage: faults.py [--wine] [--only TEXT] [FAULTS_FILE]

The faults are listed in tests/faults/faults.txt: each block gives a name,
the suite that must catch it (native, wine or e2e), the file, the exact text
to replace (it must occur exactly once; \n stands for a line break) and its
replacement, and optionally a ctest regex of the tests to run. Native faults
are checked with the native tests; with --wine, wine and e2e faults are
checked too, with the Wine tests of their label. A fault whose text no
longer occurs is reported as stale. Exit status: 0 when every fault checked
was caught, 1 otherwise.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRATCH = os.path.join(ROOT, "build", "faults")
SRC = os.path.join(SCRATCH, "src")
NATIVE = os.path.join(SRC, "build", "native")
WIN32 = os.path.join(SRC, "build", "win32")


def parse(path):
    faults, block = [], {}
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if block:
                faults.append(block)
            block = {}
            continue
        key, _, value = line.partition(":")
        value = value[1:] if value.startswith(" ") else value
        block[key.strip()] = value.replace("\\n", "\n")  # \n stands for a line break
    for f in faults:
        for needed in ("name", "suite", "file", "from", "to"):
            if needed not in f:
                sys.exit(f"faults: a block lacks '{needed}': {f}")
    return faults


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)


def make_scratch(wine):
    """A copy of the tracked files with the cached libraries linked in."""
    files = run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], ROOT).stdout.split("\0")
    if os.path.isdir(SRC):
        shutil.rmtree(SRC)
    for name in filter(None, files):
        target = os.path.join(SRC, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(ROOT, name), target)
    os.symlink(os.path.join(ROOT, ".cache"), os.path.join(SRC, ".cache"))
    steps = [["cmake", "-S", ".", "-B", NATIVE, "-DCMAKE_BUILD_TYPE=Debug"]]
    if wine:
        steps.append(["cmake", "-S", ".", "-B", WIN32, "-DCMAKE_BUILD_TYPE=Release",
                      "-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake"])
    for step in steps:
        result = run(step, SRC)
        if result.returncode:
            sys.exit("faults: " + " ".join(step) + " failed\n" + result.stdout[-3000:])
    for build in [NATIVE] + ([WIN32] if wine else []):
        result = run(["cmake", "--build", build, f"-j{os.cpu_count()}"], SRC)
        if result.returncode:
            sys.exit("faults: the unchanged copy does not build\n" + result.stdout[-3000:])


def failing_tests(output):
    names = []
    for line in output.splitlines():
        if "***Failed" in line or "***Timeout" in line or "***Exception" in line:
            names.append(line.split(":", 1)[-1].split("...")[0].strip())
        elif "(Failed)" in line or "(Timeout)" in line:
            names.append(line.strip().split(" - ")[-1].split(" (")[0])
    return sorted(set(names))


def check(fault):
    """'caught by ...', 'NOT CAUGHT' or 'stale'."""
    path = os.path.join(SRC, fault["file"])
    original = open(path, encoding="utf-8").read()
    if original.count(fault["from"]) != 1:
        return "stale: the text occurs %d times" % original.count(fault["from"])
    open(path, "w", encoding="utf-8").write(original.replace(fault["from"], fault["to"]))
    try:
        build = NATIVE if fault["suite"] == "native" else WIN32
        result = run(["cmake", "--build", build, f"-j{os.cpu_count()}"], SRC)
        if result.returncode:
            return "caught by the build"
        if fault["suite"] == "native":
            tests = run(["ctest", "--timeout", "120"], NATIVE)
        else:
            select = ["-R", fault["tests"]] if "tests" in fault else ["-L", fault["suite"]]
            tests = run(["ctest", "--timeout", "300"] + select, WIN32)
        if tests.returncode:
            return "caught by " + ", ".join(failing_tests(tests.stdout) or ["ctest"])
        return "NOT CAUGHT"
    finally:
        open(path, "w", encoding="utf-8").write(original)
        os.utime(path)


def check_all(faults):
    missed = 0
    for fault in faults:
        started = time.time()
        verdict = check(fault)
        if not verdict.startswith("caught"):
            missed += 1
        print(f"[{fault['suite']}] {fault['name']}: {verdict} ({time.time() - started:.0f} s)",
              flush=True)
    print(f"faults: {len(faults) - missed} of {len(faults)} caught")
    return 1 if missed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", action="store_true", help="also the Wine and end-to-end faults")
    parser.add_argument("--only", help="only faults whose name holds this text")
    parser.add_argument("--inside-session", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("faults", nargs="?", default=os.path.join(ROOT, "tests/faults/faults.txt"))
    options = parser.parse_args()
    faults = parse(options.faults)
    if not options.wine:
        faults = [f for f in faults if f["suite"] == "native"]
    if options.only:
        faults = [f for f in faults if options.only in f["name"]]
    if options.inside_session:
        return check_all(faults)
    make_scratch(options.wine)
    if not options.wine:
        return check_all(faults)
    # One Xvfb and Wine session for every Wine fault.
    session = [os.path.join(ROOT, "scripts/wine-session.sh"), os.path.join(ROOT, ".cache/wine-test"),
               os.path.join(WIN32, "bin/keepalive.exe"), sys.executable, os.path.abspath(__file__),
               "--inside-session", "--wine"]
    if options.only:
        session += ["--only", options.only]
    return subprocess.call(session + [options.faults])


if __name__ == "__main__":
    sys.exit(main())
