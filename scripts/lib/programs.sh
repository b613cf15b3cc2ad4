# The built programs run in the background by a script that follows them (soak.sh,
# board-cost.sh; screenshot.sh waits with it): checks that the tools and programs are there,
# starting, waiting on and stopping them. The script sets `script_name` (the word its messages
# begin with), `bin` (the folder of the built programs) and `limit` (the seconds `start` gives
# a program) before it calls these.
#   need_tools TOOL...        status 77 when a tool is missing
#   need_built PROGRAM...     status 77 when a program is not built
#   fresh_folder DIR          empties DIR (made if need be) and prints its absolute path
#   note MESSAGE              says it on stderr
#   fail MESSAGE              says it and ends the script with status 1 (a script may define
#                             fail again, to say more first)
#   wait_for COMMAND SECONDS  waits up to SECONDS for COMMAND to succeed, or fails
#   start NAME COMMAND...     starts COMMAND in the background, bounded by `timeout`
#   running PID               whether the process runs (and is not a zombie)
#   stop_all                  stops every command started; stop_all_at_exit does it as the
#                             script ends, interrupted or not
#   repeater_folder DIR STRIP the repeater set up in DIR/repeater to follow STRIP

need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$script_name: $tool is missing (scripts/deps.sh installs it)" >&2
            exit 77
        fi
    done
}

need_built() {
    local program
    for program in "$@"; do
        if [ ! -x "$bin/$program" ]; then
            echo "$script_name: $bin/$program is not built" >&2
            exit 77
        fi
    done
}

fresh_folder() {
    rm -rf "$1" && mkdir -p "$1" && cd "$1" && pwd
}

note() { echo "$script_name: $*" >&2; }
fail() {
    note "$*"
    exit 1
}

wait_for() {
    local deadline=$((SECONDS + $2))
    until eval "$1"; do
        ((SECONDS < deadline)) || fail "timed out waiting for: $1"
        sleep 0.1
    done
}

# The pid of `timeout` goes to `pids` and to the variable named NAME, the pid of the program
# itself to the variable named NAME_program.
pids=()
start() {
    local name=$1
    shift
    timeout --kill-after=10 "$limit" "$@" &
    local pid=$!
    pids+=("$pid")
    printf -v "$name" '%s' "$pid"
    local child=
    for _ in $(seq 100); do
        child=$(awk '{ print $1 }' "/proc/$pid/task/$pid/children" 2>/dev/null) || true
        [ -n "$child" ] && break
        sleep 0.05
    done
    printf -v "${name}_program" '%s' "${child:-$pid}"
}

running() { kill -0 "$1" 2>/dev/null && [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" != Z ]; }

stop_all() {
    local pid
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    pids=()
}
stop_all_at_exit() {
    trap stop_all EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# The program beside its own data folder, whose settings file holds the strip (the repeater
# has no other way to be given one).
repeater_folder() {
    local folder=$1/repeater strip=$2
    mkdir -p "$folder/NetRepData"
    ln "$bin/VekRepeater" "$folder/VekRepeater" 2>/dev/null || cp "$bin/VekRepeater" "$folder/"
    cp -r "$bin/NetRepData/sounds" "$folder/NetRepData/"
    local lines=(on_saber.wav buzz1.wav buzz1.wav "Clock start beep.wav" "Clock Stop beep.wav"
        cash1.wav cash2.wav pop.wav voltage.wav bell1.wav Blip.wav off_saber.wav
        7 1 888 "$strip" True 1 True)
    printf '"%s"\r\n' "${lines[@]}" >"$folder/NetRepData/sounds/sounds.vek"
}
