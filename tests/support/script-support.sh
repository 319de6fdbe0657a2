# Sourced by the test scripts that start programs and wait for them. The sourcing script sets
# root, the temporary folder whose *.log files a failure shows, first.

fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$root"/*.log; do
        [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Runs the command every tenth of a second until it succeeds, for at most 30 seconds.
poll() {
    local deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A process that has ended, also when its parent (the sourcing script) has not yet reaped it.
ended() {
    ! kill -0 "$1" 2>/dev/null || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]
}
