#!/usr/bin/env bash
# Saves a picture of the tournament desk in the middle of a bout: a virtual display of the
# chosen size with a window manager, the scoring-machine stand-in serving strip 1 a fixed
# stream (names, 4:2, the clock at 2:17 in the second period, a lit left lamp, a yellow card
# and the strip's pool sheet), and VekScoreboard started with --strip 1 --connect on it: the
# control window, the pool sheet and the live bout box (its own window below 1360 pixels,
# inside the sheet window above).
#   ./scripts/screenshot-scoreboard.sh [--size WxH] [PNG]
#       one screen (default PNG build/screenshots/scoreboard-WxH.png)
#   ./scripts/screenshot-scoreboard.sh
#       1280x1024 and 1920x1080, each into build/screenshots/
#   --long-names   the longest names a desk meets, instead of the usual ones
# VEK_BUILD_DIR picks another build folder (default build). Strip 1 must be free: stop the
# demo first.
case ${1:-} in -h | --help)
    sed -n '2,15p' "$0"
    exit 0
    ;;
esac
exec "$(dirname "$0")/screenshot.sh" scoreboard "$@"
