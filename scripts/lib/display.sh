# A virtual screen of a chosen size for pictures of the programs, as a screen of that size shows
# them (screenshot.sh, screenshot-desk-day.sh). The script sources programs.sh before it (for
# `pids`, `wait_for` and `fail`) and sets `work`, a folder for the logs.
#   size_option ARG...         reads the option --size WxH or --size=WxH at the head of ARG...:
#                              adds the size to `sizes` and sets `taken` to the arguments used
#   check_sizes SIZE...        ends the script with status 2 on a size that is not WIDTHxHEIGHT
#   open_display SIZE [PROGRAM...]
#                              starts Xvfb on a free display number with the desktop PROGRAMs on
#                              it (openbox: a window manager, waited for until it manages the
#                              screen; tint2: a panel) and sets `display` (":N"); their pids go
#                              to `pids` and `display_pids`
#   close_display              stops what open_display started, the last first
#   viewable_windows TITLE     prints the ids of the windows titled TITLE that are on the screen
#                              of `display`, one a line
#   save_screen PNG            saves the whole screen of `display` as PNG

size_option() {
    case $1 in
        --size=*)
            sizes+=("${1#--size=}")
            taken=1
            ;;
        *)
            sizes+=("${2:?--size needs WxH}")
            taken=2
            ;;
    esac
}

check_sizes() {
    local size
    for size in "$@"; do
        if [[ ! $size =~ ^[0-9]+x[0-9]+$ ]]; then
            echo "$script_name: a size is WIDTHxHEIGHT, not '$size'" >&2
            exit 2
        fi
    done
}

display_pids=()
open_display() {
    local size=$1 program number_file
    shift
    number_file=$(mktemp -p "$work" display.XXXX)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -br -nolisten tcp 3>"$number_file" \
        2>"$work/xvfb.log" &
    display_pids+=($!)
    pids+=($!)
    wait_for "[ -s '$number_file' ]" 20
    display=:$(head -n 1 "$number_file")
    for program in "$@"; do
        DISPLAY=$display "$program" >"$work/$program.log" 2>&1 &
        display_pids+=($!)
        pids+=($!)
        case $program in
            # A window manager that manages the screen names itself on the root window.
            openbox) wait_for "xprop -display '$display' -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" 20 ;;
            # A panel says nothing when it is up: a moment for it to take its place.
            *) sleep 1 ;;
        esac
    done
}

close_display() {
    local i
    for ((i = ${#display_pids[@]} - 1; i >= 0; i--)); do
        kill -TERM "${display_pids[i]}" 2>/dev/null || true
        wait "${display_pids[i]}" 2>/dev/null || true
    done
    display_pids=()
}

viewable_windows() {
    local id
    for id in $(xwininfo -display "$display" -root -tree 2>/dev/null |
        grep -F "\"$1\": (" | awk '{ print $1 }'); do
        if xwininfo -display "$display" -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
        fi
    done
}

save_screen() {
    mkdir -p "$(dirname "$1")"
    DISPLAY=$display import -window root "$1"
}
