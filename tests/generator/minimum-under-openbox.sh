#!/usr/bin/env bash
# The real ondrix in a window manager's frame: made as small as the window manager lets a
# user make it, its outer bounds stay 479 x 256, whatever the frame is, and settings.ini
# keeps those outer bounds.
#
# Usage: minimum-under-openbox.sh ONDRIX
# Needs Xvfb, openbox, xdotool and xprop. The program is copied into a temporary folder
# first, so that its settings.ini lands there and never in the build tree.
set -euo pipefail

built=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
app=$root/app
mkdir "$app" "$root/wm"
started=()

cleanup() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT

. "$source_dir/tests/support/script-support.sh"

wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

find_window() {
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Ondrix 1\.1' \
        2>/dev/null | head -n 1) && [ -n "$window" ]
}

# Sets left, right, top and bottom to the frame the window manager put around the window.
framed() {
    local extents
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$extents" ] || return 1
    IFS=', ' read -r left right top bottom <<<"$extents"
}

client_is() { # width, height
    local WIDTH= HEIGHT=
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]
}

cp "$built" "$app/ondrix"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" 2>"$root/xvfb.log" &
started+=($!)
poll [ -s "$root/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$root/display")"
export QT_QPA_PLATFORM=xcb
HOME=$root/wm XDG_CONFIG_HOME=$root/wm openbox --sm-disable \
    --config-file "$source_dir/tests/install/openbox-rc.xml" >"$root/openbox.log" 2>&1 &
started+=($!)
poll wm_running || fail "openbox did not start"

(cd / && exec "$app/ondrix") 2>"$root/ondrix.log" &
pid=$!
started+=("$pid")
window=
poll find_window || fail "no window of ondrix appeared"
left= right= top= bottom=
poll framed || fail "openbox put no frame around the window"
[ $((left + right)) -ne 8 ] || [ $((top + bottom)) -ne 27 ] ||
    fail "openbox's frame is the design's own; the test would show nothing"

timeout 10 xdotool windowsize "$window" 100 100
poll client_is $((479 - left - right)) $((256 - top - bottom)) ||
    fail "the smallest window is not 479 x 256 with its frame of $left, $right, $top, $bottom"

close_with_alt_f4 "$window" "$pid"
grep -qx 'Width=479' "$app/settings.ini" && grep -qx 'Height=256' "$app/settings.ini" ||
    fail "settings.ini keeps other bounds: $(cat "$app/settings.ini")"
echo PASS
