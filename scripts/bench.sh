#!/usr/bin/env bash
# Measures the thirteen benchmark figures in one run and writes them, with the
# command and the machine, to REPORT (Markdown); prints them too.
# Usage: bench.sh WINDOWS_BUILD NATIVE_BUILD REPORT PREFIX [STEP_SECONDS]
# (WINDOWS_BUILD: the 32-bit build, or the 64-bit one where WINE_BITS=64)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

if [ "${1:-}" = --inside ]; then  # run inside the Wine session, in the Windows build
  work=$2 stepSeconds=$3
  wtune="Z:${work//\//\\}\\tune53.ogg"
  "$here/wine-run" bin/decode_rate.exe "$wtune" 5 >"$work/decode-wine.txt"
  "$here/wine-run" bin/tick_rate.exe "$stepSeconds" >"$work/steps.txt"
  "$here/wine-run" bin/paint_rate.exe 2000 >"$work/paint.txt"
  "$here/wine-run" bin/frame_dump.exe --time 500 >"$work/frame-wine.txt"
  "$here/wine-run" bin/launch_time.exe 5 >"$work/launch.txt"
  # CPU time of the game's Wine process, sampled while the autopilot keeps
  # the dialog open for 15 s and then plays for 15 s.
  : >"$work/cpu.txt"
  "$here/wine-run" bin/autopilot.exe stay 15 >"$work/stay.txt" &
  autopilot=$!
  t0=$(date +%s%N)
  while kill -0 "$autopilot" 2>/dev/null; do
    pid=$("$here/game-pid.sh")
    if [ -n "$pid" ] && [ -r "/proc/$pid/stat" ]; then
      # utime and stime: fields 14 and 15 (the name "wallo.exe" has no blanks);
      # then the resident set, in kB
      rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
      awk -v t=$((($(date +%s%N) - t0) / 1000000)) -v rss="${rss:-0}" '{print t, $14 + $15, rss}' \
        "/proc/$pid/stat" >>"$work/cpu.txt" 2>/dev/null || true
    fi
    sleep 0.5
  done
  wait "$autopilot"
  exit 0
fi

build=$(realpath "$1")
native=$(realpath "$2")
report=$(realpath -m "$3")
prefix=$(realpath -m "$4")
stepSeconds=${5:-60}
exe_kind=i686
[ "${WINE_BITS:-32}" = 64 ] && exe_kind=x86_64
work="$build/bench"
rm -rf "$work" && mkdir -p "$work"

# A 53-second tune: the game's own, played on past its end and encoded again.
sox "$root/res/music/wallo.ogg" -D -b 16 "$work/tune53.wav" repeat 1 trim 0 53
oggenc -Q -q 4 --serial 53 -o "$work/tune53.ogg" "$work/tune53.wav"

# (1) natively: our decode loop (optimised, no sanitizers) against oggdec.
g++ -std=c++17 -O2 -I"$root" "$root/bench/decode_rate.cpp" "$root/tune/decode.cpp" \
  $(pkg-config --cflags --libs vorbisfile) -o "$work/decode_rate"
"$work/decode_rate" "$work/tune53.ogg" 5 >"$work/decode-native.txt"

