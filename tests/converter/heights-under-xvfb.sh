#!/usr/bin/env bash
# The real tavrel under an X server of its own: typing the heights "16", "24" and "12" key by
# key into the height box shows no error box on the way (the first digits are heights of 1 and
# 2 pixels), and "Save to File" then writes the cells of height 12, the same file gdfont
# convert writes for the face the list starts with.
#
# Usage: heights-under-xvfb.sh TAVREL GDFONT
# Needs Xvfb and xdotool.
set -euo pipefail

tavrel=$1
gdfont=$2
root=$(mktemp -d)
xvfb_pid=
app_pid=

cleanup() {
    for pid in $app_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT

. "$(dirname "$0")/../support/script-support.sh"

# The visible windows captioned "Tavrel": the main window, and the error box if one is up.
windows() {
    xdotool search --all --onlyvisible --pid "$app_pid" --name '^Tavrel$' 2>/dev/null || true
}

one_window() {
    window=$(windows | head -n 1)
    [ -n "$window" ] && [ "$(windows | wc -l)" -eq 1 ]
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" 2>"$root/xvfb.log" &
xvfb_pid=$!
poll [ -s "$root/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$root/display")"
export QT_QPA_PLATFORM=xcb

(cd "$root" && exec "$tavrel") 2>"$root/tavrel.log" &
app_pid=$!
window=
poll one_window || fail "no window of tavrel appeared"
xdotool windowfocus --sync "$window"

# The height box stands at 424, 13 in the top panel, 49 x 19 pixels.
for height in 16 24 12; do
    xdotool mousemove --window "$window" 448 22 click 1
    xdotool key --window "$window" ctrl+a BackSpace
    for ((i = 0; i < ${#height}; ++i)); do
        xdotool type --window "$window" --delay 50 "${height:i:1}"
        sleep 0.3 # the rebuild of this text, and an error box if it raises one
        [ "$(windows | wc -l)" -eq 1 ] || fail "an error box came up at '${height:0:i+1}'"
    done
done

# "Save to File" at 616, 11, 97 x 22; its dialog takes the name typed into its name field.
xdotool mousemove --sync --window "$window" 664 22 click 1
dialog=
find_dialog() {
    dialog=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Save Font To$' \
        2>/dev/null | head -n 1) && [ -n "$dialog" ]
}
# A window found while the dialog is still being set up may be gone a moment later; the name
# is typed again, over what was typed, until it went to a dialog that stayed.
type_name() {
    find_dialog &&
        xdotool windowfocus --sync "$dialog" &&
        xdotool key --window "$dialog" ctrl+a &&
        xdotool type --window "$dialog" --delay 20 "$root/typed.gdf"
}
poll type_name 2>>"$root/xdotool.log" || fail "no file name could be typed into the save dialog"
# Return closes the dialog at once, so the key's release may find its window gone; the file
# written says whether it was taken.
xdotool key --window "$dialog" Return 2>>"$root/xdotool.log" || true
poll [ -s "$root/typed.gdf" ] || fail "no file was saved"
sleep 0.3

face=$("$gdfont" faces | head -n 1)
"$gdfont" convert --face "$face" --height 12 --width 12 -o "$root/expected.gdf"
cmp "$root/typed.gdf" "$root/expected.gdf" || fail "the saved cells are not those of height 12"
[ "$(stat -c %s "$root/typed.gdf")" -eq $((16 + 224 * 12 * 12)) ] || fail "the file has a wrong length"
echo "PASS"
