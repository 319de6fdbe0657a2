#!/usr/bin/env bash
# The installed ondrix run from a bin folder its user cannot write, as after a system-wide
# install: it works, and closing it writes its settings into the user's own
# ~/.config/Ondrix/settings.ini. Where that cannot be written either (STORE "unwritable"),
# closing shows the error box naming that file; once the box is confirmed the program ends.
# The bin folder stays as it was.
#
# Usage: installed-read-only.sh CMAKE BUILD_DIR STORE
# STORE: "writable" or "unwritable", the user's home. Run as root, the program runs as user
# nobody; otherwise the folders are made read-only.
cmake=$1
build=$2
store=$3
. "$(dirname "$0")/session.sh"
unset XDG_CONFIG_HOME

install_build
run_as=()
mkdir "$root/home" "$root/run"
if [ "$(id -u)" -eq 0 ]; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$root"
    chown 65534:65534 "$root/home" "$root/run"
else
    chmod a-w "$prefix/bin"
fi
[ "$store" = writable ] || chmod a-w "$root/home"
before=$(ls -A "$prefix/bin")
settings=$root/home/.config/Ondrix/settings.ini

start_openbox_display
start_program ondrix "${run_as[@]}"
poll find_window "$pid" '^Ondrix 1\.1' || fail "no window of ondrix appeared"
if [ "$store" = writable ]; then
    close_with_alt_f4 "$window" "$pid"
    wait_for_exit "$pid"
    [ "$status" -eq 0 ] || fail "ondrix ended with status $status"
    [ "$(ls -A "$prefix/bin")" = "$before" ] || fail "bin/ changed: $(ls -A "$prefix/bin")"
    grep -qx 'Name=MS Sans Serif' "$settings" 2>/dev/null ||
        fail "ondrix did not write its settings into $settings"
    [ "$(stat -c %a "$root/home/.config" "$root/home/.config/Ondrix")" = "700
700" ] || fail "the folders of $settings are not for their owner only"
    echo PASS
    exit 0
fi
close_window "$window"
poll find_window "$pid" '^Ondrix$' || fail "no error box appeared when the window was closed"
box=$window
! find_window "$pid" '^Ondrix 1\.1' || fail "the main window is still shown beside the box"

# The box's text, selected by a triple click on its first line, is the primary selection.
timeout 10 xdotool mousemove --sync --window "$box" 80 18 click --repeat 3 --delay 80 1
expected="Cannot create file \"$settings\". Permission denied"
selection_is() {
    [ "$(timeout 5 xclip -o -selection primary 2>/dev/null)" = "$expected" ]
}
poll selection_is || fail "the box does not say: $expected; it says: $(timeout 5 xclip -o \
    -selection primary 2>&1)"

ended "$pid" && fail "ondrix ended before the box was confirmed"
timeout 10 xdotool windowactivate --sync "$box" key Return
wait_for_exit "$pid"
[ "$status" -eq 0 ] || fail "ondrix ended with status $status"
[ "$(ls -A "$prefix/bin")" = "$before" ] || fail "bin/ changed: $(ls -A "$prefix/bin")"
[ -z "$(ls -A "$root/home")" ] || fail "the home changed: $(ls -A "$root/home")"
echo PASS
