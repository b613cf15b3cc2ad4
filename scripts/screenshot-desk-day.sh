#!/usr/bin/env bash
# Pictures of the tournament desk through a day of sheets on one strip: the scoring-machine
# stand-in plays its day on strip 1 (vek-scoring-machine demo --day: a pool of 8, a pool of 16,
# a table of 16, a table of 8 "Best 2 of 3", a team relay, then a pool of 8 again) with the
# longest names a desk meets, and VekScoreboard --strip 1 --connect follows it on a virtual
# display of the chosen size with a window manager. After each change of sheet, once the
# sheet's window is on the screen, a picture of the whole screen goes into the folder:
# WxH-N-WHAT.png (1280x1024-3-table-of-16.png).
#   ./scripts/screenshot-desk-day.sh [--size WxH]... [FOLDER]
#       default: 1280x1024 and 1920x1080, into build/screenshots/desk-day/
#   --usual-names  the usual names instead of the longest
#   --sheets N     the pictures of the first N sheets (default 6: the day and the pool of 8
#                  that starts the next; 11 takes the next round too, its table of 8 plain)
#   --speed N      the day played N times faster than real time (default 5): at 1 a day's
#                  six sheets take about thirteen minutes
# VEK_BUILD_DIR picks another build folder (default build). Strip 1 must be free: stop the
# demo first.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/build.sh
. scripts/lib/programs.sh
. scripts/lib/display.sh
script_name=screenshot-desk-day

usage() { sed -n '2,17p' "$0"; }
build=${VEK_BUILD_DIR:-build}
sizes=()
names=(--long-names)
sheets=6
speed=5
out=
while (($#)); do
    case $1 in
        --size | --size=*)
            size_option "$@"
            shift "$taken"
            ;;
        --usual-names)
            names=()
            shift
            ;;
        --speed)
            speed=${2:?--speed needs a number}
            shift 2
            ;;
        --sheets)
            sheets=${2:?--sheets needs a number}
            shift 2
            ;;
        -h | --help)
            usage
            exit 0
            ;;
        -*)
            usage >&2
            exit 2
            ;;
        *)
            out=$1
            shift
            ;;
    esac
done
((${#sizes[@]})) || sizes=(1280x1024 1920x1080)
check_sizes "${sizes[@]}"
out=${out:-$build/screenshots/desk-day}
[[ $sheets =~ ^[1-9][0-9]*$ ]] || fail "--sheets needs a number above 0, not '$sheets'"
# The longest a sheet takes.
sheet_limit=$(awk -v speed="$speed" 'BEGIN { if (speed > 0) print int(900 / speed) + 60 }')
[ -n "$sheet_limit" ] || fail "--speed needs a number above 0, not '$speed'"

need_tools Xvfb openbox import xwininfo xprop
build_missing VekScoreboard vek-scoring-machine
mkdir -p "$out"
work=$(mktemp -d)
stop() {
    stop_all
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The title of the window a sheet is shown in, by what the stand-in calls the sheet.
window_title() {
    case $1 in
        pool*) echo "Pool Score Sheet" ;;
        "table of 16"*) echo "Table of Sixteen" ;;
        table*) echo "DE Final Score Sheet" ;;
        team*) echo "Team Round" ;;
        *) fail "no window known for the sheet '$1'" ;;
    esac
}

# The day on a screen of one size: a picture after each change of sheet.
day() {
    local size=$1 n line name title ids shown=none slug png log=$work/standin-$1.log
    open_display "$size" openbox
    # The desk first, so that it is listening when the strip announces itself.
    DISPLAY=$display QT_QPA_PLATFORM=xcb \
        "$build/bin/VekScoreboard" --strip 1 --connect 2>"$work/program-$size.log" &
    pids+=($!)
    "$build/bin/vek-scoring-machine" demo --day "${names[@]}" --speed "$speed" --strip 1 \
        --data "$work/VekTVdata-$size" 2>"$log" &
    pids+=($!)
    wait_for "grep -q 'client 1 greeted' '$log'" 30
    for ((n = 1; n <= sheets; n++)); do
        # The stand-in says each change of sheet as it begins ("sheet 3: table of 16"); the
        # desk then reads the sheet and shows its window in place of the one before.
        wait_for "grep -q '^vek-scoring-machine: sheet $n: ' '$log'" "$sheet_limit"
        line=$(grep "^vek-scoring-machine: sheet $n: " "$log")
        name=${line#*: sheet "$n": }
        title=$(window_title "$name")
        wait_for "[ -n \"\$(viewable_windows '$title' | grep -vx '$shown')\" ]" 30
        ids=$(viewable_windows "$title")
        shown=$(grep -m 1 -vx "$shown" <<<"$ids")
        # A window just mapped paints at once, but says nothing when it has: a moment for it.
        sleep 0.5
        slug=$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]' | tr -cs 'a-z0-9' '-')
        png=$out/$size-$n-${slug%-}.png
        save_screen "$png"
        echo "$png"
        if grep -q "^vek-scoring-machine: sheet $((n + 1)): " "$log"; then
            note "sheet $((n + 1)) began before the picture of sheet $n was taken: try a lower --speed"
        fi
    done
    stop_all
    display_pids=()
}

for size in "${sizes[@]}"; do
    day "$size"
done
