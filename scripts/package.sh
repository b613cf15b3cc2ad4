#!/usr/bin/env bash
# Builds the Debian packages into build/packages/ and prints their paths, one a line:
# vek-repeater, vek-scoreboard, vek-hub and vek-tools. Configures build/ when it is not yet,
# and builds only what the packages hold. VEK_BUILD_DIR names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh >&2

build=${VEK_BUILD_DIR:-build}
if [ -f "$build/CMakeCache.txt" ]; then
    # Finds what is new since (help2man, say); the build folder keeps its settings.
    cmake -S . -B "$build" >/dev/null
else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "${VEK_JOBS:-$(nproc)}" --target vek_package_files >&2

rm -f "$build"/packages/*.deb
if ! log=$(cd "$build" && cpack --config CPackConfig.cmake 2>&1); then
    echo "$log" >&2
    exit 1
fi
ls "$build"/packages/*.deb
