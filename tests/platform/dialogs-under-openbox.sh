#!/usr/bin/env bash
# The dialogs in openbox's frames, over a main window: each is centred on its owner's window
# to half a pixel, the frames of both included as openbox reports them (_NET_FRAME_EXTENTS).
# The About box and the message boxes say to the window manager that they are dialogs with no
# minimise or maximise function (_NET_WM_WINDOW_TYPE, _MOTIF_WM_HINTS), and openbox offers no
# maximise; openbox offers to minimise any dialog all the same, and a minimised box comes
# straight back with its owner.
#
# Usage: dialogs-under-openbox.sh SHOW_DIALOGS SHOW_ABOUT
# Needs Xvfb, openbox, xdotool, xprop and xwininfo.
set -euo pipefail

show_dialogs=$1
show_about=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
. "$source_dir/tests/support/script-support.sh"
trap 'end_started; rm -rf "$root"' EXIT

# The outer rectangle of a framed window, frame included, as "x y width height".
outer() {
    local window=$1 left right top bottom x y w h
    framed || return 1
    read -r x y w h < <(xwininfo -id "$window" 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')
    [ -n "$h" ] || return 1
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# Twice the centres' offset is at most 1 on each axis: half a pixel where the difference of
# the sizes is odd.
centred() { # dialog, owner
    local dx dy dw dh ox oy ow oh
    read -r dx dy dw dh < <(outer "$1") || return 1
    read -r ox oy ow oh < <(outer "$2") || return 1
    placed="$dx,$dy ${dw}x$dh over $ox,$oy ${ow}x$oh"
    local cx=$((2 * dx + dw - 2 * ox - ow)) cy=$((2 * dy + dh - 2 * oy - oh))
    ((cx >= -1 && cx <= 1 && cy >= -1 && cy <= 1))
}

says_no_minimise_or_maximise() { # window
    local type hints flags functions decorations actions
    type=$(xprop -id "$1" _NET_WM_WINDOW_TYPE | sed -n 's/.* = \([^,]*\).*/\1/p')
    [ "$type" = _NET_WM_WINDOW_TYPE_DIALOG ] || fail "$kind: window type $type"
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.* = //p')
    IFS=', ' read -r flags functions decorations _ <<<"$hints"
    # Functions given and without all (0x1), minimise (0x8) or maximise (0x10); decorations,
    # when given, without all (0x1), minimise (0x20) or maximise (0x40).
    ((flags & 1)) && ! ((functions & 0x19)) || fail "$kind: Motif functions $hints"
    ! ((flags & 2)) || ! ((decorations & 0x61)) || fail "$kind: Motif decorations $hints"
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
    [[ $actions != *MAXIMIZE* ]] || fail "$kind: openbox offers to maximise: $actions"
}

# The window manager's state of a window, each time it changes, in a log of its own. A change
# may be over by the time the spy reads it, but each one adds an entry.
spy_state() { # window, log
    xprop -spy -id "$1" WM_STATE >"$2" 2>/dev/null &
    started+=($!)
}

states() { # log
    grep -c 'window state' "$1" || true
}

# Minimised and back: two more states (Iconic, then Normal again), and mapped.
came_back() { # window, log, states before
    (($(states "$2") >= $3 + 2)) && xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'
}

minimised_comes_back() { # dialog, owner
    spy_state "$1" "$root/dialog-state"
    spy_state "$2" "$root/owner-state"
    poll grep -q 'window state: Normal' "$root/dialog-state" || fail "$kind: no state of the box"
    poll grep -q 'window state: Normal' "$root/owner-state" || fail "$kind: no state of its owner"
    local dialog_before owner_before
    dialog_before=$(states "$root/dialog-state")
    owner_before=$(states "$root/owner-state")
    timeout 10 xdotool windowminimize "$1" || fail "$kind: could not be minimised"
    poll came_back "$1" "$root/dialog-state" "$dialog_before" || fail "$kind: the box stayed minimised"
    poll came_back "$2" "$root/owner-state" "$owner_before" || fail "$kind: its owner stayed minimised"
}

start_openbox_display 1280x1024x24

# kind, program, its argument, owner's caption, dialog's caption
while read -r kind program argument owner_caption caption; do
    case $program in
    dialogs) "$show_dialogs" "$argument" 2>"$root/$kind.log" & ;;
    about) "$show_about" 2>"$root/$kind.log" & ;;
    esac
    pid=$!
    started+=("$pid")
    window=
    poll find_window "$pid" "^$owner_caption\$" || fail "$kind: no owner window"
    owner=$window
    poll find_window "$pid" "^$caption\$" || fail "$kind: no dialog came up"
    dialog=$window
    placed=
    poll centred "$dialog" "$owner" || fail "$kind: not centred: $placed"
    if [ "$kind" = about ] || [ "$kind" = message ] || [ "$kind" = error ]; then
        says_no_minimise_or_maximise "$dialog"
        minimised_comes_back "$dialog" "$owner"
        poll centred "$dialog" "$owner" || fail "$kind: not centred once back: $placed"
    fi
    timeout 10 xdotool windowactivate --sync "$dialog" || fail "$kind: could not be activated"
    timeout 10 xdotool key Escape || fail "$kind: Escape could not be typed"
    poll ended "$pid" || fail "$kind: Escape did not close the dialog"
    echo "$kind: $placed"
done <<'TABLE'
message dialogs message Owner Dialogs
error dialogs error Owner Dialogs
font dialogs font Owner Font
save dialogs save Owner Save
about about - Tavrel About
TABLE
echo PASS
