#!/usr/bin/env bash
# Synthesises the game's sound effects and music loops into res/sounds (sox + lame).
#
# Everything is tuned to A major so the effects sit together: the button click and the
# cell tap are short pitched transients, the right-answer chime rises A5 -> C#6 -> E6 and
# the wrong-answer knock is a muted low A. Each effect is normalised to the same RMS level
# with its peak kept well below full scale, so no effect is louder than another and none
# clips. Run from anywhere: ./tools/sounds/make-sounds.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/res/sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

rate=44100
sx() { sox -R -q -V1 "$@"; }

# One partial: frequency, length, amplitude, decay shape (sox fade type), attack.
partial() { # file freq len amp [attack]
    local f="$1" freq="$2" len="$3" amp="$4" att="${5:-0.002}"
    sx -n -r "$rate" -c 1 -b 16 "$f" synth "$len" sine "$freq" vol "$amp" fade p "$att" "$len" "$len"
}

# Brings a file to the target RMS level (dBFS), never letting its peak pass the ceiling.
level() { # in out target_rms peak_ceiling
    local in="$1" dst="$2" target="$3" ceiling="$4" rms pk gain
    rms=$(sox "$in" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}')
    pk=$(sox "$in" -n stats 2>&1 | awk '/Pk lev dB/ {print $4}')
    gain=$(awk -v t="$target" -v r="$rms" -v p="$pk" -v c="$ceiling" \
        'BEGIN { g = t - r; if (p + g > c) g = c - p; printf "%.2f", g }')
    sx "$in" "$dst" gain "$gain"
}

mp3() { # wav mp3 bitrate
    lame --quiet --noreplaygain -m m -b "$3" --resample 44.1 "$1" "$2"
}

# --- Button click: a bright, very short tick (A6 with a touch of noise), 45 ms.
partial "$tmp/c1.wav" 1760 0.045 0.6 0.001
sx -n -r "$rate" -c 1 -b 16 "$tmp/c2.wav" synth 0.012 pinknoise vol 0.25 fade p 0.001 0.012 0.011
sx "$tmp/c2.wav" "$tmp/c2p.wav" pad 0 0.033
sx -m "$tmp/c1.wav" "$tmp/c2p.wav" "$tmp/click.wav" highpass 600 fade 0 0.045 0.01

# --- Cell tap: a wooden knock, E5 with the inharmonic overtone of a wood block, 90 ms.
partial "$tmp/w1.wav" 659.26 0.09 0.7 0.001
partial "$tmp/w2.wav" 1825 0.035 0.3 0.001
sx "$tmp/w2.wav" "$tmp/w2p.wav" pad 0 0.055
sx -m "$tmp/w1.wav" "$tmp/w2p.wav" "$tmp/tap.wav" lowpass 3000 fade 0 0.09 0.02

# --- Right answer: a soft rising chime A5 -> C#6 -> E6, bell-like partials, 210 ms.
note() { # file freq len offset
    partial "$tmp/n1.wav" "$2" "$3" 0.6 0.004
    partial "$tmp/n2.wav" "$(awk -v f="$2" 'BEGIN{print f*2}')" "$3" 0.15 0.004
    partial "$tmp/n3.wav" "$(awk -v f="$2" 'BEGIN{print f*3}')" "$(awk -v l="$3" 'BEGIN{print l/2}')" 0.05 0.004
    sx -m "$tmp/n1.wav" "$tmp/n2.wav" "$tmp/n3.wav" "$tmp/nm.wav"
    sx "$tmp/nm.wav" "$1" pad "$4" 0
}
note "$tmp/r1.wav" 880.00 0.11 0.00
note "$tmp/r2.wav" 1108.73 0.11 0.05
note "$tmp/r3.wav" 1318.51 0.11 0.10
sx -m "$tmp/r1.wav" "$tmp/r2.wav" "$tmp/r3.wav" "$tmp/right.wav" trim 0 0.21 fade 0 0.21 0.04

# --- Wrong answer: a low muted knock, A2 with a falling pitch and a dull body, 160 ms.
sx -n -r "$rate" -c 1 -b 16 "$tmp/k1.wav" synth 0.16 sine 130:98 vol 0.8 fade p 0.002 0.16 0.15
partial "$tmp/k2.wav" 220 0.06 0.25 0.002
sx "$tmp/k2.wav" "$tmp/k2p.wav" pad 0 0.10
sx -m "$tmp/k1.wav" "$tmp/k2p.wav" "$tmp/wrong.wav" lowpass 500 fade 0 0.16 0.03