# (11) natively: the corpus of replays verified headless, and its sizes.
g++ -std=c++17 -O2 -ffp-contract=off -I"$root" "$root/bench/verify_rate.cpp" "$root"/replay/*.cpp \
  "$root"/game/*.cpp -o "$work/verify_rate"
"$work/verify_rate" "$root/tests/replays/corpus" 5 >"$work/verify.txt"

# (12) natively: the world table on loopback, release builds of the board
# and of the load, on SQLite (one process) and PostgreSQL (two).
g++ -std=c++17 -O2 -ffp-contract=off -I"$root" "$root"/board/*.cpp "$root"/replay/*.cpp \
  "$root"/game/*.cpp $(pkg-config --cflags --libs sqlite3 libpqxx libcrypto) -lpthread \
  -o "$work/fendra-board"
g++ -std=c++17 -O2 "$root/bench/board_rate.cpp" $(pkg-config --cflags --libs cpp-httplib) \
  -lpthread -o "$work/board_rate"
python3 "$root/bench/board-bench.py" "$work/fendra-board" "$work/board_rate" \
  "$root/tests/replays/corpus" 5 >"$work/board.txt"
best_oggdec() {
  local best=999 start end took
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    oggdec -Q -o /dev/null "$work/tune53.ogg"
    end=$(date +%s%N)
    took=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", (b - a) / 1e9}')
    best=$(awk -v a="$best" -v b="$took" 'BEGIN {print (b < a ? b : a)}')
  done
  echo "$best"
}
oggdec_native=$(best_oggdec)

# (7) and (8): the Linux program as a package builds it, no sanitizers.
linux=$("$here/build-linux.sh" "$(dpkg --print-architecture)" "$root/build/linux-bench")
cmake --build "$root/build/linux-bench" --target frame_rate >/dev/null
"$root/build/linux-bench/frame_rate" 2000 >"$work/frame-native.txt"
"$root/bench/native-launch.sh" "$linux" "$work" 5 >"$work/launch-native.txt"
# (13) the Linux program's CPU and memory on both ways of drawing.
"$root/bench/native-paths.sh" "$linux" >"$work/paths-native.txt"
# (9) what a player installs: the native package's dependencies, and the
# earlier Wine package's.
native_size=$("$root/bench/install-size.sh" libc6 libsdl2-2.0-0 libvorbisfile3 libcpp-httplib0.11)
wine_size=$("$root/bench/install-size.sh" wine wine32:i386 fonts-ipafont-gothic fonts-wine)

# (10) the page in Debian's chromium against the Linux program: game steps
# a second (the program's on SDL's dummy drivers), a full frame in the
# module against the native painter (the same benchmark, more frames so
# that the engine's optimised code is what is timed; web-bench.mjs runs the
# native one beside each page), the download and the load.
cmake --build "$root/build/linux-bench" --target step_rate >/dev/null
"$root/build/linux-bench/step_rate" 20 >"$work/steps-native.txt"
node "$root/bench/web-bench.mjs" "$root/dist/web" "$root/build/web" \
  "$root/build/linux-bench/frame_rate" 20 20000 >"$work/web.txt"

# (5) heap allocations of 10,000 busy steps.
"$native/alloc_count" >"$work/alloc.txt"

# (1) under Wine, (2), (3), (6) and (4).
cd "$build"
"$here/wine-session.sh" "$prefix" bin/keepalive.exe "$here/bench.sh" --inside "$work" "$stepSeconds"
oggdec_wine=$(best_oggdec)  # again, right after, for the Wine ratio

ours_native=$(awk '{print $5}' "$work/decode-native.txt")
ours_wine=$(awk '{print $5}' "$work/decode-wine.txt")
share() {  # share FROM_MARK TO_MARK: CPU share between two autopilot lines
  local from to
  from=$(awk -v m="$1" '$0 ~ m {print $1}' "$work/stay.txt")
  to=$(awk -v m="$2" '$0 ~ m {print $1}' "$work/stay.txt")
  awk -v a=$((from + 1000)) -v b=$((to - 500)) -v hz="$(getconf CLK_TCK)" '
    $1 >= a && $1 <= b { if (!n++) {t0 = $1; c0 = $2} t1 = $1; c1 = $2 }
    END { if (n > 1) printf "%.1f %% of one core (%d samples over %.1f s)", 100 * (c1 - c0) / hz / ((t1 - t0) / 1000), n, (t1 - t0) / 1000; else print "no samples" }' \
    "$work/cpu.txt"
}
# The number between BEFORE and AFTER in FILE's line that has them.
number() {  # number FILE BEFORE AFTER
  sed -n "s/.*$2 \([0-9.]*\) $3.*/\1/p" "$1"
}
ratio() {  # ratio A B FORMAT: A / B as printf's FORMAT writes it
  awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN {printf f, a / b}'
}
cpu_dialog=$(share "dialog open" "playing")
cpu_play=$(share "playing" "closing")
# The largest resident set of the Windows program while it played.
wine_rss=$(awk -v a="$(awk '/playing/ {print $1}' "$work/stay.txt")" \
  -v b="$(awk '/closing/ {print $1}' "$work/stay.txt")" \
  '$1 >= a && $1 <= b && $3 > m { m = $3 } END { printf "%.1f", m / 1024 }' "$work/cpu.txt")
