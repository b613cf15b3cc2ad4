#!/usr/bin/env bash
# Builds and runs every test: the normal build, the Debian packages made from it, the
# AddressSanitizer+UBSan build, and the libFuzzer targets for a bounded time each.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh

jobs=$(nproc)
fuzz_seconds=${VEK_FUZZ_SECONDS:-30}

echo "== format check"
if ! command -v clang-format >/dev/null; then
    echo "clang-format is missing: the format check cannot run" >&2
    exit 1
fi
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || true)
if [ -n "$files" ]; then
    # shellcheck disable=SC2086
    clang-format --dry-run --Werror $files
fi

echo "== build (RelWithDebInfo)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
echo "== tests"
(cd build && ctest --output-on-failure -j "$jobs") | tee build/ctest.log

echo "== Debian packages"
VEK_JOBS=$jobs ./scripts/check-packages.sh

echo "== build (AddressSanitizer + UBSan)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON -DVEK_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j "$jobs"
echo "== tests under AddressSanitizer + UBSan"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs") | tee build-asan/ctest.log

echo "== fuzz targets (${fuzz_seconds}s each)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVEK_TESTS=OFF -DVEK_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
for target in build-fuzz/bin/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    seeds=fuzz/seeds/${name#fuzz_}
    work=build-fuzz/corpus-${name#fuzz_}
    mkdir -p "$work"
    echo "-- $name"
    "$target" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -print_final_stats=1 \
        "$work" "$seeds" 2>&1 | tail -n 12
done
total=0
for log in build/ctest.log build-asan/ctest.log; do
    n=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    total=$((total + ${n:-0}))
done
echo "tests: ${total} passed, 0 failed"