# --- Completed row, column or block: the right-answer chime run up to the octave,
# A5 -> C#6 -> E6 -> A6, quicker and brighter, 280 ms.
note "$tmp/s1.wav" 880.00 0.12 0.00
note "$tmp/s2.wav" 1108.73 0.12 0.045
note "$tmp/s3.wav" 1318.51 0.12 0.09
note "$tmp/s4.wav" 1760.00 0.15 0.135
sx -m "$tmp/s1.wav" "$tmp/s2.wav" "$tmp/s3.wav" "$tmp/s4.wav" "$tmp/set.wav" trim 0 0.28 fade 0 0.28 0.06

# --- A digit used up: E6 and A6 struck together, a small bell, 260 ms.
note "$tmp/d1.wav" 1318.51 0.26 0.00
note "$tmp/d2.wav" 1760.00 0.26 0.00
sx -m "$tmp/d1.wav" "$tmp/d2.wav" "$tmp/digit.wav" trim 0 0.26 fade 0 0.26 0.1

# --- A hint: a soft shimmer, C#7 over A6 with a slow attack, 220 ms.
partial "$tmp/h1.wav" 1760.00 0.22 0.4 0.04
partial "$tmp/h2.wav" 2217.46 0.18 0.25 0.04
sx "$tmp/h2.wav" "$tmp/h2p.wav" pad 0.04 0
sx -m "$tmp/h1.wav" "$tmp/h2p.wav" "$tmp/hint.wav" trim 0 0.22 fade 0 0.22 0.08

# Same loudness for all; the wrong knock is low, so it may take a little more gain.
level "$tmp/click.wav" "$tmp/click-n.wav" -18 -3
level "$tmp/tap.wav" "$tmp/tap-n.wav" -18 -3
level "$tmp/right.wav" "$tmp/right-n.wav" -18 -3
level "$tmp/wrong.wav" "$tmp/wrong-n.wav" -17 -3
level "$tmp/set.wav" "$tmp/set-n.wav" -18 -3
level "$tmp/digit.wav" "$tmp/digit-n.wav" -18 -3
level "$tmp/hint.wav" "$tmp/hint-n.wav" -19 -3

mp3 "$tmp/click-n.wav" "$out/btnClicked.mp3" 64
mp3 "$tmp/tap-n.wav" "$out/TileTouched.mp3" 64
mp3 "$tmp/right-n.wav" "$out/RightAnswer.mp3" 64
mp3 "$tmp/wrong-n.wav" "$out/WrongAnswer.mp3" 64
mp3 "$tmp/set-n.wav" "$out/SetCompleted.mp3" 64
mp3 "$tmp/digit-n.wav" "$out/DigitCompleted.mp3" 64
mp3 "$tmp/hint-n.wav" "$out/HintUsed.mp3" 64

# --- Music: a calm loop of soft plucked arpeggios over a sine pad.
# chord() writes one bar: a pad of the chord's three notes and an eight-note arpeggio.
bar=6        # seconds per chord
step=0.75    # seconds per arpeggio note
chord() { # out n1 n2 n3 (note names, sox style)
    local dst="$1"
    shift
    sx -n -r "$rate" -c 1 -b 16 "$tmp/pad.wav" synth "$bar" sine "$1" synth "$bar" sine mix "$2" \
        synth "$bar" sine mix "$3" vol 0.18 fade h 1.5 "$bar" 1.5
    local seq=("$1" "$2" "$3" "$2" "$1" "$3" "$2" "$3") files=() i=0 n
    for n in "${seq[@]}"; do
        sx -n -r "$rate" -c 1 -b 16 "$tmp/a$i.wav" synth "$step" pluck "$n" pitch 1200 vol 0.35 \
            fade 0.005 "$step" 0.2
        files+=("$tmp/a$i.wav")
        i=$((i + 1))
    done
    sx "${files[@]}" "$tmp/arp.wav"
    sx -m "$tmp/pad.wav" "$tmp/arp.wav" "$dst"
}
song() { # out bitrate chord... (each chord as "n1 n2 n3")
    local dst="$1" rate_kbps="$2" bars=() c k=0
    shift 2
    for c in "$@"; do
        # shellcheck disable=SC2086
        chord "$tmp/bar$k.wav" $c
        bars+=("$tmp/bar$k.wav")
        k=$((k + 1))
    done
    sx "${bars[@]}" "$tmp/song.wav" lowpass 4000 reverb 30 50 60 gain -n -10
    mp3 "$tmp/song.wav" "$dst" "$rate_kbps"
}
# Main menu: I - vi - IV - V in A major. Gameplay: a quieter I - IV - vi - IV.
song "$out/SudokuMainMenu.mp3" 48 "A3 C#4 E4" "F#3 A3 C#4" "D3 F#3 A3" "E3 G#3 B3"
song "$out/SudokuGameplay.mp3" 48 "A3 C#4 E4" "D3 F#3 A3" "F#3 A3 C#4" "D3 F#3 A3"

for f in "$out"/*.mp3; do
    printf '%-22s %6.3f s\n' "$(basename "$f")" "$(soxi -D "$f")"
done
