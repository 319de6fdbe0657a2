#!/usr/bin/env bash
# The real ondrix under an X server of its own: "Reset all settings to default" deletes
# settings.ini, ends the program and starts a fresh copy of its executable, which comes up
# with the design defaults.
#
# Usage: reset-under-xvfb.sh ONDRIX
# Needs Xvfb and xdotool. The program is copied into a temporary folder first, so that its
# settings.ini lands there and never in the build tree.
set -euo pipefail

built=$1
root=$(mktemp -d)
app=$root/app
mkdir "$app"
xvfb_pid=
old_pid=
new_pid=

cleanup() {
    for pid in $new_pid $old_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT

. "$(dirname "$0")/../support/script-support.sh"

# The copies of the program now running, by the executable they run.
copies() {
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/exe" 2>/dev/null)" = "$app/ondrix" ] && echo "${proc#/proc/}"
    done
    return 0
}

# The one running copy that is not the first and has a window; sets new_pid and new_window.
fresh_copy_shown() {
    local pid
    for pid in $(copies); do
        [ "$pid" != "$old_pid" ] || continue
        new_window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Ondrix 1\.1' \
            2>/dev/null | head -n 1) || true
        if [ -n "$new_window" ]; then
            new_pid=$pid
            return 0
        fi
    done
    return 1
}

geometry_is() { # window, width, height
    local WIDTH= HEIGHT=
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ]
}

cp "$built" "$app/ondrix"
# A saved font and window, which the reset must remove.
printf '[Font]\nName=DejaVu Serif\nSize=14\n[Window]\nLeft=20\nTop=30\nWidth=520\nHeight=340\n' \
    >"$app/settings.ini"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" 2>"$root/xvfb.log" &
xvfb_pid=$!
poll [ -s "$root/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$root/display")"
export QT_QPA_PLATFORM=xcb

# Started from another folder by its full path, as a desktop would start it.
(cd / && exec "$app/ondrix") 2>"$root/ondrix.log" &
old_pid=$!

old_window=
find_old_window() {
    old_window=$(xdotool search --all --onlyvisible --pid "$old_pid" --name '^Ondrix 1\.1' \
        2>/dev/null | head -n 1) && [ -n "$old_window" ]
}
poll find_old_window || fail "no window of ondrix appeared"
# The first activation has applied the saved window (there is no window manager, so no frame).
poll geometry_is "$old_window" 520 340 || fail "the saved window size was not applied"

# "Reset all settings to default" spans the bottom 25 pixels of the window.
xdotool mousemove --sync --window "$old_window" 260 327 click 1

poll ended "$old_pid" || fail "the first copy did not end after the reset"
status=0
wait "$old_pid" || status=$?
old_pid=
[ "$status" -eq 0 ] || fail "the first copy ended with status $status"

new_window=
poll fresh_copy_shown || fail "no fresh copy of ondrix started"
[ "$(readlink "/proc/$new_pid/cwd")" = "$app" ] || fail "the fresh copy runs in $(readlink "/proc/$new_pid/cwd")"
[ "$(tr '\0' '\n' <"/proc/$new_pid/cmdline")" = "$app/ondrix" ] ||
    fail "the fresh copy was started as: $(tr '\0' ' ' <"/proc/$new_pid/cmdline")"
[ ! -e "$app/settings.ini" ] || fail "settings.ini is still there: $(cat "$app/settings.ini")"
# The design size: a client area of 471 x 285.
poll geometry_is "$new_window" 471 285 || fail "the fresh copy did not come up at the design size"

kill "$new_pid"
poll ended "$new_pid" || fail "the fresh copy did not end"
new_pid=
echo "PASS"
