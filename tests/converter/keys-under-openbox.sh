#!/usr/bin/env bash
# The real tavrel in openbox's frame, driven by the keyboard alone: a face typed into the
# closed list through its space ("Cantarell L"), Tab to the height box, a height typed, Ctrl+U
# and Ctrl+B there (Ctrl+U does not empty the box), Ctrl+S and a name in the save dialog: the
# file is the one gdfont convert writes for those settings. F1 opens the About box.
#
# Usage: keys-under-openbox.sh TAVREL GDFONT
# Needs Xvfb, openbox, xdotool and xprop.
set -euo pipefail

tavrel=$1
gdfont=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
. "$source_dir/tests/support/script-support.sh"
trap 'end_started; rm -rf "$root"' EXIT

# The visible window of tavrel captioned exactly so; sets found.
shown() { # caption
    found=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null |
        head -n 1) && [ -n "$found" ]
}

active_is() { # window
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

gone() { # window
    ! xdotool search --all --onlyvisible --pid "$pid" --name '.' 2>/dev/null | grep -qx "$1"
}

start_openbox_display

(cd "$root" && exec "$tavrel") 2>"$root/tavrel.log" &
pid=$!
started+=("$pid")
found=
poll shown Tavrel || fail "no window of tavrel appeared"
window=$found
poll active_is "$window" || fail "the window of tavrel did not become active"

# The focus starts in the face list. The keyboard's type-ahead runs while keys come within
# the application's interval of 400 ms.
xdotool type --delay 80 "Cantarell L"
xdotool key Tab ctrl+a
xdotool type --delay 80 16
xdotool key ctrl+u ctrl+b
sleep 0.3 # the rebuilds these asked for
xdotool key ctrl+s
poll shown "Save Font To" || fail "Ctrl+S opened no save dialog (Save disabled by an emptied height, or keys lost in an open list?)"
dialog=$found
poll active_is "$dialog" || fail "the save dialog did not become active"
xdotool key ctrl+a
xdotool type --delay 20 "$root/typed.gdf"
xdotool key Return
poll [ -s "$root/typed.gdf" ] || fail "no file was saved"
poll gone "$dialog" || fail "the save dialog stayed open"

"$gdfont" convert --face "Cantarell Light" --height 16 --width 12 --underline --bold \
    -o "$root/expected.gdf"
cmp "$root/typed.gdf" "$root/expected.gdf" ||
    fail "the saved file is not Cantarell Light, 16 high, bold and underlined"

poll active_is "$window" || fail "the main window did not become active again"
xdotool key F1
poll shown About || fail "F1 opened no About box"
about=$found
poll active_is "$about" || fail "the About box did not become active"
xdotool key Escape
poll gone "$about" || fail "Escape did not close the About box"
echo PASS
