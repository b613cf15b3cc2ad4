#!/usr/bin/env bash
# The README's first command: installs what is missing, builds, and runs the demo: the
# scoring-machine stand-in plays a bout on a strip and the bout is shown decoded as it arrives.
# Options go to the stand-in (./scripts/demo.sh --strip 5 --rate 20; see
# build/bin/vek-scoring-machine --help); --strip is used by every program of the demo.
# Ctrl+C stops everything. No display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."

strip=1
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    if [ "${args[$i]}" = "--strip" ] && ((i + 1 < ${#args[@]})); then strip=${args[$((i + 1))]}; fi
    if [ "${args[$i]}" = "--help" ] || [ "${args[$i]}" = "-h" ]; then
        sed -n '2,6s/^# \{0,1\}//p' "$0"
        exit 0
    fi
done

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

# The scoring machine of the strip: announces itself, serves the bout, writes pictures and the
# pool sheet into its data folder.
"$build/bin/vek-scoring-machine" demo --data "$data" "$@" &
pids+=($!)

# The clients of the strip. VekRepeater and VekScoreboard join here, on the same strip, once
# they exist; today the bout is shown decoded, one JSON line per message.
"$build/bin/vek-decode" live --strip "$strip" &
pids+=($!)

# When one of them ends (a port in use, a bad option), the demo ends.
status=0
wait -n || status=$?
exit "$status"
