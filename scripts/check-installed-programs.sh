#!/usr/bin/env bash
# VekRepeater and VekScoreboard started from their packages unpacked into ROOT (which holds
# usr/bin, usr/share, ...) as installed programs, under Xvfb, with a scratch home folder: each
# must make its data folder in $XDG_DATA_HOME, fill it from its package's defaults without
# replacing a file the user saved, write nothing beside itself, and run.
#   scripts/check-installed-programs.sh ROOT [OUT]
# OUT (default: a scratch folder, removed) keeps the logs and a picture of each program.
# VEK_EMULATOR (words) runs programs of another architecture: qemu-aarch64-static for arm64.
# Exit status 0 when all holds; 1 and the reasons otherwise; 77 when a tool is missing.
set -euo pipefail

root=${1:?usage: check-installed-programs.sh ROOT [OUT]}
root=$(cd "$root" && pwd)
for tool in Xvfb import identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-installed: $tool is missing (scripts/deps.sh installs it)" >&2
        exit 77
    fi
done

scratch=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
out=${2:-$scratch/out}
mkdir -p "$out"
out=$(cd "$out" && pwd)

problems=()
fail() { problems+=("$*"); }
# Waits up to $2 seconds for the command $1 to succeed.
wait_for() {
    local deadline=$((SECONDS + $2))
    until eval "$1"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

export HOME=$scratch/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
    >"$out/xvfb.log" 2>&1 &
pids+=($!)
wait_for "[ -s '$scratch/display' ]" 20 || {
    echo "check-installed: Xvfb did not start" >&2
    exit 1
}
export DISPLAY=:$(cat "$scratch/display")

# Starts program $1 of package $2, waits until its event loop has run a few seconds (its link
# log counts twice) and it shows more than one colour, keeps that picture and stops it.
run_program() {
    local program=$1 package=$2 log=$out/$1.link status=0
    shift 2
    # shellcheck disable=SC2086 # the emulator's words
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ${VEK_EMULATOR:-} "$root/usr/bin/$program" \
        --link-log "$log" "$@" \
        >"$out/$program.out" 2>"$out/$program.err" &
    local pid=$!
    pids+=("$pid")
    local picture=$out/installed-$program.png
    if ! wait_for "[ \$(grep -sc applied '$log' || true) -ge 2 ] 2>/dev/null" 30; then
        fail "$program did not run (see $out/$program.err)"
    elif ! wait_for "import -window root '$picture' && [ \$(identify -format %k '$picture') -gt 1 ]" 30; then
        fail "$program showed nothing (see $picture)"
    fi
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
    # Stopped by the signal, or on its own: any other end is a fault.
    ((status == 0 || status == 128 + 15)) || fail "$program ended with status $status"
}

# A sound the user replaced before: the package's must not come back over it.
defaults=$root/usr/share/vek-repeater/NetRepData
sounds=$XDG_DATA_HOME/vek-repeater/NetRepData/sounds
first=$(cd "$defaults/sounds" && ls | head -n 1)
[ -n "$first" ] || fail "the repeater's package holds no default sounds"
mkdir -p "$sounds"
echo "the user's own sound" >"$sounds/$first"

run_program VekRepeater vek-repeater
while IFS= read -r -d '' file; do
    relative=${file#"$defaults"/}
    [ -e "$XDG_DATA_HOME/vek-repeater/NetRepData/$relative" ] ||
        fail "the repeater's data folder lacks $relative"
done < <(find "$defaults" -type f -print0)
[ "$(cat "$sounds/$first")" = "the user's own sound" ] ||
    fail "the package's $first replaced the user's"

run_program VekScoreboard vek-scoreboard --strip 9
[ -d "$XDG_DATA_HOME/vek-scoreboard/NetRepData" ] ||
    fail "the scoreboard made no data folder in $XDG_DATA_HOME"

[ ! -e "$root/usr/bin/NetRepData" ] || fail "a program wrote NetRepData beside itself"

if ((${#problems[@]})); then
    printf 'check-installed: FAILED: %s\n' "${problems[@]}" >&2
    exit 1
fi
echo "check-installed: both programs made, filled and used their data folders in \$XDG_DATA_HOME"
