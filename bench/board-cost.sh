#!/usr/bin/env bash
# What following a bout costs a board: VekRepeater, and VekScoreboard showing a pool of 16, each
# on a virtual display of 1920x1080 of its own, while the scoring-machine stand-in feeds one
# bout: idle (the clock standing, the lamps out), the clock at 10 and at 100 messages a second,
# the lamps of both sides lit and put out every 2 s. Each run starts a fresh display, stand-in
# and program, lets them settle, then measures a window: the CPU share of one core taken by the
# program and by the display server (from the utime and stime of their /proc stat), and the
# program's proportional set size (PSS, from its smaps_rollup) at the end of the window.
#   ./bench/board-cost.sh [--seconds N] [--settle N] [--runs N] [--program NAME] [--out DIR]
#   --seconds N     the measured window of each run (default 30)
#   --settle N      seconds between the program taking the bout and the window (default 5)
#   --runs N        runs of each program and feed (default 3)
#   --clock-from S  the clock runs down from S seconds, over and over (default 10: below ten
#                   seconds it shows hundredths, so every clock message changes the board;
#                   180 shows whole seconds, a change once a second whatever the rate)
#   --program NAME  repeater or scoreboard: only that one (repeatable; default both)
#   --out DIR       logs, the figures of every run (runs.tsv) and the table (report.txt);
#                   default build/board-cost
# Prints, per program and feed, the median and the range (min-max) over the runs of the
# program's CPU % (and the part of it taken by its sound thread, which wakes every 5 ms to feed
# the audio device), the display server's CPU %, their sum, and the PSS in MB. Nothing else
# should run on the machine meanwhile. Exit status 77 when a tool or program is missing.
# VEK_BUILD_DIR picks another build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/programs.sh

script_name=board-cost
build=${VEK_BUILD_DIR:-build}
seconds=30
settle=5
runs=3
clock_from=10
programs=()
out=
while (($#)); do
    case $1 in
        --seconds | --settle | --runs | --clock-from | --program | --out)
            [ $# -ge 2 ] || {
                echo "board-cost: $1 needs a value" >&2
                exit 2
            }
            case $1 in
                --seconds) seconds=$2 ;;
                --settle) settle=$2 ;;
                --runs) runs=$2 ;;
                --clock-from) clock_from=$2 ;;
                --program) programs+=("$2") ;;
                --out) out=$2 ;;
            esac
            shift
            ;;
        -h | --help)
            sed -n '2,22s/^# \{0,1\}//p' "$0"
            exit 0
            ;;
        *)
            echo "board-cost: unknown option $1" >&2
            exit 2
            ;;
    esac
    shift
done
for n in "$seconds" "$settle" "$runs" "$clock_from"; do
    if [[ ! $n =~ ^[0-9]+$ ]]; then
        echo "board-cost: not a whole number of seconds or runs: $n" >&2
        exit 2
    fi
