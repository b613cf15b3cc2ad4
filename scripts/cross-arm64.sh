#!/usr/bin/env bash
# The arm64 build, for a Raspberry Pi 4 or 5 on Raspberry Pi OS bookworm 64-bit (or any Debian
# 12 arm64), cross-built on this Debian 12 amd64 machine: installs what it needs
# (scripts/deps.sh --arm64), configures build-arm64/ (the CMake preset arm64, with
# cmake/toolchain-aarch64-linux-gnu.cmake), builds everything and runs the tests under
# qemu-aarch64-static (the test preset arm64: all but the long ones, left to the native build,
# and those that start a program through QProcess, which the emulator cannot). Then builds the
# four Debian packages for arm64 and checks them as the native ones (scripts/check-packages.sh:
# lintian, their files, the programs run through the emulator). Prints the time each stage
# took and how many tests ran and passed. VEK_JOBS sets the build's parallel jobs (default:
# the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/stages.sh

jobs=${VEK_JOBS:-$(nproc)}

emulated_tests() {
    # The tests wait on sockets and child programs much of the time, as in the native build.
    ctest --preset arm64 -j "$jobs" | tee build-arm64/ctest.log
}

stage "Debian packages installed (amd64 and arm64)" ./scripts/deps.sh --arm64
stage "configure (preset arm64)" cmake --preset arm64
stage "build (preset arm64)" cmake --build --preset arm64 -j "$jobs"
stage "arm64 tests but the long ones, emulated" emulated_tests
stage "arm64 Debian packages, checked" env VEK_BUILD_DIR=build-arm64 VEK_JOBS="$jobs" \
    ./scripts/check-packages.sh
stage_report

# Which tests ran: every label but long, less those the emulator cannot run (they start a
# program through QProcess; the preset arm64 names them).
labels=$(ctest --preset arm64 --print-labels | sed -n 's/^  *\([a-z]\)/\1/p' | tr '\n' ' ')
not_long=$(ctest --test-dir build-arm64 -N -LE long | sed -n 's/^Total Tests: //p')
chosen=$(ctest --preset arm64 -N | sed -n 's/^Total Tests: //p')
passed=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build-arm64/ctest.log)
echo "arm64 under qemu-aarch64-static: ${passed:-0} of ${chosen} tests passed (labels ${labels% });" \
    "left out: the long ones and $((not_long - chosen)) that start a program through QProcess"
ls build-arm64/packages/*.deb
