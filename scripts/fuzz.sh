#!/usr/bin/env bash
# Builds the three fuzzers (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a third of SECONDS (default
# 600): the music decoding, over an instrumented libvorbis, from the test
# tunes and the inputs that once failed (tests/fuzz/regressions); the
# high-score file's reader and writer, from a few INI texts; and the replay
# reader and player, from the replays the tests keep.
# Usage: fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$((${1:-600} / 3))
out=build/fuzz
mkdir -p "$out/corpus" "$out/crashes"
scripts/build-vorbis.sh fuzz .cache/vorbis-fuzz

flags=(-std=c++17 -O1 -g -I. -I.cache/vorbis-fuzz/include -Wall -Wextra -Werror
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
clang++ "${flags[@]}" tests/fuzz/decode_fuzz.cpp tune/decode.cpp tests/native/memory_file.cpp \
  .cache/vorbis-fuzz/lib/libvorbisfile.a .cache/vorbis-fuzz/lib/libvorbis.a \
  .cache/vorbis-fuzz/lib/libogg.a -o "$out/decode_fuzz"

tests/fixtures/make-music.sh "$out/seeds"
rm -f "$out/seeds/long.ogg"  # 55 s per run would only slow it down
cp tests/fixtures/tiny.ogg tests/fuzz/regressions/* "$out/seeds/"

rm -f "$out"/crashes/*
echo "fuzz: the music decoding for $seconds s"
"$out/decode_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$out/crashes/" -print_final_stats=1 "$out/corpus" "$out/seeds" 2>&1 |
  tee "$out/fuzz.log" | grep -E "^#[0-9]+ +(INITED|DONE)|^Done|ERROR|SUMMARY|stat::number_of_executed_units|stat::peak_rss"

# The high-score file: any bytes as wallo.ini, read and rewritten.
clang++ "${flags[@]}" tests/fuzz/profile_fuzz.cpp profile/profile.cpp -o "$out/profile_fuzz"
mkdir -p "$out/profile-corpus" "$out/profile-seeds"
printf '[HISCORE]\r\nDIALUP=870\r\nISDN=5\r\n' >"$out/profile-seeds/game.ini"
printf '; note\n[OTHER]\nDIALUP=1\n[ HISCORE ]\n  FTTH = 0x10 \n' >"$out/profile-seeds/other.ini"
printf '\xEF\xBB\xBF[HISCORE]\rADSL="42"' >"$out/profile-seeds/bom.ini"
echo "fuzz: the high-score file for $seconds s"
"$out/profile_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=20 \
  -artifact_prefix="$out/crashes/" -print_final_stats=1 "$out/profile-corpus" "$out/profile-seeds" 2>&1 |
  tee "$out/profile-fuzz.log" | grep -E "^#[0-9]+ +(INITED|DONE)|^Done|ERROR|SUMMARY|stat::number_of_executed_units|stat::peak_rss"

# Replays: any bytes as a replay file, and as a link's text.
clang++ "${flags[@]}" tests/fuzz/replay_fuzz.cpp replay/*.cpp game/*.cpp -o "$out/replay_fuzz"
mkdir -p "$out/replay-corpus" "$out/replay-seeds"
# The worked example of docs/replay-format.md.
printf '%b' '\x46\x4e\x44\x52\x01\x00\x01\x00\x00\x78\x56\x34\x12\xfa\x00\x00\x00\x06\x00\x00\x00' \
  '\xf0\x3e\xf4\x0c\xf0\x07\x01\x00\x00\x00\x3f\x06\x60\xe2\x69\x00\x00\x00\x00\x00\x00\x00' \
  '\x11\x4e\x08\x76\x60\xe5\x34\x0e' >"$out/replay-seeds/example.replay"
if [ -d tests/replays/corpus ]; then cp tests/replays/corpus/* "$out/replay-seeds/"; fi
echo "fuzz: the replays for $seconds s"
"$out/replay_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
  -artifact_prefix="$out/crashes/" -print_final_stats=1 "$out/replay-corpus" "$out/replay-seeds" 2>&1 |
  tee "$out/replay-fuzz.log" | grep -E "^#[0-9]+ +(INITED|DONE)|^Done|ERROR|SUMMARY|stat::number_of_executed_units|stat::peak_rss"
