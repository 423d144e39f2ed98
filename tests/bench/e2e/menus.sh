#!/usr/bin/env bash
# The way into a game, headless and in a window under Xvfb: cold start to an interactive
# main menu, main menu to a playable board, resident memory while playing (median of $RUNS,
# default 10). Usage: menus.sh [path/to/sudoku] (default: the release build).
# In a window the menu-to-board figure includes the 0.5 s slide to the difficulty screen.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
bin=${1:-$root/build/release/src/app/sudoku}
runs=${RUNS:-10}
if [[ ! -x $bin ]]; then
    echo "menus.sh: no game binary at $bin (build the release preset first)" >&2
    exit 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} PYTHONDONTWRITEBYTECODE=1
python3 "$root/tests/bench/e2e/menus_bench.py" "$bin" --runs "$runs"
if command -v xvfb-run >/dev/null; then
    xvfb-run -a python3 "$root/tests/bench/e2e/menus_bench.py" "$bin" --runs "$runs" --window
    # Under Xvfb SDL's GL renderer is a software GL with large buffers; SDL's own software
    # renderer is what a machine without a GPU would use.
    SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 xvfb-run -a python3 \
        "$root/tests/bench/e2e/menus_bench.py" "$bin" --runs "$runs" --window --label window/sw
else
    echo "window   skipped: xvfb-run is not installed"
fi
