#!/usr/bin/env bash
# Saves pictures of the four direct-elimination table windows, each seeded and filled by the
# table logic from a sample table (results, a bye, match texts of "Best 2 of 3", the match
# being fenced highlighted and a live bout in the large windows), drawn offscreen by the
# generic renderer:
#   ./scripts/screenshot-tables.sh [FOLDER]      (default build/screenshots)
# VEK_BUILD_DIR picks another build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/build.sh

build=${VEK_BUILD_DIR:-build}
offscreen_shots vek-table-window-shots "${1:-}"
