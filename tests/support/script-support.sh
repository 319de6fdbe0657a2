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

# Closes the window with Alt+F4, as a user does, and waits for its process to end. A key
# typed while the window manager is still settling the focus can be lost on a loaded
# machine, so the key is typed again, up to three times, while the window is still there.
close_with_alt_f4() { # window, pid
    local attempt deadline
    for attempt in 1 2 3; do
        timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null ||
            { ended "$2" && return 0; fail "window $1 could not be activated"; }
        timeout 10 xdotool key alt+F4 || fail "Alt+F4 could not be typed"
        deadline=$((SECONDS + 10))
        while ((SECONDS < deadline)); do
            ended "$2" && return 0
            sleep 0.1
        done
        xdotool getwindowname "$1" >/dev/null 2>&1 ||
            fail "the window of process $2 closed, but the process did not end"
    done
    fail "the window of process $2 stayed open after three Alt+F4"
}