done
((seconds > 0 && runs > 0)) || {
    echo "board-cost: --seconds and --runs must be above 0" >&2
    exit 2
}
((${#programs[@]})) || programs=(repeater scoreboard)
for p in "${programs[@]}"; do
    case $p in
        repeater | scoreboard) ;;
        *)
            echo "board-cost: --program is repeater or scoreboard, not '$p'" >&2
            exit 2
            ;;
    esac
done
out=${out:-$build/board-cost}

# Strips no test uses, one for each program, so that a run never meets another's stand-in.
declare -A strip=([repeater]=733 [scoreboard]=735)
# The feeds: name, then the stand-in's --rate and --lamp-every.
feeds=("idle 0 0" "clock-10/s 10 2000" "clock-100/s 100 2000")
screen=1920x1080
pool=16

need_tools Xvfb python3 timeout
bin=$(cd "$build/bin" && pwd)
need_built VekRepeater VekScoreboard vek-scoring-machine

out=$(fresh_folder "$out")
data=$out/VekTVdata
hz=$(getconf CLK_TCK)

stop_all_at_exit

# What `start` gives a program.
limit=$((settle + seconds + 300))
app_program='' xvfb_program=''

# A virtual display of the screen's size on a free display number, which it writes to the file
# $1 once it takes clients; its name in `display`, its server's pid in `xvfb_program`.
new_display() {
    start xvfb Xvfb -displayfd 3 -screen 0 "${screen}x24" -br -nolisten tcp 3>"$1"
    wait_for "[ -s '$1' ]" 20
    display=:$(head -n 1 "$1")
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The ticks of the program's sound thread (SDL names it SDLAudioP<n>); 0 without one.
sound_ticks() {
    local task total=0
    for task in /proc/"$1"/task/*; do
        case $(cat "$task/comm" 2>/dev/null) in
            SDLAudio*) total=$((total + $(awk '{ print $14 + $15 }' "$task/stat"))) ;;
        esac
    done
    echo "$total"
}
pss_kb() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
now_ns() { date +%s%N; }

# One run: program $1, feed $2 (name, rate, lamp interval), run number $3. Appends a line to
# runs.tsv: program, feed, run, program CPU %, display server CPU %, PSS kB, and the share of
# the program's CPU % taken by its sound thread.
measure() {
    local program=$1 run=$3 feed rate lamps
    read -r feed rate lamps <<<"$2"
    local dir=$out/runs/$program-${feed//\//}-$run
    mkdir -p "$dir/runtime" "$dir/runtime-machine"
    chmod 700 "$dir/runtime" "$dir/runtime-machine"
    new_display "$dir/display"
    # The stand-in runs well past the window; it is stopped with the rest.
    start machine env XDG_RUNTIME_DIR="$dir/runtime-machine" "$bin/vek-scoring-machine" feed \
        --strip "${strip[$program]}" --rate "$rate" --lamp-every "$lamps" \
        --clock-from "$clock_from" --pool "$pool" --seconds $((limit - 30)) --data "$data" \
        >"$dir/machine.out" 2>"$dir/machine.err"
    wait_for "grep -q 'feed: ' '$dir/machine.err'" 60
    if [ "$program" = repeater ]; then
        repeater_folder "$dir" "${strip[repeater]}"
        start app env DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$dir/runtime" \
            SDL_AUDIODRIVER=dummy "$dir/repeater/VekRepeater" >"$dir/program.out" \
            2>"$dir/program.err"
    else
        start app env DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$dir/runtime" \
            "$bin/VekScoreboard" --strip "${strip[$program]}" --connect >"$dir/program.out" \
            2>"$dir/program.err"
    fi
    wait_for "grep -q 'greeted' '$dir/machine.err'" 60
    sleep "$settle"
    running "$app_program" || fail "$program stopped during the settle time (see $dir/program.err)"

    local app0 x0 s0 t0 app1 x1 s1 t1 pss
    app0=$(cpu_ticks "$app_program")
    x0=$(cpu_ticks "$xvfb_program")
    s0=$(sound_ticks "$app_program")
    t0=$(now_ns)
    sleep "$seconds"
    app1=$(cpu_ticks "$app_program")
    x1=$(cpu_ticks "$xvfb_program")
    s1=$(sound_ticks "$app_program")
    t1=$(now_ns)
    pss=$(pss_kb "$app_program")
    running "$app_program" || fail "$program stopped during the window (see $dir/program.err)"
    grep -q 'greeted' "$dir/machine.err" || fail "$program never took the bout"
    awk -v p="$program" -v f="$feed" -v r="$run" -v a=$((app1 - app0)) -v x=$((x1 - x0)) \
        -v ns=$((t1 - t0)) -v hz="$hz" -v pss="$pss" -v sd=$((s1 - s0)) 'BEGIN {
            s = ns / 1e9
            printf "%s\t%s\t%s\t%.2f\t%.2f\t%s\t%.2f\n", p, f, r, 100 * a / hz / s,
                100 * x / hz / s, pss, 100 * sd / hz / s
        }' >>"$out/runs.tsv"
    stop_all
}

printf 'program\tfeed\trun\tprogram_cpu_pct\txvfb_cpu_pct\tpss_kb\tsound_cpu_pct\n' >"$out/runs.tsv"
for program in "${programs[@]}"; do
    for feed in "${feeds[@]}"; do
        for ((run = 1; run <= runs; run++)); do
            note "$program, ${feed%% *}, run $run of $runs"
            measure "$program" "$feed" "$run"
        done
    done
done

python3 - "$out/runs.tsv" "$screen" "$seconds" "$settle" "$runs" "$pool" "$clock_from" \
    >"$out/report.txt" <<'EOF'
import csv, statistics, sys
path, screen, seconds, settle, runs, pool, clock_from = sys.argv[1:]
rows = list(csv.DictReader(open(path), delimiter="\t"))
names = {"repeater": "VekRepeater", "scoreboard": f"VekScoreboard (pool of {pool})"}
print(f"Xvfb {screen}; the clock from {clock_from} s, the lamps every 2 s; windows of {seconds} s "
      f"after {settle} s to settle, {runs} of each; CPU as % of one core; median (min-max)")
print()
head = ("program", "feed", "program CPU %", "of which sound", "Xvfb CPU %", "sum %", "PSS MB")
table = []
groups = {}
for row in rows:
    groups.setdefault((row["program"], row["feed"]), []).append(row)
def cell(values, digits):
    m = statistics.median(values)
    return f"{m:.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"
for (program, feed), group in groups.items():
    app = [float(r["program_cpu_pct"]) for r in group]
    xvfb = [float(r["xvfb_cpu_pct"]) for r in group]
    both = [a + x for a, x in zip(app, xvfb)]
    pss = [int(r["pss_kb"]) / 1024 for r in group]
    sound = [float(r["sound_cpu_pct"]) for r in group]
    table.append((names[program], feed, cell(app, 2), cell(sound, 2), cell(xvfb, 2), cell(both, 2),
                  cell(pss, 1)))
widths = [max(len(str(r[i])) for r in [head] + table) for i in range(len(head))]
for r in [head] + table:
    print("  ".join(str(v).ljust(w) for v, w in zip(r, widths)).rstrip())
EOF
cat "$out/report.txt"
note "every run's figures in $out/runs.tsv"
