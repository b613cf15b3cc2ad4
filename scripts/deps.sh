#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
#   scripts/deps.sh          the native (amd64) build's
#   scripts/deps.sh --arm64  those and the arm64 cross build's (scripts/cross-arm64.sh): the
#                            cross compiler, the emulator, and the arm64 twins of the libraries,
#                            with dpkg's arm64 architecture added first
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-dev mold
    qt6-base-dev qt6-serialport-dev libgl-dev
    libsdl2-dev libftdi1-dev libasound2-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev zlib1g-dev
    mosquitto mosquitto-clients libmosquitto-dev python3
    fonts-liberation xvfb xauth x11-apps x11-utils imagemagick openbox tint2
    qt6-httpserver-dev qt6-websockets-dev
    qt6-svg-dev help2man lintian desktop-file-utils dpkg-dev systemd
    chromium
    nftables libxcb-damage0-dev
)

# The libraries the arm64 programs, tests and benchmarks link. libftdi1-dev cannot be
# installed for two architectures at once: the arm64 build takes the runtime library and the
# amd64 package's header (cmake/toolchain-aarch64-linux-gnu.cmake).
arm64_libraries=(
    qt6-base-dev qt6-serialport-dev libgl-dev
    libsdl2-dev libftdi1-2 libusb-1.0-0-dev libasound2-dev
    libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libmosquitto-dev
    qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev libxcb-damage0-dev
)

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

case ${1:-} in
    "") ;;
    --arm64)
        packages+=(crossbuild-essential-arm64 qemu-user-static)
        packages+=("${arm64_libraries[@]/%/:arm64}")
        if ! dpkg --print-foreign-architectures | grep -qx arm64; then
            "${sudo_cmd[@]}" dpkg --add-architecture arm64
        fi
        ;;
    *)
        echo "deps.sh: unknown option $1 (the only one is --arm64)" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    # The index must know the arm64 packages; installing one of them brings its amd64 twin to
    # the same version.
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
