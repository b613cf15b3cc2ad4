#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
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

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
