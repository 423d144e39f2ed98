#!/usr/bin/env bash
# Watch the game play itself: a whole game from the main menu to the result and home.
#   tests/e2e/watch.sh                      in a window (needs a display), at a human pace
#   tests/e2e/watch.sh --shots /tmp/shots   headless, a screenshot of every step
# Other options: --difficulty flash|easy|medium|hard|expert, --pro, --pace SECONDS.
# The game binary: $SUDOKU_BINARY, else the release build, else the dev build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bin=${SUDOKU_BINARY:-}
if [[ -z $bin ]]; then
    for candidate in "$root/build/release/src/app/sudoku" "$root/build/dev/src/app/sudoku"; do
        if [[ -x $candidate ]]; then
            bin=$candidate
            break
        fi
    done
fi
if [[ -z $bin || ! -x $bin ]]; then
    echo "watch.sh: no game binary; build it first (cmake --preset release && cmake --build build/release)" >&2
    exit 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} PYTHONDONTWRITEBYTECODE=1
exec python3 "$root/tests/e2e/watch.py" --binary "$bin" "$@"
