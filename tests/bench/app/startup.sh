#!/usr/bin/env bash
# Cold start of the game to the first drawn frame of the main menu (median of N runs, each
# with a fresh data folder), headless and in a window under Xvfb, and the resident memory
# once the menu is shown. Usage: startup.sh [path/to/sudoku] (default: the release build).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
window_only=no
if [[ ${1:-} == --window-only ]]; then
    window_only=yes
    shift
fi
bin=${1:-$root/build/release/src/app/sudoku}
runs=${RUNS:-10}
if [[ ! -x $bin ]]; then
    echo "startup.sh: no game binary at $bin (build the release preset first)" >&2
    exit 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game's pid under `pid` (itself, or a descendant when a wrapper started it).
game_pid() {
    local pid=$1 child
    if [[ $(cat "/proc/$pid/comm" 2>/dev/null) == sudoku ]]; then
        echo "$pid"
        return
    fi
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
        game_pid "$child"
    done
}

# One cold start: prints "<milliseconds> <resident kB>".
one_run() {
    local data=$work/data-$RANDOM-$RANDOM start reply1 reply2 end pid rss
    start=$EPOCHREALTIME
    coproc GAME { "$@" --automation --data-dir "$data" 2>/dev/null; }
    # Frames until the menu has taken over from the entry scene; each advance answers after
    # its last frame was drawn.
    local tries=0
    while :; do
        # One command at a time: the next is sent once the previous has answered.
        printf 'advance 0.017\n' >&"${GAME[1]}"
        read -r -t 10 reply1 <&"${GAME[0]}" || reply1=
        [[ -n $reply1 ]] && printf 'tree\n' >&"${GAME[1]}"
        if [[ -z $reply1 ]] || ! read -r -t 10 reply2 <&"${GAME[0]}"; then
            echo "startup.sh: no answer within 10 s; run dropped" >&2
            kill "$GAME_PID" 2>/dev/null || true
            wait "$GAME_PID" 2>/dev/null || true
            echo "failed"
            return
        fi
        [[ $reply2 == *MainMenuScene* ]] && break
        if ((++tries > 100)); then
            echo "startup.sh: the main menu was not shown: ${reply2:0:200}" >&2
            exit 1
        fi
    done
    end=$EPOCHREALTIME
    pid=$(game_pid "$GAME_PID" | head -n1)
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    printf 'quit\n' >&"${GAME[1]}"
    wait "$GAME_PID" 2>/dev/null || true
    awk -v s="$start" -v e="$end" -v r="${rss:-0}" 'BEGIN { printf "%.1f %d\n", (e - s) * 1000, r }'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

report() {
    local label=$1
    shift
    local results=() i r failed=0
    for ((i = 0; i < runs; i++)); do
        r=$(one_run "$@")
        if [[ $r == failed ]]; then
            failed=$((failed + 1))
        else
            results+=("$r")
        fi
    done
    if ((${#results[@]} == 0)); then
        printf '%-9s no run reached the menu\n' "$label"
        return
    fi
    local ms rss
    ms=$(printf '%s\n' "${results[@]}" | awk '{print $1}' | median)
    rss=$(printf '%s\n' "${results[@]}" | awk '{print $2}' | median)
    printf '%-9s start to first menu frame: median %s ms of %d runs; resident memory %s MB%s\n' \
        "$label" "$ms" "${#results[@]}" "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')" \
        "$( ((failed)) && echo " ($failed runs stalled)")"
}

if [[ $window_only == yes ]]; then
    report window "$bin"
    # The same with the GL renderer the game used to take (under Xvfb that is Mesa's
    # llvmpipe, whose start-up and libraries dominate both figures).
    SDL_RENDER_DRIVER=opengl report "window/gl" "$bin"
    exit 0
fi
report headless "$bin" --headless
# One X server for all window runs, so its own start-up is not counted.
if command -v xvfb-run >/dev/null; then
    xvfb-run -a "${BASH_SOURCE[0]}" --window-only "$bin"
else
    echo "window    skipped: xvfb-run is not installed"
fi
