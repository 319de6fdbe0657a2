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
mkdir "$app"
. "$source_dir/tests/support/script-support.sh"
trap 'end_started; rm -rf "$root"' EXIT

client_is() { # width, height
    local WIDTH= HEIGHT=
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]
}

cp "$built" "$app/ondrix"
start_openbox_display

(cd / && exec "$app/ondrix") 2>"$root/ondrix.log" &
pid=$!
started+=("$pid")
window=
poll find_window "$pid" '^Ondrix 1\.1' || fail "no window of ondrix appeared"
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
