#!/usr/bin/env bash
# The installed program, started as its desktop entry says, shows its window with its icon
# and the window class the entry names, and ends with status 0 when the window is closed
# through the window manager. Its save dialog, opened and cancelled, leaves nothing in the
# home: Qt's file dialog keeps no QtProject.conf there.
#
# Usage: installed-window.sh CMAKE BUILD_DIR DESKTOP_ID TITLE_PATTERN [FILE_WRITTEN_BESIDE]
# FILE_WRITTEN_BESIDE: a file the program writes beside its executable when it closes.
cmake=$1
build=$2
id=$3
title=$4
beside=${5-}
. "$(dirname "$0")/session.sh"

install_build
name=$(entry_value "$id" Exec)
start_openbox_display
start_program "$name"
poll find_window "$pid" "$title" || fail "no window of $name titled $title appeared"

for size in 64 256; do
    icon_has_image "$window" "$source_dir/data/$name-$size.png" ||
        fail "the window's icon has not data/$name-$size.png among its images"
done
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
[ "$wm_class" = "$(entry_value "$id" StartupWMClass)" ] ||
    fail "the window's class $wm_class is not the entry's StartupWMClass"

# The button that opens the save dialog, from the window's top left, and the dialog's title.
height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
case $name in
tavrel) button="664 22" dialog='^Save Font To$' ;;
ondrix) button="100 $((height - 41))" dialog='^Save GD-Font$' ;;
*) fail "no save button known for $name" ;;
esac
dialog_shown() { dialog_window=$(xdotool search --onlyvisible --name "$dialog" | head -n 1); }
# shellcheck disable=SC2086
timeout 10 xdotool windowactivate --sync "$window" mousemove --window "$window" $button click 1 ||
    fail "the save button could not be clicked"
poll dialog_shown || fail "no save dialog titled $dialog appeared"
timeout 10 xdotool windowactivate --sync "$dialog_window" key Escape || fail "Escape could not be typed"
poll eval '! dialog_shown' || fail "Escape did not close the save dialog"

close_with_alt_f4 "$window" "$pid"
wait_for_exit "$pid"
[ "$status" -eq 0 ] || fail "$name ended with status $status"
left=$(cd "$root/home" && find . -type f | sort)
[ -z "$left" ] || fail "$name left files in the home: $left"
[ -z "$beside" ] || [ -f "$prefix/bin/$beside" ] || fail "$name did not write bin/$beside"
echo PASS
