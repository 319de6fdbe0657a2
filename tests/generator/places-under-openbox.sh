#!/usr/bin/env bash
# The real ondrix in openbox's frame on a 1600 x 1200 screen: closed maximised, settings.ini
# keeps its normal place and size, and the next run, started maximised, restores to them; a
# saved place of which the screen shows less than 100 pixels of width comes back onto the
# screen, one that shows that much stays.
#
# Usage: places-under-openbox.sh ONDRIX
# Needs Xvfb, openbox, xdotool, xprop and xwininfo. The program is copied into a temporary folder
# first, so that its settings.ini lands there and never in the build tree.
set -euo pipefail

built=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
app=$root/app
mkdir "$app"
. "$source_dir/tests/support/script-support.sh"
trap 'end_started; rm -rf "$root"' EXIT

maximised() {
    xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_HORZ
}

# Starts ondrix on a settings.ini of these lines and waits for its window in openbox's frame.
start() { # lines...
    printf '%s\n' "$@" >"$app/settings.ini"
    (cd / && exec "$app/ondrix") 2>>"$root/ondrix.log" &
    pid=$!
    started+=("$pid")
    window=
    poll find_window "$pid" '^Ondrix 1\.1' || fail "no window of ondrix appeared"
    poll framed || fail "openbox put no frame around the window"
}

toggle_maximised() {
    timeout 10 xdotool windowactivate --sync "$window"
    timeout 10 xdotool key alt+F10
}

# The four numbers and the state settings.ini holds, on one line.
saved() {
    local key
    for key in Left Top Width Height WindowState; do
        sed -n "s/^$key=//p" "$app/settings.ini" | tr '\n' ' '
    done
}

cp "$built" "$app/ondrix"
start_openbox_display 1600x1200x24

pid= window= left= right= top= bottom=
start '[Window]' Left=100 Top=80 Width=600 Height=400
title=$top # of the normal frame; a maximised window's may be another
toggle_maximised
poll maximised || fail "Alt+F10 did not maximise the window"
close_with_alt_f4 "$window" "$pid"
[ "$(saved)" = "100 80 600 400 Maximized " ] ||
    fail "closed maximised, settings.ini holds $(saved)"

start "$(cat "$app/settings.ini")"
poll maximised || fail "the saved maximised state was not applied"
toggle_maximised
if maximised; then
    poll eval '! maximised' || fail "Alt+F10 did not restore the window"
fi
close_with_alt_f4 "$window" "$pid"
[ "$(saved)" = "100 80 600 400 Normal " ] || fail "restored, the window took $(saved)"

# Sets left_now and top_now to the outer top-left corner of the window of width x height
# pixels, frame included; fails while the window has another size. (xwininfo, as xdotool
# counts the frame twice.)
outer_place() { # width, height
    local info x y w h
    info=$(xwininfo -id "$window" 2>/dev/null) || return 1
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    framed || return 1
    [ "$((w + left + right))" = "$1" ] && [ "$((h + top + bottom))" = "$2" ] || return 1
    left_now=$((x - left)) top_now=$((y - top))
}

placed_at() { # left, top
    outer_place 600 400 && [ "$left_now" = "$1" ] && [ "$top_now" = "$2" ]
}

on_screen() {
    outer_place 600 400 && ((left_now >= 0 && top_now >= 0 && left_now + 600 <= 1600 &&
        top_now + 400 <= 1200))
}

end_copy() {
    kill "$pid"
    poll ended "$pid" || fail "ondrix did not end"
}

# A place the screen shows 100 pixels of stays; one a pixel narrower and the 10-pixel corner
# come back onto the screen. Openbox keeps only a tenth of a window a program places on the
# screen, 60 pixels of this one's width, and pushes one that grows past the bottom edge back
# up, so the rows stay clear of that edge. Read from the window as the settings put it, before
# anything activates it: openbox moves a window it activates onto the screen.
left_now= top_now=
start '[Window]' Left=1500 Top=500 Width=600 Height=400
poll placed_at 1500 500 || fail "a place showing 100 pixels of width moved to $left_now, $top_now"
end_copy
for place in "Left=1501 Top=500" "Left=1590 Top=1190"; do
    start '[Window]' ${place% *} ${place#* } Width=600 Height=400
    poll on_screen || fail "$place was left off the screen, at $left_now, $top_now"
    end_copy
done
echo PASS
