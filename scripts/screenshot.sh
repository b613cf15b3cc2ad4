#!/usr/bin/env bash
# Saves a picture of a program in the middle of a bout: a virtual display of the chosen size,
# the scoring-machine stand-in serving strip 1 a fixed stream (names, photos, flags, a score of
# 4:2, the clock at 2:17 in the second period, a lit left lamp, a yellow card and the strip's
# pool sheet), and the program on it. screenshot-repeater.sh and screenshot-scoreboard.sh run
# it for their program and say what it shows.
#   ./scripts/screenshot.sh repeater|scoreboard [--size WxH] [PNG]
#       one screen (default PNG build/screenshots/PROGRAM-WxH.png)
#   --all          the screens of the program's usual sizes
#   --long-names   the longest names and clubs a board meets (the stand-in's --long-names),
#                  on the pool sheet and in the bout, instead of the usual ones
#   --panel        a desktop panel (tint2) on the display as well, to see the repeater's board
#                  cover it while it runs
# VEK_BUILD_DIR picks another build folder (default build; build-arm64's programs run through
# its emulator). Strip 1 must be free: stop the demo first.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/build.sh
. scripts/lib/programs.sh
. scripts/lib/display.sh
script_name=screenshot

program=${1:-}
case $program in
    repeater)
        binary=VekRepeater
        usual=(1024x768)
        all=(1024x768 1366x768 1920x1080 3840x2160)
        ;;
    scoreboard)
        binary=VekScoreboard
        usual=(1280x1024 1920x1080)
        all=("${usual[@]}")
        ;;
    *)
        sed -n '2,15p' "$0"
        exit 2
        ;;
esac
shift

build=${VEK_BUILD_DIR:-build}
long_names=0
panel=0
sizes=()
out=
while (($#)); do
    case $1 in
        --size | --size=*)
            size_option "$@"
            shift "$taken"
            ;;
        --all)
            sizes+=("${all[@]}")
            shift
            ;;
        --long-names)
            long_names=1
            shift
            ;;
        --panel)
            panel=1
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
((${#sizes[@]})) || sizes=("${usual[@]}")
check_sizes "${sizes[@]}"
if [ -n "$out" ] && ((${#sizes[@]} > 1)); then
    echo "screenshot: one PNG name goes with one size" >&2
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

build_missing "$binary" vek-scoring-machine vek-decode
# A cross build's programs (build-arm64) run through its emulator.
run=$(emulator_of "$build")

# The demo's pictures and pool sheet (with the longest names when asked): the stand-in writes
# them into its data folder as it starts, and the sheet as the first bout begins. Served on a
# strip no client listens for.
data=$work/VekTVdata
names=()
((long_names)) && names=(--long-names)
$run "$build/bin/vek-scoring-machine" demo "${names[@]}" --data "$data" --strip 127 \
    2>"$work/pictures.log" &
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
# The fencer of the pool sheet at a seat: name, country, club, its photo, flag and club logo.
side() {
    local fields
    mapfile -t fields < <($run "$build/bin/vek-decode" sheet "$data/strip127.veks" |
        python3 -c 'import json, sys
seat = json.load(sys.stdin)["FencerList"][int(sys.argv[1]) - 1]
print(seat["DisplayName"], seat["CountryCode"], seat["ClubName"], sep="\n")' "$1")
    ((${#fields[@]} == 3)) || fail "no fencer at seat $1 of the pool sheet"
    wire "${fields[0]}"
    wire "${fields[1]}"
    wire "${fields[2]}"
    wire "$data/pix/photo-$1.jpg"
    wire "$data/pix/flag-${fields[1]}.bmp"
    wire "$data/pix/club-$1.png"
}
stream=$work/moment.bin
{
    printf '\x01\x00\x00\x00\x00' # identity: an individual bout
    wire "$data/pix/logo.jpg"
    side 1
    side 3
    # status: clock white, sound on, yellow card right; 3 periods; 4:2; epee; no sound
    printf '\x02\x00\x43\x03\x04\x02\x00\x00\x01\xff\x00'
    # clock: 2:17, period 2, scoring armed, no sound, no non-combativity
    printf '\x04\x00\x02\x11\x00\x02\x00\xff\x00\x00'
    # touch: the left lamp lit, no sound
    printf '\x03\x00\x01\xff\x00'
    # score sheet: the strip's pool (the repeater has no use for it)
    printf '\x06\x00\x00'
    wire "$data/strip127.veks"
} >"$stream"

# One screen: a display of that size, the stand-in replaying the stream, the program, and the
# picture of the whole screen once the last message was served and painted.
shoot() {
    local size=$1 png=$2 own=() desktop=()
    # The desk's windows are ordinary windows, seen with their frames as an operator sees
    # them; the board is seen with a window manager when asked to cover a panel.
    if [ "$program" = scoreboard ] || ((panel)); then desktop+=(openbox); fi
    if ((panel)); then desktop+=(tint2); fi
    open_display "$size" "${desktop[@]}"

    : >"$work/standin.log"
    $run "$build/bin/vek-scoring-machine" replay "$stream" --strip 1 --rate 20 \
        2>"$work/standin.log" &
    own+=($!)
    pids+=($!)
    if [ "$program" = repeater ]; then
        DISPLAY=$display QT_QPA_PLATFORM=xcb VEK_FIRST_PAINT_MARKER=1 \
            $run "$build/bin/VekRepeater" 2>"$work/program.log" &
    else
        DISPLAY=$display QT_QPA_PLATFORM=xcb \
            $run "$build/bin/VekScoreboard" --strip 1 --connect 2>"$work/program.log" &
    fi
    own+=($!)
    pids+=($!)

    # Served whole to the program; then a moment for it to paint the last message (and for
    # the scoreboard to read and show the sheet).
    if [ "$program" = repeater ]; then
        wait_for "grep -q 'vek-first-paint' '$work/program.log'" 30
    fi
    wait_for "grep -q 'has the whole stream' '$work/standin.log'" 30
    sleep 2
    save_screen "$png"
    echo "$png"
    # The program, the stand-in and the display go before the next screen takes strip 1.
    for ((i = ${#own[@]} - 1; i >= 0; i--)); do
        kill -TERM "${own[i]}" 2>/dev/null || true
        wait "${own[i]}" 2>/dev/null || true
    done
    close_display
}

for size in "${sizes[@]}"; do
    shoot "$size" "${out:-$build/screenshots/$program-$size.png}"
done