# The launch of the Linux program on one way of drawing, in ms.
launch_of() { awk -v p="$1:" '$3 == p { for (i = 1; i <= NF; ++i) if ($i == "ms") { print $(i - 1); exit } }' "$work/launch-native.txt"; }

{
  echo "# Benchmarks"
  echo
  echo "Command: \`make bench\`, $(date -u +%Y-%m-%d), $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')), $(/usr/lib/wine/wine64 --version), the ${WINE_BITS:-32}-bit build, Xvfb."
  echo "Each figure is measured side by side with its yardstick in the same run."
  echo
  echo "## 1. Decoding the whole tune: DecodeMusic against oggdec"
  echo
  echo "A 53-second 44.1 kHz stereo tune (the game's own, played on and re-encoded at -q 4),"
  echo "decoded whole as the music player does (best of 5), against \`oggdec -Q -o /dev/null\`"
  echo "on the same file (best of 5, process start included)."
  echo
  echo '```'
  echo "native (g++ -O2, DecodePcm):  $(cat "$work/decode-native.txt")"
  echo "  oggdec: $oggdec_native s  ratio ours/oggdec: $(ratio "$ours_native" "$oggdec_native" %.2f)"
  echo "$exe_kind exe under Wine (DecodeMusic):  $(cat "$work/decode-wine.txt")"
  echo "  oggdec: $oggdec_wine s  ratio ours/oggdec: $(ratio "$ours_wine" "$oggdec_wine" %.2f)"
  echo '```'
  echo
  echo "## 2. Game steps per second under Wine"
  echo
  echo "The real 50 ms game timer for $stepSeconds s; every timer message judged by the shipped throttle"
  echo "(a step once 45 ms have passed, through the real GameTick) and, on the same messages, by a"
  echo "strict 50 ms one."
  echo
  echo '```'
  cat "$work/steps.txt"
  echo '```'
  echo
  echo "## 3. One full frame against one BitBlt"
  echo
  echo "PaintFrame with all 64 slots busy (32 packets with labels, 32 badges) into a 620x440"
  echo "off-screen DIB, against one BitBlt of the whole client area between two such DIBs; in"
  echo "brackets, the same frame with no slot busy (the network, the computers, the bar, the texts)."
  echo
  echo '```'
  cat "$work/paint.txt"
  echo '```'
  echo
  echo "## 4. CPU share of the game process"
  echo
  echo "utime + stime of the game's Wine process from /proc, sampled every 0.5 s while the"
  echo "autopilot keeps the course dialog open for 15 s, then plays dial-up (music on) for 15 s."
  echo
  echo '```'
  echo "dialog open: $cpu_dialog"
  echo "playing:     $cpu_play"
  echo '```'
  echo
  echo "## 5. Heap allocations during play"
  echo
  echo "10,000 game steps on the fibre course with all 64 slots kept busy, malloc, calloc, realloc"
  echo "and operator new wrapped at link time (bench/alloc_count.cpp; also a test that fails above 0)."
  echo
  echo '```'
  cat "$work/alloc.txt"
  echo '```'
  echo
  echo "## 6. Launch to the first painted frame"
  echo
  echo "From CreateProcess until the screen shows the window's own pixels (median of 5): a bare"
  echo "Win32 window of the game's size that paints itself green, and the game's course dialog (its"
  echo "first window); then from the Start click until the playfield's first computer is painted,"
  echo "which includes decoding the whole 37.6 s tune."
  echo
  echo '```'
  cat "$work/launch.txt"
  echo '```'
  echo
  echo "## 7. One full frame: the Linux program's painter against PaintFrame under Wine"
  echo
  echo "The same record (tests/frames/records.cpp: 64 busy slots in play, the one the frame"
  echo "comparison also paints), painted whole from a white ground: natively by PaintPlayfield"
  echo "into the software frame (release build; the fastest of 20 rounds of 100 frames), and by"
  echo "PaintFrame into a 620x440 DIB under Wine."
  echo
  echo '```'
  cat "$work/frame-native.txt"
  cat "$work/frame-wine.txt"
  native_ms=$(number "$work/frame-native.txt" PaintPlayfield ms)
  wine_ms=$(number "$work/frame-wine.txt" PaintFrame ms)
  echo "native painter $(ratio "$wine_ms" "$native_ms" %.0f) times faster"
  echo '```'
  echo
  echo "## 8. Launch to the first painted frame: the Linux program against the Windows one"
  echo
  echo "The Linux program (release build) from its start until its window shows the course"
  echo "screen, read from the screen of an Xvfb every millisecond (bench/native_launch.cpp, median of"
  echo "5), on each way of drawing: into the window's own pixels (software, what an Xvfb gets by itself)"
  echo "and through SDL's renderer on OpenGL (gpu, Mesa's llvmpipe here); goal under 150 ms on the"
  echo "software way. Against the Windows program under Wine from CreateProcess to its painted course"
  echo "dialog (figure 6)."
  echo
  echo '```'
  cat "$work/launch-native.txt"
  native_launch=$(launch_of software)
  wine_launch=$(number "$work/launch.txt" "game dialog" ms)
  echo "Windows program under Wine: course dialog $wine_launch ms; ratio Wine/software $(ratio "$wine_launch" "$native_launch" %.2f), Wine/gpu $(ratio "$wine_launch" "$(launch_of gpu)" %.2f)"
  echo '```'
  echo
  echo "## 9. What a player installs"
  echo
  echo "On a fresh Debian 12: the packages apt chooses for the package's dependencies (no"
  echo "recommends), as if nothing were installed, less what every Debian system has (priority"
  echo "required and important); Installed-Size summed (bench/install-size.sh). The package itself"
  echo "adds $(dpkg-deb -f "$root/dist/fendra_$("$here/version.sh")_$(dpkg --print-architecture).deb" Installed-Size 2>/dev/null || echo "?") KB."
  echo
  echo '```'
  echo "native package (libsdl2-2.0-0, libvorbisfile3, libcpp-httplib0.11 for --submit): $native_size (MB, packages)"
  echo "Wine package (wine, wine32:i386, fonts-ipafont-gothic, fonts-wine): $wine_size (MB, packages)"
  echo '```'
  echo
  echo "## 10. The page in Chromium against the Linux program"
  echo
  echo "Debian's chromium $(chromium --version 2>/dev/null | awk '{print $2}'), headless, driven by playwright-core"
  echo "(bench/web-bench.mjs), the page served from 127.0.0.1 (make web). Steps: dial-up, the steps"
  echo "the game took over 20 s from GO, by the page's own clock, against the Linux program's on SDL's"
  echo "dummy drivers (bench/step_rate.cpp); goal at least 19.8 a second. Frame: the benchmark of"
  echo "figure 7 compiled into a module of its own, 10,000 frames of warm-up, then the fastest of 20"
  echo "rounds of 1,000 frames, and the native benchmark right after it: nine such pairs, each in a"
  echo "fresh page, and the median of their ratios; goal at most 1.15 times the native painter's time"
  echo "(a phone is several times slower than this machine). Download: what a first visit fetches"
  echo "but the tune, counted at a server of its own as it sends it (compressed where the browser"
  echo "takes it: make web writes the .br and .gz copies), and as the files stand; goals under"
  echo "200,000 bytes on the wire and 450,000 as files. Worker: what the server sends on"
  echo "a first visit until the service worker has kept the whole site (the page's own requests"
  echo "included), counted at the server. Load: from the start of the navigation to the course"
  echo "screen's first frame on the canvas, five loads with nothing cached; goal under 300 ms. Still:"
  echo "frames copied to the canvas while the course screen stands still, in each of those loads; goal"
  echo "none. CPU: every chromium process's utime + stime over 10 s of one page at a time (30 s for"
  echo "the empty page and the still course screens, which cost a few clock ticks in 10 s), each figure"
  echo "the lowest of three rounds: an empty page, the same page listening for game pads (the browser"
  echo "polls for pads sixty times a second while a page listens; the game's page listens from a"
  echo "key, a click or a touch until 30 s after the last), the page's course screen standing still"
  echo "on a first visit (goal at most 1.5 times the empty page), the same once a key has started"
  echo "its sound (which sleeps 2 s after the last sound), the same half a minute after that key, an"
  echo "empty animation-frame loop, the page playing dial-up with the bar left alone (with its"
  echo "sound, and without: no WebAudio), a page that puts a whole 620 x 440 frame on a canvas from"
  echo "a 50 ms timer (goal: playing at most 1.1 times that), and the same page looping the game's"
  echo "tune in WebAudio, buffered as the game's sound is; and playing against those whole frames"
  echo "with the browser's audio aside (its audio service and the threads named Audio that feed it,"
  echo "read from the same ticks). The"
  echo "browser runs without its address bar's popups, which are pages of its own that each"
  echo "new window would load beside the game (tests/web/harness.mjs)."
  echo
  echo '```'
  web_steps=$(number "$work/web.txt" : "steps a second")
  native_steps=$(number "$work/steps-native.txt" : "steps a second")
  echo "steps: page $web_steps, Linux program $native_steps a second; ratio $(ratio "$web_steps" "$native_steps" %.3f)"
  grep '^frame:' "$work/web.txt"
  grep '^download:' "$work/web.txt"
  grep '^worker:' "$work/web.txt"
  grep '^load:' "$work/web.txt"
  echo "  (the Linux program to its course screen: $native_launch ms, figure 8)"
  grep '^still:' "$work/web.txt"
  grep '^cpu:' "$work/web.txt"
  echo '```'
  echo
  echo "## 11. Replays: verified headless, and their size"
  echo
  echo "The corpus (tests/replays/corpus, made by make corpus) replayed again and again for 5 s by"
  echo "the verifier of fendra --verify (release build), against the game's own 20 steps a second;"
  echo "goal at least 100,000 steps a second (a 5-minute game is 6,000 steps). Then the sizes of"
  echo "its replay files; goal well under 1 KB for a whole game."
  echo
  echo '```'
  cat "$work/verify.txt"
  echo '```'
  echo
  echo "## 12. The world table: reads and submissions a second"
  echo
  echo "fendra-board (release build) on loopback, 8 client threads with a kept-alive connection"
  echo "each: the corpus's $(ls "$root"/tests/replays/corpus/*.replay | wc -l) replays submitted (each verified, then stored in one"
  echo "transaction; a game that scored nothing is refused), then the fibre table of 20 read again"
  echo "and again for 5 s. One process on SQLite (WAL, synchronous FULL), then two processes on one"
  echo "PostgreSQL database (fsync off, a test server). Goal: at least 10,000 reads a second."
  echo "Then the same table beside a static file of its very bytes served by the same board, twice"
  echo "in turn (goal: the table at 0.9 of the file's rate or better), and the table read while 64"
  echo "clients from 8 addresses trickle a byte of their requests every half second (goal: the"
  echo "slowest read under 1 s)."
  echo
  echo '```'
  cat "$work/board.txt"
  echo '```'
  echo
  echo "## 13. The Linux program without a graphics card: both ways of drawing"
  echo
  echo "The release build under an Xvfb of 1600 x 1200 (no direct rendering, so Mesa's llvmpipe for"
  echo "OpenGL), where the window opens at 2x: each way of drawing in turn, the course screen left"
  echo "still for 15 s, then dial-up played for 15 s with the bar left alone and the music mixed on"
  echo "SDL's dummy audio; CPU from utime + stime in /proc as figure 4 reads the Windows program's,"
  echo "and the largest resident set while playing (bench/native-paths.sh). Goals on the software"
  echo "way: at most the Windows program's CPU (figure 4: $cpu_dialog on the still dialog,"
  echo "$cpu_play playing at 1x) and under 50 MB resident (the Windows program under Wine: $wine_rss MB"
  echo "while playing, read the same way in figure 4's run). Launch times: figure 8."
  echo
  echo '```'
  cat "$work/paths-native.txt"
  echo "Windows program under Wine (620x440): dialog still $cpu_dialog; playing $cpu_play; resident $wine_rss MB"
  echo '```'
  echo
} >"$report"
cat "$report"
