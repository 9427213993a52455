#!/usr/bin/env python3
"""Plants small faults into a scratch copy of the game, one at a time, and
runs the tests against each: a fault that no test catches is named.

Usage: faults.py [--wine] [--web] [--only TEXT] [FAULTS_FILE]

The faults are listed in tests/faults/faults.txt: each block gives a name,
the suite that must catch it (native, linux, frames, web, wine or e2e), the file, the exact text
to replace (it must occur exactly once; \n stands for a line break) and its
replacement, and optionally a ctest regex of the tests to run. Native faults
are checked with the native tests; with --wine, wine and e2e faults are
checked too, with the Wine tests of their label or regex; with --web, the
page's faults, planted in its WebAssembly build and checked with its tests
in chromium.

Nothing is planted until the unchanged copy builds and passes every test
that the faults will run: otherwise a test that fails anyway would seem to
catch them. A fault counts as caught only when a test that passed on the
unchanged copy fails with it, and the report names that test. A fault whose
change does not build is invalid, unless its block says `static_assert:`
with the text of the assertion that exists to pin that fact and the build
stops there. A fault whose text no longer occurs is stale. Exit status: 0
when every fault checked was caught, 1 otherwise, 2 when the unchanged copy
does not pass.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRATCH = os.path.join(ROOT, "build", "faults")
SRC = os.path.join(SCRATCH, "src")
NATIVE = os.path.join(SRC, "build", "native")
# The Windows build that Wine runs here: the 32-bit one, or the 64-bit one
# where this machine runs no 32-bit code (WINE_BITS, as make asked it).
BITS = os.environ.get("WINE_BITS") or subprocess.run(
    [os.path.join(ROOT, "scripts/wine-bits.sh")], stdout=subprocess.PIPE, text=True).stdout.strip()
WINDOWS = os.path.join(SRC, "build", "win64" if BITS == "64" else "win32")
os.environ["WINE_BITS"] = BITS
# The native tests that compare with the Windows program run the scratch copy's.
os.environ["WINDOWS_BIN"] = os.path.join(WINDOWS, "bin")
WEB = os.path.join(SRC, "build", "web")
EMSCRIPTEN = dict(os.environ, NODE_PATH="/usr/share/nodejs")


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


def run(args, cwd, env=None):
    return subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, env=env)


def build(directory):
    """Builds one of the copy's builds; the page's is then put in dist/web,
    where its tests (run from the native build) find it."""
    result = run(["cmake", "--build", directory, f"-j{os.cpu_count()}"], SRC,
                 EMSCRIPTEN if directory == WEB else None)
    if directory == WEB and result.returncode == 0:
        site = os.path.join(SRC, "dist", "web")
        if os.path.isdir(site):
            shutil.rmtree(site)
        shutil.copytree(os.path.join(WEB, "site"), site)
    return result


def make_scratch(wine, web):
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
        toolchain = "cmake/mingw-x86_64.cmake" if BITS == "64" else "cmake/mingw-i686.cmake"
        steps.append(["cmake", "-S", ".", "-B", WINDOWS, "-DCMAKE_BUILD_TYPE=Release",
                      "-DCMAKE_TOOLCHAIN_FILE=" + toolchain])
    if web:
        steps.append(["cmake", "-S", ".", "-B", WEB, "-DCMAKE_BUILD_TYPE=Release",
                      "-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake"])
    for step in steps:
        result = run(step, SRC, EMSCRIPTEN)
        if result.returncode:
            sys.exit("faults: " + " ".join(step) + " failed\n" + result.stdout[-3000:])
    # The page's tests need node_modules beside them.
    if web:
        os.symlink(os.path.join(ROOT, "tests", "web", "node_modules"),
                   os.path.join(SRC, "tests", "web", "node_modules"))
    for directory in [NATIVE] + ([WINDOWS] if wine else []) + ([WEB] if web else []):
        result = build(directory)
        if result.returncode:
            sys.exit("faults: the unchanged copy does not build\n" + result.stdout[-3000:])


def build_of(fault):
    """The build a fault is planted in: natively for the native tests, the
    Linux program's runs (linux) and the native tests that compare with the
    Windows program under Wine (frames); the page's build for its tests."""
    if fault["suite"] == "web":
        return WEB
    return NATIVE if fault["suite"] in ("native", "frames", "linux") else WINDOWS


def tests_of(fault):
    """The build whose ctest runs a fault's tests: the page's tests run in
    the native build, against the page in dist/web."""
    return NATIVE if fault["suite"] == "web" else build_of(fault)


def select_args(fault):
    """The ctest arguments that pick the tests of a fault."""
    picked = ("-R", fault["tests"]) if "tests" in fault else ()
    if fault["suite"] == "native":  # the quick ones: not the program's runs, nor Wine's
        return ("-LE", "wine|deb|linux|web")
    if fault["suite"] in ("frames", "linux", "web"):  # frames: compared with Wine's, in the session
        return ("-L", {"frames": "wine"}.get(fault["suite"], fault["suite"])) + picked
    return ("-R", fault["tests"]) if "tests" in fault else ("-L", fault["suite"])


def selection(fault):
    """What the baseline is kept by: the suite's build and the tests picked."""
    return (build_of(fault), select_args(fault))


