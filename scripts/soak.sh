#!/usr/bin/env bash
# A competition day on one strip, measured. VekRepeater, VekScoreboard and vek-hub follow the
# same strip (the hub publishing to a broker of its own) on virtual displays, with SDL's disk
# audio driver and emulated lamp boxes, while the scoring-machine stand-in plays a warm-up (a
# little of every phase), the day (soak), hostile input (chaos), a machine stopped and started
# again (flap) and last the final state. For each program it prints messages applied, resident memory after the warm-up
# and at the end, descriptors and threads before and after, CPU seconds, reconnects against
# restarts, the slowest reconnect and whether it still runs; then it compares the pictures of
# both display programs, and the hub's retained MQTT state and /api/strips, with those of
# programs started fresh that received only the final state.
#   ./scripts/soak.sh [--short] [--out DIR]
#   --short    100,000 messages, 60 s of chaos, 50 restarts; judges only crashes, descriptor
#              leaks and the final pictures and states (memory, timing and the messages
#              applied are printed)
#   --out DIR  logs, link logs, pictures and the disk audio (default build/soak)
# Without --short: 1,000,000 messages, 60 s of chaos, 1,000 restarts, and every goal judged:
# no crash or hang, every message of the days applied, resident memory growth under 1 MB, no
# descriptor or thread growth, a reconnect within a second after every restart, and the same
# final pictures and states.
# Exit status 0 when every goal holds; otherwise 1 and the reasons. 77 when a tool is missing.
# VEK_BUILD_DIR picks another build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/programs.sh

script_name=soak
build=${VEK_BUILD_DIR:-build}
short=0
out=
while (($#)); do
    case $1 in
        --short) short=1 ;;
        --out)
            out=${2:?--out needs a folder}
            shift
            ;;
        --out=*) out=${1#--out=} ;;
        -h | --help)
            sed -n '2,21s/^# \{0,1\}//p' "$0"
            exit 0
            ;;
        *)
            echo "soak: unknown option $1" >&2
            exit 2
            ;;
    esac
    shift
done
out=${out:-$build/soak}

if ((short)); then
    count=100000 warmup=10000 chaos_seconds=60 restarts=50 warmup_chaos_seconds=15
else
    count=1000000 warmup=100000 chaos_seconds=60 restarts=1000 warmup_chaos_seconds=60
fi
# Messages a second of the days: far above any scoring machine, and within what each program
# applies, so that the day measures the programs rather than their receive buffers.
rate=5000
# A strip no test uses: announcements on UDP 65536 - 2n, the bout on TCP 65537 - 2n.
strip=731
udp_port=$((65536 - 2 * strip))

need_tools Xvfb import compare mosquitto mosquitto_sub curl python3
bin=$(cd "$build/bin" && pwd)
need_built VekRepeater VekScoreboard vek-hub vek-scoring-machine vek-lampbox-emulator

out=$(fresh_folder "$out")
data=$out/VekTVdata
mkdir -p "$data"

stop_all_at_exit

