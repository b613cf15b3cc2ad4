#!/usr/bin/env bash
# Saves pictures of the two team relay windows, each filled by the team sheet with a sample
# match after four relay bouts (a relay and a "Best 5 of 9") and a finished relay, drawn
# offscreen by the generic renderer:
#   ./scripts/screenshot-team.sh [FOLDER]      (default build/screenshots)
# VEK_BUILD_DIR picks another build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/build.sh

build=${VEK_BUILD_DIR:-build}
offscreen_shots vek-team-window-shots "${1:-}"
