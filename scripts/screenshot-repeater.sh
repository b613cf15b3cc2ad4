#!/usr/bin/env bash
# Saves a picture of the repeater board in the middle of a bout: a virtual display of the
# chosen size, the scoring-machine stand-in serving strip 1 a fixed stream (names, photos,
# flags, a score of 4:2, the clock at 2:17 in the second period and a lit left lamp), and
# VekRepeater on it.
#   ./scripts/screenshot-repeater.sh [--size WxH] [PNG]
#       one screen (default 1024x768; default PNG build/screenshots/repeater-WxH.png)
#   ./scripts/screenshot-repeater.sh --all
#       1024x768, 1366x768, 1920x1080 and 3840x2160, each into build/screenshots/
#   --long-names   the longest names and clubs a board meets, instead of the usual ones
#   --panel        a window manager (openbox) and a desktop panel (tint2) on the display,
#                  to see the board cover the panel while it runs
# VEK_BUILD_DIR picks another build folder (default build). Strip 1 must be free: stop the
# demo first.
case ${1:-} in -h | --help)
    sed -n '2,14p' "$0"
    exit 0
    ;;
esac
exec "$(dirname "$0")/screenshot.sh" repeater "$@"
