#!/usr/bin/env bash
# The README's first command: installs what is missing, builds, and runs the demo: the
# scoring-machine stand-in plays a bout on a strip, VekScoreboard connects to it and
# VekRepeater shows it (with a display); --decode also prints the bout decoded as it arrives,
# which is all the demo does without a display. Other options go to the stand-in
# (./scripts/demo.sh --strip 5 --rate 20; see build/bin/vek-scoring-machine --help); --strip
# is used by every program of the demo. Ctrl+C stops everything.
set -euo pipefail
cd "$(dirname "$0")/.."

strip=1
decode=false
args=()
for ((i = 1; i <= $#; i++)); do
    arg=${!i}
    if [ "$arg" = "--decode" ]; then
        decode=true
        continue
    fi
    args+=("$arg")
    if [ "$arg" = "--strip" ] && ((i < $#)); then
        next=$((i + 1))
        strip=${!next}
    fi
    if [ "$arg" = "--help" ] || [ "$arg" = "-h" ]; then
        sed -n '2,7s/^# \{0,1\}//p' "$0"
        exit 0
    fi
done

display=false
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then display=true; fi

# Set before the build, so that Ctrl+C during the build stops the demo too.
pids=()
stop() {
    trap - INT TERM EXIT
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM
trap stop EXIT

# VEK_BUILD_DIR picks another build folder (default build).
build=${VEK_BUILD_DIR:-build}
./scripts/deps.sh
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$(nproc)"

data=$build/demo/VekTVdata
mkdir -p "$data"

# Two clients of one strip cannot both listen for its announcement on one computer: the
# scoreboard takes strip 1 and the repeater, finding it taken, moves on to strip 2, which the
# stand-in serves with the same bout.
# With a display the decoder, when asked for, follows the same bout as strip 127.
also=()
decode_strip=$strip
if $display && [ "$strip" = 1 ]; then also+=(--also-strip 2); fi
if $display && $decode; then
    also+=(--also-strip 127)
    decode_strip=127
fi

# The stand-in, as the strip's scoring machine: announces itself, serves the bout, writes
# pictures and the pool sheet into its data folder.
"$build/bin/vek-scoring-machine" demo --data "$data" ${also[@]+"${also[@]}"} \
    ${args[@]+"${args[@]}"} &
pids+=($!)

# Whether a program of this computer listens on UDP port $1 (65534 is strip 1's).
udp_bound() {
    grep -qi "^ *[0-9]*: [0-9A-F]*:$(printf %04X "$1") " /proc/net/udp 2>/dev/null
}

# The clients of the strip. The scoreboard and the repeater need a display; the decoded bout,
# one JSON line per message, does not.
if $display; then
    "$build/bin/VekScoreboard" --strip "$strip" --connect &
    pids+=($!)
    if [ "$strip" = 1 ]; then
        for _ in $(seq 100); do
            udp_bound 65534 && break
            sleep 0.1
        done
    else
        echo "demo: VekRepeater starts on strip 1; choose strip $strip in its strip box" >&2
    fi
    "$build/bin/VekRepeater" &
    pids+=($!)
else
    echo "demo: VekScoreboard and VekRepeater need a display (DISPLAY or WAYLAND_DISPLAY);" \
        "showing the bout decoded instead" >&2
    decode=true
fi
if $decode; then
    "$build/bin/vek-decode" live --strip "$decode_strip" &
    pids+=($!)
fi

# When one of them ends (a port in use, a bad option), the demo ends.
status=0
wait -n || status=$?
exit "$status"