def run_tests(fault):
    """Runs the fault's tests; the names of those that passed and of all run."""
    directory = tests_of(fault)
    timeout = "400"
    report = os.path.join(SCRATCH, "ctest.xml")
    if os.path.exists(report):
        os.remove(report)
    result = run(["ctest", "--timeout", timeout, "--output-junit", report] +
                 list(select_args(fault)), directory)
    passed, ran = set(), set()
    if os.path.exists(report):
        for case in ElementTree.parse(report).getroot().iter("testcase"):
            ran.add(case.get("name"))
            if case.get("status") == "run" and case.find("failure") is None:
                passed.add(case.get("name"))
    return passed, ran, result


def baseline(faults):
    """The tests each selection passes on the unchanged copy; exits when any
    of them fails, since then a fault could seem caught by a test that fails
    anyway."""
    passing = {}
    for fault in faults:
        key = selection(fault)
        if key in passing:
            continue
        started = time.time()
        passed, ran, result = run_tests(fault)
        failed = sorted(ran - passed)
        label = {NATIVE: "native", WEB: "page"}.get(key[0], "Wine") + " tests " + " ".join(key[1])
        if result.returncode or failed or not passed:
            print(result.stdout[-4000:])
            print(f"faults: the unchanged copy does not pass its {label}: "
                  f"{', '.join(failed) or 'ctest failed'}; nothing was planted", flush=True)
            sys.exit(2)
        print(f"faults: baseline {label}: {len(passed)} tests pass "
              f"({time.time() - started:.0f} s)", flush=True)
        passing[key] = passed
    return passing


def build_failure(fault, output):
    """The verdict on a change that does not build."""
    pinned = fault.get("static_assert")
    if pinned and "static assertion failed" in output and pinned in output:
        return "caught by the static_assert \"%s\"" % pinned
    errors = [line for line in output.splitlines() if "error" in line.lower()]
    return "INVALID: does not build: " + (errors[0].strip() if errors else output[-300:].strip())


def check(fault, passing):
    """'caught by ...', 'NOT CAUGHT', 'INVALID: ...' or 'stale: ...'."""
    path = os.path.join(SRC, fault["file"])
    original = open(path, encoding="utf-8").read()
    if original.count(fault["from"]) != 1:
        return "stale: the text occurs %d times" % original.count(fault["from"])
    open(path, "w", encoding="utf-8").write(original.replace(fault["from"], fault["to"]))
    try:
        planted = build_of(fault)
        result = build(planted)
        if result.returncode:
            if "static_assert" in fault:  # every failing file, so the named one is among them
                result = run(["cmake", "--build", planted, "--", "-k"], SRC)
            return build_failure(fault, result.stdout)
        if "static_assert" in fault:
            return "INVALID: it builds, yet its block says a static_assert stops it"
        passed, _, _ = run_tests(fault)
        expected = passing[selection(fault)]
        caught = sorted(expected - passed)
        if caught:
            return "caught by " + ", ".join(caught)
        return "NOT CAUGHT"
    finally:
        open(path, "w", encoding="utf-8").write(original)
        os.utime(path)
        if fault["suite"] == "web":  # the next fault's tests find the unchanged page
            build(WEB)


def check_all(faults):
    passing = baseline(faults)
    tally = {"caught": 0, "NOT CAUGHT": 0, "INVALID": 0, "stale": 0}
    for fault in faults:
        started = time.time()
        verdict = check(fault, passing)
        tally[next(kind for kind in tally if verdict.startswith(kind))] += 1
        print(f"[{fault['suite']}] {fault['name']}: {verdict} ({time.time() - started:.0f} s)",
              flush=True)
    print(f"faults: {tally['caught']} of {len(faults)} caught; {tally['NOT CAUGHT']} not caught, "
          f"{tally['INVALID']} invalid, {tally['stale']} stale")
    return 0 if tally["caught"] == len(faults) else 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", action="store_true", help="also the Wine and end-to-end faults")
    parser.add_argument("--web", action="store_true", help="also the page's faults (in chromium)")
    parser.add_argument("--only", help="only faults whose name holds this text")
    parser.add_argument("--inside-session", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("faults", nargs="?", default=os.path.join(ROOT, "tests/faults/faults.txt"))
    options = parser.parse_args()
    faults = parse(options.faults)
    kept = {"native"} | ({"web"} if options.web else set())
    if not options.wine:
        faults = [f for f in faults if f["suite"] in kept]
    elif not options.web:
        faults = [f for f in faults if f["suite"] != "web"]
    if options.only:
        faults = [f for f in faults if options.only in f["name"]]
    if options.inside_session:
        return check_all(faults)
    make_scratch(options.wine, options.web)
    if not options.wine:
        return check_all(faults)
    # One Xvfb and Wine session for every Wine fault.
    prefix = ".cache/wine-test-64" if BITS == "64" else ".cache/wine-test"
    session = [os.path.join(ROOT, "scripts/wine-session.sh"), os.path.join(ROOT, prefix),
               os.path.join(WINDOWS, "bin/keepalive.exe"), sys.executable, os.path.abspath(__file__),
               "--inside-session", "--wine"] + (["--web"] if options.web else [])
    if options.only:
        session += ["--only", options.only]
    return subprocess.call(session + [options.faults])


if __name__ == "__main__":
    sys.exit(main())
