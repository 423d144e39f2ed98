#!/usr/bin/env bash
# The game side by side with the desktop peer sgt-solo under one Xvfb, several rounds
# round-robin (see peer_bench.py for the figures). Packages: scripts/bench-setup.
# Usage: peer.sh [path/to/sudoku] (default: the release build). ROUNDS (default 5), IDLE
# (seconds, default 10) and SAMPLES (inputs per round, default 5) tune it. Sound is on
# through SDL's dummy audio driver unless SDL_AUDIODRIVER names another: it runs SDL's mixing
# thread as a real device would. PEER=none runs the game's rounds alone (its figures without
# the peer's column).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
bin=${1:-$root/build/release/src/app/sudoku}
peer=${PEER:-/usr/games/sgt-solo}
if [[ ! -x $bin ]]; then
    echo "peer.sh: no game binary at $bin (build the release preset first)" >&2
    exit 1
fi
tools=(xvfb-run xdotool cc)
[[ $peer == none ]] || tools+=("$peer")
for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "peer.sh: $tool is missing (run scripts/bench-setup)" >&2
        exit 1
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/xwatch" "$root/tests/bench/e2e/xwatch.c" -lX11 -lXdamage -lXi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} PYTHONDONTWRITEBYTECODE=1
# No window manager: both windows sit at the top left, the peer's keys go to the window
# under the pointer.
# Debian's own python3, which has python3-xlib.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" /usr/bin/python3 \
    "$root/tests/bench/e2e/peer_bench.py" --game "$bin" --peer "$peer" --xwatch "$work/xwatch" \
    --rounds "${ROUNDS:-5}" --idle "${IDLE:-10}" --samples "${SAMPLES:-5}"
