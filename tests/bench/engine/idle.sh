#!/usr/bin/env bash
# Idle CPU of the engine's window loop: runs the engine demo (a title, a button and a clock
# label ticking once a second, as on the board) under a virtual X display for 10 s with no
# input, and prints the CPU time it used as a share of one core.
# Usage: tests/bench/engine/idle.sh [path/to/engine_demo] [seconds]
set -euo pipefail
cd "$(dirname "$0")/../../.."
demo=${1:-build/release/tests/engine/engine_demo}
seconds=${2:-10}
if [ ! -x "$demo" ]; then
  echo "idle.sh: no demo at $demo (build the release preset first)" >&2
  exit 1
fi
if [ -z "${IDLE_INNER:-}" ]; then
  exec env IDLE_INNER=1 xvfb-run -a "$0" "$demo" "$seconds"
fi

export SDL_AUDIODRIVER=dummy
"$demo" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep 1  # start-up (window, fonts, first frames) is not idle time
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
start=$(cpu)
t0=$(date +%s.%N)
sleep "$seconds"
end=$(cpu)
t1=$(date +%s.%N)
kill "$pid"
wait "$pid" 2>/dev/null || true
trap - EXIT
awk -v s="$start" -v e="$end" -v hz="$ticks" -v t0="$t0" -v t1="$t1" 'BEGIN {
  used = (e - s) / hz; wall = t1 - t0;
  printf "idle: %.3f s CPU in %.1f s wall = %.2f %% of one core\n", used, wall, 100 * used / wall
}'
