# Stages of a script, each timed: `stage NAME COMMAND...` runs the command under a heading and
# notes how long it took; `stage_report` prints the time of every stage noted. A stage that
# fails prints the times so far and ends the script with its exit status. A script started
# from another (with VEK_STAGE_FILE set) notes its stages in the same list.
# `stage_beside NAME COMMAND...` starts a stage in the background, its output kept aside, while
# the next stages run; `stage_join NAME` waits for it, prints its output and notes its time.
if [ -z "${VEK_STAGE_FILE:-}" ]; then
    VEK_STAGE_FILE=$(mktemp)
    export VEK_STAGE_FILE
fi

stage() {
    local name=$1
    shift
    echo "== $name"
    local start=${EPOCHREALTIME/./} status=0
    "$@" || status=$?
    note_stage "$name" "$start" "$status"
}

note_stage() {
    local name=$1 start=$2 status=$3
    local end=${EPOCHREALTIME/./}
    printf '%s\t%d\n' "$name" $(((end - start + 500000) / 1000000)) >>"$VEK_STAGE_FILE"
    if ((status != 0)); then
        echo "== $name failed (exit status $status)" >&2
        stage_report >&2
        exit "$status"
    fi
}

declare -A stage_beside_pid stage_beside_start stage_beside_log
stage_beside() {
    local name=$1
    shift
    echo "== $name: started beside the next stages"
    stage_beside_start[$name]=${EPOCHREALTIME/./}
    stage_beside_log[$name]=$(mktemp)
    "$@" >"${stage_beside_log[$name]}" 2>&1 &
    stage_beside_pid[$name]=$!
}

stage_join() {
    local name=$1 status=0
    echo "== $name"
    wait "${stage_beside_pid[$name]}" || status=$?
    cat "${stage_beside_log[$name]}"
    rm -f "${stage_beside_log[$name]}"
    note_stage "$name" "${stage_beside_start[$name]}" "$status"
}

stage_report() {
    echo "== the time each stage took"
    local total=0 name seconds
    while IFS=$'\t' read -r name seconds; do
        printf '  %-40s %6d s  %3d:%02d\n' "$name" "$seconds" $((seconds / 60)) $((seconds % 60))
        total=$((total + seconds))
    done <"$VEK_STAGE_FILE"
    printf '  %-40s %6d s  %3d:%02d\n' "all of them" "$total" $((total / 60)) $((total % 60))
}
