#!/usr/bin/env bash
# Saves pictures of the four pool score-sheet windows, each filled with a sample pool (names,
# scores, results, a withdrawn fencer, bouts to go, the bout on the strip highlighted and a
# live bout in the large windows), drawn offscreen by the generic renderer:
#   ./scripts/screenshot-pool.sh [FOLDER]      (default build/screenshots)
# VEK_BUILD_DIR picks another build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/build.sh

build=${VEK_BUILD_DIR:-build}
offscreen_shots vek-pool-window-shots "${1:-}"
