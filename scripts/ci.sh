#!/usr/bin/env bash
# What CI runs (.ci/run): the daily check (scripts/test.sh), then the long tests of the same
# build (beside the next stages: they wait on timers and sockets far more than they compute),
# the Debian packages made from it and checked (scripts/check-packages.sh), the sanitizer
# build (clang, AddressSanitizer and UBSan, build-asan/, the CMake preset sanitize) with every
# test, its libFuzzer targets for VEK_FUZZ_SECONDS each (default 30), and last the arm64 cross
# build with its tests under the emulator and its packages checked (scripts/cross-arm64.sh).
# Prints the time each stage took, and last the number of tests passed.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/stages.sh

jobs=${VEK_JOBS:-$(nproc)}
fuzz_seconds=${VEK_FUZZ_SECONDS:-30}

long_tests() {
    ctest --preset long | tee build/ctest-long.log
}

sanitizer_tests() {
    ctest --preset sanitize -j "$jobs" | tee build-asan/ctest.log
}

# One target a processor at a time, each from its seeds, with a corpus of its own.
fuzz_targets() {
    local running=0 target name
    for target in build-asan/bin/fuzz_*; do
        [ -x "$target" ] || continue
        name=$(basename "$target")
        mkdir -p "build-asan/corpus-${name#fuzz_}"
        (
            status=0
            "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -print_final_stats=1 \
                "build-asan/corpus-${name#fuzz_}" "fuzz/seeds/${name#fuzz_}" \
                >"build-asan/$name.log" 2>&1 || status=$?
            echo "-- $name (exit status $status)"
            tail -n 12 "build-asan/$name.log"
            exit $status
        ) &
        running=$((running + 1))
        if ((running >= jobs)); then
            wait -n
            running=$((running - 1))
        fi
    done
    while ((running > 0)); do
        wait -n
        running=$((running - 1))
    done
}

VEK_JOBS=$jobs ./scripts/test.sh
stage_beside "long tests" long_tests
stage "Debian packages, checked" env VEK_JOBS="$jobs" ./scripts/check-packages.sh
stage "configure (preset sanitize)" cmake --preset sanitize
stage "build (preset sanitize)" cmake --build --preset sanitize -j "$jobs"
# The long tests bind a strip's own ports, as the sanitizer build's soak does.
stage_join "long tests"
stage "tests under the sanitizers" sanitizer_tests
stage "fuzz targets (${fuzz_seconds} s each)" fuzz_targets
VEK_JOBS=$jobs ./scripts/cross-arm64.sh

total=0
for log in build/ctest.log build/ctest-long.log build-asan/ctest.log build-arm64/ctest.log; do
    n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    total=$((total + ${n:-0}))
done
stage_report
echo "tests: ${total} passed, 0 failed"
