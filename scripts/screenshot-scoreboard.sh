#!/usr/bin/env bash
# Saves a picture of the tournament desk in the middle of a bout: a virtual display of the
# chosen size with a window manager, the scoring-machine stand-in serving strip 1 a fixed
# stream (names, 4:2, the clock at 2:17 in the second period, a lit left lamp, a yellow card
# and the strip's pool sheet), and VekScoreboard started with --strip 1 --connect on it: the
# control window, the pool sheet and the live bout box (its own window below 1360 pixels,
# inside the sheet window above).
#   ./scripts/screenshot-scoreboard.sh [--size WxH] [PNG]
#       one screen (default PNG build/screenshots/scoreboard-WxH.png)
#   ./scripts/screenshot-scoreboard.sh
#       1280x1024 and 1920x1080, each into build/screenshots/
#   --long-names   the longest names a desk meets, instead of the usual ones
# VEK_BUILD_DIR picks another build folder (default build). Strip 1 must be free: stop the
# demo first.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VEK_BUILD_DIR:-build}
long_names=0
sizes=()
out=
while (($#)); do
    case $1 in
        --size)
            sizes+=("${2:?--size needs WxH}")
            shift 2
            ;;
        --size=*)
            sizes+=("${1#--size=}")
            shift
            ;;
        --long-names)
            long_names=1
            shift
            ;;
        -h | --help)
            sed -n '2,15p' "$0"
            exit 0
            ;;
        *)
            out=$1
            shift
            ;;
    esac
done
((${#sizes[@]})) || sizes=(1280x1024 1920x1080)
for size in "${sizes[@]}"; do
    if [[ ! $size =~ ^[0-9]+x[0-9]+$ ]]; then
        echo "screenshot-scoreboard: a size is WIDTHxHEIGHT, not '$size'" >&2
        exit 2
    fi
done
if [ -n "$out" ] && ((${#sizes[@]} > 1)); then
    echo "screenshot-scoreboard: one PNG name goes with one size" >&2
    exit 2
fi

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

if [ ! -x "$build/bin/VekScoreboard" ] || [ ! -x "$build/bin/vek-scoring-machine" ]; then
    cmake -S . -B "$build" -G Ninja >/dev/null
    cmake --build "$build" -j2 --target VekScoreboard vek-scoring-machine
fi

# Waits up to $2 seconds for the command $1 to succeed.
wait_for() {
    local deadline=$((SECONDS + $2))
    until eval "$1"; do
        if ((SECONDS >= deadline)); then
            echo "screenshot-scoreboard: timed out waiting for: $1" >&2
            exit 1
        fi
        sleep 0.1
    done
}

# The demo's pictures and pool sheet: the stand-in writes them into its data folder as it
# starts, and the sheet as the first bout begins. Served on a strip no client listens for.
data=$work/VekTVdata
"$build/bin/vek-scoring-machine" demo --data "$data" --strip 127 2>"$work/pictures.log" &
pictures=$!
pids+=("$pictures")
wait_for "[ -s '$data/strip127.veks' ]" 20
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
    if ((long_names)); then
        side "KOWALCZYK-WIERZBICKA Anna" "POL" "Akademicki Zwiazek Sportowy Warszawa" 1 GER
        side "VAN DER BERGHE-DE LA TOUR D'AUVERGNE Marie" "BEL" \
            "Cercle d'Escrime Saint-Maur-des-Fossés" 3 FRA
    else
        side "MÜLLER Jonas" "GER" "Fechtclub Bonn" 1 GER
        side "LAURENT Mathis" "FRA" "Cercle d'Escrime de Lyon" 3 FRA
    fi
    # status: clock white, sound on, yellow card right; 3 periods; 4:2; epee; no sound
    printf '\x02\x00\x43\x03\x04\x02\x00\x00\x01\xff\x00'
    # clock: 2:17, period 2, scoring armed, no sound, no non-combativity
    printf '\x04\x00\x02\x11\x00\x02\x00\xff\x00\x00'
    # touch: the left lamp lit, no sound
    printf '\x03\x00\x01\xff\x00'
    # score sheet: the strip's pool
    printf '\x06\x00\x00'
    wire "$data/strip127.veks"
} >"$stream"

# One screen: a display of that size, the stand-in replaying the stream, the scoreboard, and
# the picture of the whole screen once the last message was served and painted.
shoot() {
    local size=$1 png=$2 display=99 own=()
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    mkdir -p "$(dirname "$png")"
    Xvfb ":$display" -screen 0 "${size}x24" -br -nolisten tcp 2>"$work/xvfb.log" &
    own+=($!)
    pids+=($!)
    wait_for "[ -e /tmp/.X11-unix/X$display ]" 10
    # The desk's windows are ordinary windows: with their frames, as an operator sees them.
    DISPLAY=":$display" openbox >"$work/openbox.log" 2>&1 &
    own+=($!)
    pids+=($!)
    sleep 1

    : >"$work/standin.log"
    "$build/bin/vek-scoring-machine" replay "$stream" --strip 1 --rate 20 \
        2>"$work/standin.log" &
    own+=($!)
    pids+=($!)
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
        "$build/bin/VekScoreboard" --strip 1 --connect 2>"$work/scoreboard.log" &
    own+=($!)
    pids+=($!)

    # Served whole to the scoreboard; then a moment for the sheet to be read and painted.
    wait_for "grep -q 'has the whole stream' '$work/standin.log'" 30
    sleep 2
    DISPLAY=":$display" import -window root "$png"
    echo "$png"
    # The scoreboard, the stand-in and the display go before the next screen takes strip 1.
    for ((i = ${#own[@]} - 1; i >= 0; i--)); do
        kill -TERM "${own[i]}" 2>/dev/null || true
        wait "${own[i]}" 2>/dev/null || true
    done
}

for size in "${sizes[@]}"; do
    shoot "$size" "${out:-$build/screenshots/scoreboard-$size.png}"
done
