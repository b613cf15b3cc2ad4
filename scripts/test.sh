#!/usr/bin/env bash
# The daily check, and the first part of CI: installs what is missing, checks the formatting,
# builds the everyday build (build/, the CMake preset dev) and runs every test but those
# labelled long. Prints the time each stage took. VEK_JOBS sets the build's parallel jobs
# (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/stages.sh

jobs=${VEK_JOBS:-$(nproc)}

format_check() {
    if ! command -v clang-format >/dev/null; then
        echo "clang-format is missing: the format check cannot run" >&2
        return 1
    fi
    git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror
}

quick_tests() {
    # Most tests wait on sockets, timers and child programs rather than the processor.
    ctest --preset dev -j $((2 * jobs)) | tee build/ctest.log
}

stage "Debian packages installed" ./scripts/deps.sh
stage "format check" format_check
stage "configure (preset dev)" cmake --preset dev
stage "build (preset dev)" cmake --build --preset dev -j "$jobs"
stage "tests but the long ones" quick_tests
stage_report
