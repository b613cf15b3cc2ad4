#!/usr/bin/env bash
# Builds the Debian packages (scripts/package.sh) and checks them: lintian on each (an error
# fails, every other tag is printed), the files each holds once unpacked with dpkg-deb -x into
# a scratch folder, the programs run from there, and the systemd units with
# systemd-analyze verify. VEK_BUILD_DIR names another build folder (as for package.sh); the
# programs of a cross build (build-arm64) run through its emulator.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/lib/build.sh

mapfile -t debs < <(./scripts/package.sh)
emulator=$(emulator_of "${VEK_BUILD_DIR:-build}")
export VEK_EMULATOR=$emulator
version=$(sed -n 's/^project(Vek .*VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

echo "== lintian"
# Every tag is printed; only an error fails. Run as root it says so first, which is left out.
lintian_status=0
lintian_out=$(lintian --fail-on error --display-info "${debs[@]}" 2>&1) || lintian_status=$?
grep -v 'running with root' <<<"$lintian_out" || true
((lintian_status == 0)) || fail "lintian found errors"

echo "== contents"
# Every package unpacked alone (for its own checks) and all into one root (as installed).
root=$scratch/root
mkdir -p "$root"
declare -A unpacked
for deb in "${debs[@]}"; do
    name=$(dpkg-deb -f "$deb" Package)
    unpacked[$name]=$scratch/$name
    dpkg-deb -x "$deb" "$scratch/$name"
    dpkg-deb -x "$deb" "$root"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$name: not version $version"
    # Nothing runs on install: no maintainer script starts or enables a unit.
    for script in preinst postinst prerm postrm; do
        if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qx "./$script"; then
            fail "$name: has a $script script"
        fi
    done
    [ ! -e "$scratch/$name/etc/systemd" ] || fail "$name: enables a unit under /etc/systemd"
    [ ! -e "$scratch/$name/etc/xdg/autostart" ] || fail "$name: starts itself from /etc/xdg"
done
for name in vek-repeater vek-scoreboard vek-hub vek-tools; do
    [ -n "${unpacked[$name]:-}" ] || fail "no package $name"
done

# What a package must hold; `programs` are all of its usr/bin, each with a manual page.
expect() {
    local name=$1 dir=${unpacked[$1]:-/nonexistent}
    shift
    for file in "$@"; do
        [ -e "$dir/$file" ] || fail "$name: no $file"
    done
}
programs() {
    local name=$1 dir=${unpacked[$1]:-/nonexistent}
    shift
    local found
    found=$(find "$dir/usr/bin" -mindepth 1 -printf "%f\n" 2>/dev/null | sort | tr "\n" " ")
    [ "$found" = "$(printf '%s\n' "$@" | sort | tr '\n' ' ')" ] ||
        fail "$name: usr/bin holds \"$found\", not \"$*\""
    for program in "$@"; do
        expect "$name" "usr/share/man/man1/$program.1.gz"
        gzip -t "$dir/usr/share/man/man1/$program.1.gz" 2>/dev/null ||
            fail "$name: the manual page of $program is no gzip file"
        # The packaged (stripped) program runs and tells its version, with no display.
        answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
            timeout 20 $emulator "$dir/usr/bin/$program" --version 2>&1 || true)
        [ "$answer" = "$program $version" ] || fail "$program --version said \"$answer\""
    done
    expect "$name" "usr/share/doc/$name/copyright" "usr/share/doc/$name/changelog.gz"
}
icons() {
    local name=$1 dir=${unpacked[$1]:-/nonexistent}
    for size in 16 32 48 64 128 256; do
        local icon=$dir/usr/share/icons/hicolor/${size}x$size/apps/$name.png
        if [ ! -f "$icon" ]; then
            fail "$name: no ${size}x$size icon"
        elif [ "$(identify -format '%m %wx%h' "$icon")" != "PNG ${size}x$size" ]; then
            fail "$name: the ${size}x$size icon is $(identify -format '%m %wx%h' "$icon")"
        fi
    done
    expect "$name" "usr/share/icons/hicolor/scalable/apps/$name.svg" \
        "usr/share/applications/$name.desktop" "usr/share/$name/autostart/$name.desktop" \
        "usr/lib/systemd/user/$name.service"
    for entry in "$dir/usr/share/applications/$name.desktop" \
        "$dir/usr/share/$name/autostart/$name.desktop"; do
        [ -f "$entry" ] || continue
        desktop-file-validate "$entry" || fail "$name: $entry is no valid desktop entry"
    done
}

programs vek-repeater VekRepeater vek-lampbox-emulator
programs vek-scoreboard VekScoreboard
programs vek-hub vek-hub
programs vek-tools vek-scoring-machine vek-decode
icons vek-repeater
icons vek-scoreboard
expect vek-repeater usr/lib/udev/rules.d/60-vek-lamp-boxes.rules
for sound in on_saber buzz1 "Clock start beep" "Clock Stop beep" cash1 cash2 pop voltage \
    bell1 Blip off_saber; do
    expect vek-repeater "usr/share/vek-repeater/NetRepData/sounds/$sound.wav"
done
expect vek-scoreboard usr/share/vek-scoreboard/vek-scoreboard.env
expect vek-hub usr/lib/systemd/system/vek-hub.service etc/vek-hub/vek-hub.conf
for deb in "${debs[@]}"; do
    if [ "$(dpkg-deb -f "$deb" Package)" = vek-hub ]; then
        dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles 2>/dev/null |
            grep -qx /etc/vek-hub/vek-hub.conf || fail "vek-hub: its configuration is no conffile"
    fi
done

echo "== systemd units"
# systemd-analyze wants the programs where the units name them: each unit is verified as a
# copy that names the unpacked program, with the unpacked manual pages for its Documentation.
units=$scratch/units
mkdir -p "$units/system" "$units/user" "$scratch/runtime"
chmod 700 "$scratch/runtime"
for kind in system user; do
    for unit in "$root/usr/lib/systemd/$kind"/*.service; do
        [ -f "$unit" ] || continue
        sed "s|=/usr/bin/|=$root/usr/bin/|" "$unit" >"$units/$kind/$(basename "$unit")"
    done
done
verify() {
    local kind=$1
    shift
    local flags=()
    [ "$kind" = user ] && flags=(--user)
    local out
    if ! out=$(cd "$units/$kind" && XDG_RUNTIME_DIR=$scratch/runtime MANPATH=$root/usr/share/man \
        systemd-analyze "${flags[@]}" verify "$@" 2>&1) || [ -n "$out" ]; then
        echo "$out" >&2
        fail "systemd-analyze verify $kind units: $*"
    fi
}
verify system vek-hub.service
verify user vek-repeater.service vek-scoreboard.service

# ---------------------------------------------------------------------------------------------
# The unpacked programs, run under Xvfb with a scratch home folder: $root holds every package
# unpacked as installed (programs in $root/usr/bin, defaults in $root/usr/share/<package>).
# ---------------------------------------------------------------------------------------------
echo "== installed programs"
if [ -x scripts/check-installed-programs.sh ]; then
    installed_status=0
    ./scripts/check-installed-programs.sh "$root" || installed_status=$?
    case $installed_status in
        0) ;;
        77) echo "installed programs: not run, a tool is missing" >&2 ;;
        *) fail "the installed programs" ;;
    esac
fi

if ((failures)); then
    echo "packages: $failures check(s) failed" >&2
    exit 1
fi
echo "packages: ${debs[*]##*/} checked"
