#!/usr/bin/env bash
# Saves a picture of the repeater board in the middle of a bout: a virtual 1024x768 display,
# the scoring-machine stand-in serving strip 1 a fixed stream (names, photos, flags, a score of
# 4:2, the clock at 2:17 in the second period and a lit left lamp), and VekRepeater on it.
#   ./scripts/screenshot-repeater.sh [PNG]   (default build/screenshots/repeater-1024x768.png)
# VEK_BUILD_DIR picks another build folder (default build). Strip 1 must be free: stop the
# demo first.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VEK_BUILD_DIR:-build}
out=${1:-$build/screenshots/repeater-1024x768.png}
mkdir -p "$(dirname "$out")"

pids=()
work=$(mktemp -d)
stop() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ ! -x "$build/bin/VekRepeater" ] || [ ! -x "$build/bin/vek-scoring-machine" ]; then
    cmake -S . -B "$build" -G Ninja >/dev/null
    cmake --build "$build" -j2 --target VekRepeater vek-scoring-machine
fi

# Waits up to $2 seconds for the command $1 to succeed.
wait_for() {
    local deadline=$((SECONDS + $2))
    until eval "$1"; do
        if ((SECONDS >= deadline)); then
            echo "screenshot-repeater: timed out waiting for: $1" >&2
            exit 1
        fi
        sleep 0.1
    done
}

# The demo's pictures: the stand-in writes them into its data folder as it starts.
data=$work/VekTVdata
"$build/bin/vek-scoring-machine" demo --data "$data" --strip 1 2>"$work/pictures.log" &
pictures=$!
pids+=("$pictures")
wait_for "grep -q 'demo bout' '$work/pictures.log'" 20
kill -TERM "$pictures"
wait "$pictures" 2>/dev/null || true

# A wire string: its length as four bytes, least significant first, then Windows-1252 text.
wire() {
    local n
    n=$(printf '%s' "$1" | iconv -f UTF-8 -t CP1252 | wc -c)
    printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8 & 255)))\\x00\\x00"
    printf '%s' "$1" | iconv -f UTF-8 -t CP1252
}
side() {  # name, country, club, seat, country code
    wire "$1"
    wire "$2"
    wire "$3"
    wire "$data/pix/photo-$4.jpg"
    wire "$data/pix/flag-$5.bmp"
    wire "$data/pix/club-$4.png"
}
stream=$work/moment.bin
{
    printf '\x01\x00\x00\x00\x00' # identity: an individual bout
    wire "$data/pix/logo.jpg"
    side "MÜLLER Jonas" "GER" "Fechtclub Bonn" 1 GER
    side "LAURENT Mathis" "FRA" "Cercle d'Escrime de Lyon" 3 FRA
    # status: clock white, sound on, yellow card right; 3 periods; 4:2; epee; no sound
    printf '\x02\x00\x43\x03\x04\x02\x00\x00\x01\xff\x00'
    # clock: 2:17, period 2, scoring armed, no sound, no non-combativity
    printf '\x04\x00\x02\x11\x00\x02\x00\xff\x00\x00'
    # touch: the left lamp lit, no sound
    printf '\x03\x00\x01\xff\x00'
} >"$stream"

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -br -nolisten tcp 2>"$work/xvfb.log" &
pids+=($!)
wait_for "[ -e /tmp/.X11-unix/X$display ]" 10
export DISPLAY=":$display"

"$build/bin/vek-scoring-machine" replay "$stream" --strip 1 --rate 20 2>"$work/standin.log" &
pids+=($!)
QT_QPA_PLATFORM=xcb "$build/bin/VekRepeater" 2>"$work/repeater.log" &
pids+=($!)

# Served whole to the repeater; then a moment for the board to paint the last message.
wait_for "grep -q 'has the whole stream' '$work/standin.log'" 30
sleep 1
import -window root "$out"
echo "$out"
