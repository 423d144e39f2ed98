#!/usr/bin/env bash
# Measures the puzzle solver and generator side by side with qqwing (Debian's generic Sudoku tool) on
# the same puzzles, then runs the Google Benchmark suite. BUILD_DIR picks the release build directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
# Its own build directory: generate-all configures build/puzzles-rel without tests and benchmarks.
build=${BUILD_DIR:-$root/build/puzzles-bench}
count=${GEN_COUNT:-200}

cmake --preset release -B "$build" -DSUDOKU_WITH_SDL=OFF >/dev/null
cmake --build "$build" --target sudoku_puzzle_tool puzzles_bench -j "${JOBS:-6}" >/dev/null
tool="$build/tools/puzzles/sudoku_puzzle_tool"

if ! command -v qqwing >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get install -y -qq qqwing >/dev/null
fi

now() { date +%s.%N; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cut -c1-81 "$root/data/levels-expert" >"$tmp/expert"
cut -c1-81 "$root/tests/bench/puzzles/very-hard.txt" >"$tmp/very-hard"
tr 0 . <"$tmp/expert" >"$tmp/expert.dots"
tr 0 . <"$tmp/very-hard" >"$tmp/very-hard.dots"

echo "== solving (each puzzle solved and its solutions counted up to two)"
for set in expert very-hard; do
  n=$(wc -l <"$tmp/$set")
  t0=$(now); "$tool" solve <"$tmp/$set" >"$tmp/ours.out"; t1=$(now)
  qqwing --solve --count-solutions <"$tmp/$set.dots" >"$tmp/qq.out"; t2=$(now)
  if grep -q ':[02]:' "$tmp/ours.out"; then echo "a $set puzzle lacks a single solution" >&2; exit 1; fi
  awk -v n="$n" -v a="$t0" -v b="$t1" -v c="$t2" -v s="$set" 'BEGIN {
    us = (b - a) * 1e6 / n; qq = (c - b) * 1e6 / n;
    printf "%-9s %5d puzzles: ours %8.1f us/puzzle, qqwing --solve %8.1f us/puzzle, ratio %.1fx\n", s, n, us, qq, qq / us }'
done

# The solver's tail: time per puzzle in process, best of five passes, count to two.
echo "== solver times per puzzle (median, 99th percentile, worst)"
for set in tests/bench/puzzles/minimal.txt tests/bench/puzzles/famous.txt \
           tests/bench/puzzles/very-hard.txt data/levels-expert; do
  printf '%-12s ' "$(basename "$set" .txt)"; "$tool" times <"$root/$set"
done

# qqwing's intermediate needs more than singles but no guessing (like medium); its expert needs
# guessing in qqwing's own solver, which knows nothing past pairs (like hard and expert together).
echo "== generating $count puzzles on one thread"
for pair in "medium:intermediate" "hard:expert" "expert:expert"; do
  band=${pair%%:*}; diff=${pair##*:}
  t0=$(now); "$tool" generate "$band" "$count" 1 >/dev/null; t1=$(now)
  qqwing --generate "$count" --difficulty "$diff" --one-line >/dev/null; t2=$(now)
  awk -v n="$count" -v a="$t0" -v b="$t1" -v c="$t2" -v s="$band" -v d="$diff" 'BEGIN {
    ours = n / (b - a); qq = n / (c - b);
    printf "ours %-6s (full ladder) %8.1f puzzles/s; qqwing %-12s %8.1f puzzles/s; ratio %.2fx\n", s, ours, d, qq, ours / qq }'
done
for band in hard expert; do
  t0=$(now); "$tool" generate "$band" "$count" 6 >/dev/null; t1=$(now)
  awk -v n="$count" -v a="$t0" -v b="$t1" -v s="$band" 'BEGIN { printf "ours %-6s on 6 threads %8.1f puzzles/s\n", s, n / (b - a) }'
done

echo "== benchmark suite"
"$build/tests/bench/puzzles/puzzles_bench" --benchmark_min_time=0.5