# As the library's fail, saying too which programs of the run still run.
fail() {
    note "$*"
    local p pid_var
    for p in repeater scoreboard hub; do
        pid_var=${p}_run_program
        [ -n "${!pid_var:-}" ] || continue
        if running "${!pid_var}"; then note "$p still runs"; else note "$p is no longer running"; fi
    done
    exit 1
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# How many sockets are bound to UDP port $1.
udp_listeners() {
    local hex
    hex=$(printf '%04X' "$1")
    awk -v p=":$hex" '$2 ~ p"$" { n++ } END { print n + 0 }' /proc/net/udp
}

# What `start` gives a program.
limit=$((short ? 1800 : 7200))

# A virtual display of the size $2 in the variable named $1.
display_no=99
xvfb() {
    while [ -e "/tmp/.X11-unix/X$display_no" ] || [ -e "/tmp/.X$display_no-lock" ]; do
        display_no=$((display_no + 1))
    done
    start "xvfb_$1" Xvfb ":$display_no" -screen 0 "${2}x24" -br -nolisten tcp
    wait_for "[ -e /tmp/.X11-unix/X$display_no ]" 20
    printf -v "$1" ':%s' "$display_no"
    display_no=$((display_no + 1))
}

# A broker of its own on a free port, in the variable named $1.
broker() {
    local port
    port=$(free_port)
    mkdir -p "$out/$1"
    printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" \
        >"$out/$1/mosquitto.conf"
    start "mosquitto_$1" mosquitto -c "$out/$1/mosquitto.conf" >"$out/$1/mosquitto.log" 2>&1
    wait_for "(exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null" 20
    printf -v "$1" '%s' "$port"
}

# The three programs of run $1 on the displays and the broker given, link logs in the run's
# folder; each keeps its own runtime folder, so the two display programs both take the strip.
programs() {
    local run=$1 repeater_display=$2 scoreboard_display=$3 mqtt_port=$4
    local dir=$out/$run
    repeater_folder "$dir" "$strip"
    mkdir -p "$dir/runtime-repeater" "$dir/runtime-scoreboard" "$dir/runtime-hub"
    chmod 700 "$dir"/runtime-*
    http_port=$(free_port)
    printf -v "http_$run" '%s' "$http_port"
    start "hub_$run" env XDG_RUNTIME_DIR="$dir/runtime-hub" \
        "$bin/vek-hub" --strips "$strip" --data "$data" --mqtt-host 127.0.0.1 \
        --mqtt-port "$mqtt_port" --http-port "$http_port" --link-log "$dir/hub.link" \
        >"$dir/hub.out" 2>"$dir/hub.err"
    # Only the repeater of the run drives the emulated lamp boxes.
    local -a lamps=()
    if [ "$run" = run ]; then
        for port in "${lamp_ports[@]}"; do lamps+=(--lamp-port "$port"); done
    fi
    start "repeater_$run" env DISPLAY="$repeater_display" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$dir/runtime-repeater" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$dir/repeater-audio.raw" \
        "$dir/repeater/VekRepeater" --link-log "$dir/repeater.link" "${lamps[@]}" \
        >"$dir/repeater.out" 2>"$dir/repeater.err"
    start "scoreboard_$run" env DISPLAY="$scoreboard_display" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$dir/runtime-scoreboard" \
        "$bin/VekScoreboard" --strip "$strip" --connect --link-log "$dir/scoreboard.link" \
        >"$dir/scoreboard.out" 2>"$dir/scoreboard.err"
    wait_for "[ \$(udp_listeners $udp_port) -ge 3 ]" 60
    wait_for "curl -sf -m 2 http://127.0.0.1:$http_port/api/strips >/dev/null" 30
}

# The stand-in for strip $strip: announcements to the loopback broadcast address, so that all
# three programs sharing the announcement port hear them.
machine() {
    local name=$1 seconds=$2
    shift 2
    note "stand-in: $*"
    timeout --kill-after=10 "$seconds" "$bin/vek-scoring-machine" "$@" --strip "$strip" \
        --to 127.255.255.255 --data "$data" >"$out/$name.out" 2>"$out/$name.err" ||
        fail "the stand-in's $name ended with status $? (see $out/$name.err)"
}

last_applied() { awk '$2 == "applied" { n = $3 } END { print n + 0 }' "$1" 2>/dev/null; }
# Whether every link log of run $1 is up and has counted twice since the second $2 (Unix ms)
# with no message applied in between: the programs have applied all they were sent.
caught_up() {
    local run=$1 since=$2 log
    for log in "$out/$run"/{repeater,scoreboard,hub}.link; do
        awk -v since="$since" '
            $2 == "applied" && $1 > since { counts++; same = (counts > 1 && $3 == last); last = $3 }
            $2 == "up" { up = 1 }
            $2 == "down" { up = 0 }
            END { exit !(up && same) }' "$log" 2>/dev/null || return 1
    done
}
applied_counts() {
    local p
    for p in repeater scoreboard hub; do last_applied "$out/run/$p.link"; done
}

# A stand-in day that ends on the final state and then serves it; returns once every program
# has applied all it was sent. `end_day` stops it.
declare -a day_start_counts
day() {
    local name=$1 seconds=$2 count=$3
    shift 3
    note "stand-in: $*"
    read -r -a day_start_counts <<<"$(applied_counts | tr '\n' ' ')"
    start "$name" "$bin/vek-scoring-machine" "$@" --strip "$strip" --to 127.255.255.255 \
        --data "$data" >"$out/$name.out" 2>"$out/$name.err"
    wait_for "grep -q 'final state sent' '$out/$name.err'" "$seconds"
    # Three times as long as the day took to send, and a minute.
    local deadline=$((SECONDS + 3 * count / rate + 60)) since
    since=$(now_ms)
    until day_applied "$count" && caught_up run "$since"; do
        if ((SECONDS >= deadline)); then
            ((short)) || fail "not every program applied the whole $name"
            note "not every program applied the whole $name; going on once they are idle"
            wait_for "caught_up run $(now_ms)" 120
            return
        fi
        sleep 0.5
    done
}
# Whether every program has applied at least $1 messages since the day began.
day_applied() {
    local -a counts
    local i
    read -r -a counts <<<"$(applied_counts | tr '\n' ' ')"
    for i in 0 1 2; do
        ((counts[i] - day_start_counts[i] >= $1)) || return 1
    done
}
# Stops the stand-in of the day $1; each program must have applied every message it sent.
declare -A applied_in sent_in
end_day() {
    local name=$1 sent p i=0 got
    local -a counts
    kill -TERM "${!name}" 2>/dev/null || true
    wait "${!name}" 2>/dev/null || true
    sent=$(awk '$1 == "messages" { print $2 }' "$out/$name.out")
    sent_in[$name]=${sent:-?}
    read -r -a counts <<<"$(applied_counts | tr '\n' ' ')"
    for p in repeater scoreboard hub; do
        got=$((counts[i] - day_start_counts[i]))
        applied_in[$name.$p]=$got
        if [ "$got" != "$sent" ] && ((!short)); then
            problems+=("$p applied $got of the ${sent:-?} messages of the $name")
        fi
        i=$((i + 1))
    done
}

now_ms() { date +%s%3N; }

# Figures of a running program: resident kB, descriptors, threads, CPU seconds. What the
# descriptors point to and the threads' names go to the file $2, to tell what grew.
figures() {
    local pid=$1
    {
        echo "descriptors:"
        find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 -printf '%f %l\n' 2>/dev/null | sort -n
        echo "threads:"
        cat "/proc/$pid"/task/*/comm 2>/dev/null | sort
    } >"$2"
    local rss threads fds cpu
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status")
    fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
    cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%.1f", ($14 + $15) / hz }' "/proc/$pid/stat")
    echo "$rss $fds $threads $cpu"
}
# Waits up to 45 s for the workers of a thread pool to end (Qt ends one after 30 s without
# work), so that the figures compare the programs at rest; a worker still busy after that is
# counted as the growth it is.
at_rest() {
    local pid deadline=$((SECONDS + 45))
    for pid in "$@"; do
        while grep -qs 'Thread (pooled)' "/proc/$pid"/task/*/comm && ((SECONDS < deadline)); do
            sleep 0.5
        done
    done
}
# The resident memory of each program after the phase $1, to tell where it grew.
declare -A rss_after
rss_phases=()
sample_rss() {
    local p pid_var
    rss_phases+=("$1")
    for p in repeater scoreboard hub; do
        pid_var=${p}_run_program
        rss_after[$1.$p]=$(awk '/^VmRSS:/ { print $2 }' "/proc/${!pid_var}/status" 2>/dev/null || echo -)
    done
}
# A picture of display $1 into $2 once two pictures in a row are the same.
steady_picture() {
    local display=$1 png=$2 previous=$2.previous.png deadline=$((SECONDS + 30))
    DISPLAY=$display import -window root "$previous"
    while :; do
        sleep 0.5
        DISPLAY=$display import -window root "$png"
        if [ "$(compare -metric AE "$previous" "$png" null: 2>&1 || true)" = 0 ]; then
            rm -f "$previous"
            return 0
        fi
        ((SECONDS < deadline)) || fail "the picture on $display does not settle"
        mv "$png" "$previous"
    done
}

# The hub's state without ages, times and message counts: /api/strips and the retained topics.
normalise_json='
import json, sys
DROP = {"ageMs", "ts", "seq"}
def clean(v):
    if isinstance(v, dict):
        return {k: clean(x) for k, x in sorted(v.items()) if k not in DROP}
    if isinstance(v, list):
        return [clean(x) for x in v]
    return v
def value(text):
    try:
        return json.dumps(clean(json.loads(text)), sort_keys=True)
    except ValueError:
        return text
if sys.argv[1] == "api":
    print(value(sys.stdin.read()))
else:
    for line in sys.stdin.read().splitlines():
        topic, _, payload = line.partition(" ")
        print(topic, value(payload))
'
hub_state() {
    local run=$1 mqtt_port=$2 http_port=$3
    local previous= current
    for _ in $(seq 40); do
        current=$(curl -sf -m 5 "http://127.0.0.1:$http_port/api/strips" |
            python3 -c "$normalise_json" api) || fail "$run hub does not answer on /api/strips"
        [ "$current" = "$previous" ] && break
        previous=$current
        sleep 1
    done
    echo "$current" >"$out/$run/api-strips.json"
    timeout 10 mosquitto_sub -h 127.0.0.1 -p "$mqtt_port" -t '#' -v --retained-only -W 3 \
        2>/dev/null | python3 -c "$normalise_json" mqtt | sort >"$out/$run/retained.txt" || true
}

# --- the run -------------------------------------------------------------------------------

xvfb repeater_display 1024x768
xvfb scoreboard_display 1280x1024
broker mqtt_run
start lampboxes "$bin/vek-lampbox-emulator" both >"$out/lampboxes.out" 2>&1
# The system does not list pseudo-terminals as serial ports: the repeater is told them.
wait_for "[ \$(grep -c ' emulated on ' '$out/lampboxes.out') -ge 2 ]" 30
mapfile -t lamp_ports < <(awk '/ emulated on / { print $NF }' "$out/lampboxes.out")
programs run "$repeater_display" "$scoreboard_display" "$mqtt_run"
note "following strip $strip: repeater $repeater_run_program, scoreboard" \
    "$scoreboard_run_program, hub $hub_run_program"

problems=()
# The warm-up has a little of every phase and ends as the run does, so that the figures after
# it count what the programs keep, not the code, fonts and buffers each kind of input needs
# once. Its hostile input lasts as long as the run's: the heaps' high-water marks after a
# shorter one vary from run to run by more than a megabyte (the hub's).
day warmup 900 "$warmup" soak --count "$warmup" --rate "$rate" --seed 2 --clients 3
end_day warmup
machine chaos-warmup $((warmup_chaos_seconds + 120)) chaos --seconds "$warmup_chaos_seconds" --seed 3
machine flap-warmup 120 flap --times 5 --seed 3
warm_sent=$(now_ms)
start warm_final "$bin/vek-scoring-machine" soak --final-only --strip "$strip" \
    --to 127.255.255.255 --data "$data" >"$out/warm-final.out" 2>"$out/warm-final.err"
wait_for "caught_up run $warm_sent" 60
mkdir -p "$out/warm"
hub_state warm "$mqtt_run" "$http_run"
at_rest "$repeater_run_program" "$scoreboard_run_program" "$hub_run_program"
declare -A before
for p in repeater scoreboard hub; do
    pid_var=${p}_run_program
    running "${!pid_var}" || fail "$p is no longer running after the warm-up"
    before[$p]=$(figures "${!pid_var}" "$out/run/$p.before")
done
kill -TERM "$warm_final" 2>/dev/null || true
wait "$warm_final" 2>/dev/null || true

started=$SECONDS
day soak $((short ? 1200 : 3900)) "$count" soak --count "$count" --rate "$rate" --seed 1 \
    --clients 3
soak_seconds=$((SECONDS - started))
end_day soak
sample_rss soak
started=$SECONDS
machine chaos $((chaos_seconds + 120)) chaos --seconds "$chaos_seconds"
sample_rss chaos
started=$SECONDS
machine flap $((restarts * 3 + 120)) flap --times "$restarts"
flap_seconds=$((SECONDS - started))
sample_rss flap

final_sent=$(now_ms)
start final "$bin/vek-scoring-machine" soak --final-only --strip "$strip" \
    --to 127.255.255.255 --data "$data" >"$out/final.out" 2>"$out/final.err"
wait_for "caught_up run $final_sent" 60
steady_picture "$repeater_display" "$out/run/repeater.png"
steady_picture "$scoreboard_display" "$out/run/scoreboard.png"
hub_state run "$mqtt_run" "$http_run"
at_rest "$repeater_run_program" "$scoreboard_run_program" "$hub_run_program"
declare -A after alive
for p in repeater scoreboard hub; do
    pid_var=${p}_run_program
    if running "${!pid_var}"; then
        alive[$p]=yes
        after[$p]=$(figures "${!pid_var}" "$out/run/$p.after")
    else
        alive[$p]=no
        after[$p]="0 0 0 0"
    fi
done

# What the sanitizers found while the programs ran (a build with them); a leak report on the
# way out comes after this and is only shown.
declare -A sanitized
for p in repeater scoreboard hub; do
    sanitized[$p]=0
    grep -qE 'AddressSanitizer|runtime error:' "$out/run/$p.err" && sanitized[$p]=1
done

# The programs of the run go; fresh ones, on a fresh broker, receive only the final state.
for p in repeater scoreboard hub; do
    pid_var=${p}_run
    kill -TERM "${!pid_var}" 2>/dev/null || true
    wait "${!pid_var}" 2>/dev/null || true
done
broker mqtt_fresh
fresh_started=$(now_ms)
programs fresh "$repeater_display" "$scoreboard_display" "$mqtt_fresh"
wait_for "caught_up fresh $fresh_started" 60
steady_picture "$repeater_display" "$out/fresh/repeater.png"
steady_picture "$scoreboard_display" "$out/fresh/scoreboard.png"
hub_state fresh "$mqtt_fresh" "$http_fresh"

# --- figures and goals ---------------------------------------------------------------------

# The report goes to $out/report.txt too.
exec 3>&1 >"$out/report.txt"

reconnects=$(python3 - "$out/flap.out" "$out/run" <<'EOF'
import sys
flap, run = sys.argv[1], sys.argv[2]
starts = [int(line.split()[2]) for line in open(flap) if line.startswith("restart ")]
for program in ("repeater", "scoreboard", "hub"):
    ups = [int(l.split()[0]) for l in open(f"{run}/{program}.link") if l.split()[1:2] == ["up"]]
    got, slowest, late = 0, 0, 0
    for i, start in enumerate(starts):
        end = starts[i + 1] if i + 1 < len(starts) else float("inf")
        up = next((u for u in ups if start <= u < end), None)
        if up is None:
            continue
        got += 1
        slowest = max(slowest, up - start)
        late += up - start > 1000
    print(program, got, len(starts), slowest, late)
EOF
)

printf '\n%-11s %10s %10s %10s %10s %12s %12s %8s %10s %8s\n' program applied "rss warm" \
    "rss end" "fds" threads "cpu s" reconn "slowest" running
for p in repeater scoreboard hub; do
    read -r rss0 fds0 threads0 _ <<<"${before[$p]}"
    read -r rss1 fds1 threads1 cpu1 <<<"${after[$p]}"
    read -r _ got total slowest late <<<"$(grep "^$p " <<<"$reconnects")"
    applied=$(last_applied "$out/run/$p.link")
    printf '%-11s %10s %8s kB %8s kB %4s->%-5s %5s->%-6s %12s %4s/%-4s %7s ms %8s\n' \
        "$p" "$applied" "$rss0" "$rss1" "$fds0" "$fds1" "$threads0" "$threads1" "$cpu1" \
        "$got" "$total" "$slowest" "${alive[$p]}"
    [ "${alive[$p]}" = yes ] || problems+=("$p is no longer running")
    if ((sanitized[$p])); then
        problems+=("$p: the sanitizers reported errors (see $out/run/$p.err)")
    elif grep -q LeakSanitizer "$out/run/$p.err"; then
        echo "$p: LeakSanitizer reported leaks on the way out (see $out/run/$p.err)"
    fi
    ((fds1 <= fds0)) || problems+=("$p: descriptors grew from $fds0 to $fds1")
    if ((!short)); then
        ((threads1 <= threads0)) || problems+=("$p: threads grew from $threads0 to $threads1")
        ((rss1 - rss0 < 1024)) || problems+=("$p: resident memory grew by $((rss1 - rss0)) kB")
        ((got == total)) || problems+=("$p: reconnected after $got of $total restarts")
        ((late == 0)) || problems+=("$p: $late reconnects took over a second (slowest $slowest ms)")
    fi
done
echo
for day in warmup soak; do
    echo "$day: ${sent_in[$day]} messages sent; applied: repeater ${applied_in[$day.repeater]}," \
        "scoreboard ${applied_in[$day.scoreboard]}, hub ${applied_in[$day.hub]}"
done
for p in repeater scoreboard hub; do
    line="$p resident kB: warm-up ${before[$p]%% *}"
    for phase in "${rss_phases[@]}"; do line+=", after $phase ${rss_after[$phase.$p]}"; done
    echo "$line, end ${after[$p]%% *}"
done
lamp_changes=$(grep -cE '^DLP-IO(8 lines|R4 relays) ' "$out/lampboxes.out" || true)
echo "emulated lamp boxes on ${lamp_ports[*]}: $lamp_changes changes of their lines and relays"
((lamp_changes > 0)) || problems+=("the repeater never drove the emulated lamp boxes")
echo "soak ${soak_seconds}s ($(grep '^messages ' "$out/soak.out" | cut -d' ' -f2) messages)," \
    "chaos ${chaos_seconds}s, flap ${flap_seconds}s ($restarts restarts)"

for p in repeater scoreboard; do
    differ=$(compare -metric AE "$out/run/$p.png" "$out/fresh/$p.png" "$out/$p-difference.png" \
        2>&1 || true)
    echo "$p: final picture differs from a fresh $p's in $differ pixels"
    [ "$differ" = 0 ] || problems+=("$p: the final picture differs in $differ pixels (see $out/$p-difference.png)")
done
for state in api-strips.json retained.txt; do
    if diff -u "$out/fresh/$state" "$out/run/$state" >"$out/hub-$state.diff"; then
        echo "hub: $state the same as a fresh hub's"
    else
        echo "hub: $state differs from a fresh hub's (see $out/hub-$state.diff)"
        problems+=("hub: $state differs from a fresh hub's")
    fi
done
[ -s "$out/run/retained.txt" ] || problems+=("hub: no retained state read from the broker")

if ((${#problems[@]})); then
    printf 'soak: FAILED: %s\n' "${problems[@]}"
else
    echo "soak: every goal holds"
fi
exec 1>&3 3>&-
cat "$out/report.txt"
((${#problems[@]} == 0))
