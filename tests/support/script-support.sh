# Sourced by the test scripts that start programs and wait for them. The sourcing script sets
# root, the temporary folder whose *.log files a failure shows, first.

support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
started=() # the processes still to end, in the order they were started

# Ends the processes of started, the last one first, and waits for them.
end_started() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}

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

wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts Xvfb on a free display, with a screen of the size given (default 1024x768x24), and
# openbox on it with the tests' configuration; exports DISPLAY and QT_QPA_PLATFORM.
start_openbox_display() { # [screen]
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$root/display" \
        2>"$root/xvfb.log" &
    started+=($!)
    poll [ -s "$root/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$root/display")"
    export QT_QPA_PLATFORM=xcb
    mkdir "$root/wm"
    HOME=$root/wm XDG_CONFIG_HOME=$root/wm openbox --sm-disable \
        --config-file "$support_dir/../install/openbox-rc.xml" >"$root/openbox.log" 2>&1 &
    started+=($!)
    poll wm_running || fail "openbox did not start"
}

# Sets window to a visible window of the process whose title matches the pattern.
find_window() { # pid, title pattern
    window=$(timeout 10 xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null |
        head -n 1) || true
    [ -n "$window" ]
}

# Sets left, right, top and bottom to the frame the window manager put around the window;
# top is its title bar.
framed() {
    local extents
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$extents" ] || return 1
    IFS=', ' read -r left right top bottom <<<"$extents"
}
