#!/usr/bin/env bash
# Builds the two fuzzers (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for half of SECONDS (default
# 600): the music decoding, over an instrumented libvorbis, from the test
# tunes and the inputs that once failed (tests/fuzz/regressions); and the
# high-score file's reader and writer, from a few INI texts.
# Usage: fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=$((${1:-600} / 2))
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
