#!/usr/bin/env bash
# The instructions VekRepeater executes a second while it follows a bout, counted by valgrind's
# callgrind (for machines without hardware counters, where `perf stat` says "not supported"):
# the feeds of bench/board-cost.sh (idle; the clock at 10 and at 100 messages a second, run down
# from ten seconds, the lamps every 2 s), on a virtual display of 1920x1080. Each run starts a
# fresh display, stand-in and program under callgrind with counting off, waits until the
# program took the bout and a settle time passed, then counts a window of wall-clock time.
# Counts are of instructions, so they hold whatever else the machine does, as long as the
# program kept up with its feed under callgrind (some 50 times slower than without): the
# report says what share of a core callgrind took in the window; near 100 % it fell behind,
# and the count is then too low.
#   ./bench/board-instructions.sh [--seconds N] [--settle N] [--out DIR]
#   --seconds N   the counted window (default 30)
#   --settle N    seconds after the program took the bout before counting (default 10)
#   --out DIR     logs, callgrind's files and the table (report.txt); default
#                 build/board-instructions
# Exit status 77 when a tool or program is missing. VEK_BUILD_DIR picks another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/programs.sh

script_name=board-instructions
build=${VEK_BUILD_DIR:-build}
seconds=30
settle=10
out=
while (($#)); do
    case $1 in
        --seconds | --settle | --out)
            [ $# -ge 2 ] || fail "$1 needs a value"
            case $1 in
                --seconds) seconds=$2 ;;
                --settle) settle=$2 ;;
                --out) out=$2 ;;
            esac
            shift
            ;;
        -h | --help)
            sed -n '2,17s/^# \{0,1\}//p' "$0"
            exit 0
            ;;
        *) fail "unknown option $1" ;;
    esac
    shift
done
[[ $seconds =~ ^[1-9][0-9]*$ && $settle =~ ^[0-9]+$ ]] ||
    fail "--seconds and --settle are whole numbers of seconds (--seconds above 0)"
out=${out:-$build/board-instructions}

strip=737
feeds=("idle 0 0" "clock-10/s 10 2000" "clock-100/s 100 2000")

need_tools Xvfb valgrind callgrind_control timeout
bin=$(cd "$build/bin" && pwd)
need_built VekRepeater vek-scoring-machine
out=$(fresh_folder "$out")
hz=$(getconf CLK_TCK)
stop_all_at_exit
# Under callgrind the program starts slowly: minutes before it takes the bout.
limit=$((settle + seconds + 600))
app_program='' xvfb_program=''

# The ticks of the whole process, every thread.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# One run of feed $1 (name, rate, lamp interval): a line of report.tsv.
count() {
    local feed rate lamps
    read -r feed rate lamps <<<"$1"
    local dir=$out/${feed//\//}
    mkdir -p "$dir/runtime" "$dir/runtime-machine"
    chmod 700 "$dir/runtime" "$dir/runtime-machine"
    start xvfb Xvfb -displayfd 3 -screen 0 1920x1080x24 -br -nolisten tcp 3>"$dir/display"
    wait_for "[ -s '$dir/display' ]" 20
    start machine env XDG_RUNTIME_DIR="$dir/runtime-machine" "$bin/vek-scoring-machine" feed \
        --strip "$strip" --rate "$rate" --lamp-every "$lamps" --clock-from 10 \
        --seconds $((limit - 30)) --data "$dir/VekTVdata" >"$dir/machine.out" 2>"$dir/machine.err"
    wait_for "grep -q 'feed: ' '$dir/machine.err'" 60
    repeater_folder "$dir" "$strip"
    start app env DISPLAY=":$(head -n 1 "$dir/display")" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$dir/runtime" SDL_AUDIODRIVER=dummy \
        valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$dir/callgrind.out" \
        "$dir/repeater/VekRepeater" >"$dir/program.out" 2>"$dir/program.err"
    wait_for "grep -q 'greeted' '$dir/machine.err'" 400
    sleep "$settle"
    running "$app_program" || fail "VekRepeater stopped (see $dir/program.err)"
    callgrind_control --zero "$app_program" >/dev/null
    callgrind_control --instr=on "$app_program" >/dev/null
    local ticks0 t0 ticks1 t1
    ticks0=$(cpu_ticks "$app_program")
    t0=$(date +%s%N)
    sleep "$seconds"
    callgrind_control --instr=off "$app_program" >/dev/null
    ticks1=$(cpu_ticks "$app_program")
    t1=$(date +%s%N)
    callgrind_control --dump="window" "$app_program" >/dev/null
    local dump
    dump=$(ls "$dir"/callgrind.out.* | head -n 1)
    local ir
    ir=$(awk '/^totals:/ { print $2; exit }' "$dump")
    [ -n "$ir" ] || fail "no count in $dump"
    awk -v f="$feed" -v ir="$ir" -v ns=$((t1 - t0)) -v ticks=$((ticks1 - ticks0)) -v hz="$hz" \
        'BEGIN { s = ns / 1e9; printf "%s\t%.0f\t%.1f\t%.0f\n", f, ir / s, s, 100 * ticks / hz / s }' \
        >>"$out/report.tsv"
    stop_all
}

printf 'feed\tinstructions_per_s\twindow_s\tcallgrind_cpu_pct\n' >"$out/report.tsv"
for feed in "${feeds[@]}"; do
    note "${feed%% *}"
    count "$feed"
done
{
    echo "VekRepeater on Xvfb 1920x1080, callgrind over ${seconds} s after ${settle} s to settle"
    column -t -s $'\t' "$out/report.tsv"
} | tee "$out/report.txt"
