#!/usr/bin/env bash
# Run inside a fresh Debian 12 root (install-in-debian12.sh makes it and starts this as root):
# the package is installed as a user installs it, then used by an ordinary user: gdfont
# writes a font that PHP loads; tavrel and ondrix start on the offscreen platform; ondrix,
# under an X server, keeps its settings in ~/.config/Ondrix/settings.ini from one run to the
# next and its reset removes them; xdg-mime names a .gdf file's type; the thumbnailer, run as
# a file manager runs it, writes a PNG of the size asked for.
#
# Usage: in-debian12.sh root DEB (as root), in-debian12.sh user (as the ordinary user)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
type=application/x-font-gdf

as_root() {
    local deb=$1
    root=$here
    export DEBIAN_FRONTEND=noninteractive
    # Downloads go into the kept package cache, a folder of root's alone.
    apt_get() { apt-get -q -o APT::Sandbox::User=root "$@"; }

    echo "== apt-get install ./$(basename "$deb")"
    apt_get update >"$here/apt-update.log" 2>&1 || fail "apt-get update failed"
    apt_get install -y "$deb" >"$here/apt-install.log" 2>&1 || fail "apt-get install of the package failed"
    grep -E '^(Setting up|Unpacking) ' "$here/apt-install.log" | wc -l |
        xargs printf '   %s steps; the package and its dependencies:\n'
    dpkg-query -W -f '   ${Package} ${Version} ${db:Status-Status}\n' gdfont-tools fonts-dejavu-core \
        libqt6widgets6
    [ "$(dpkg-query -W -f '${db:Status-Status}' gdfont-tools)" = installed ] ||
        fail "gdfont-tools is not installed"
    rm -f "$here/apt-update.log" "$here/apt-install.log"

    # What the checks use and the package does not need: PHP's GD, the MIME database's
    # reader, and an X server with a window manager for the round trip of ondrix's settings.
    apt_get install -y --no-install-recommends php8.2-cli php8.2-gd xdg-utils \
        libfile-mimeinfo-perl shared-mime-info xvfb xdotool openbox x11-utils \
        >"$here/apt-tools.log" 2>&1 || fail "the tools of the checks could not be installed"
    rm -f "$here/apt-tools.log"
    apt_get autoclean >/dev/null 2>&1 || true

    useradd --create-home --shell /bin/bash tester
    chmod a+rwx "$here"
    echo "== as the ordinary user tester"
    runuser -u tester -- /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/home/tester \
        USER=tester LOGNAME=tester LC_ALL=C.UTF-8 bash "$here/in-debian12.sh" user
    [ ! -e /usr/bin/settings.ini ] || fail "ondrix wrote /usr/bin/settings.ini"
}

as_user() {
    root=$HOME/check
    mkdir -m 700 "$root" "$root/run"
    cd "$root"
    export XDG_RUNTIME_DIR=$root/run
    started=()
    trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT

    echo "-- gdfont convert, and PHP's imageloadfont()"
    gdfont faces | grep -qx "DejaVu Sans" ||
        fail "gdfont faces lacks DejaVu Sans (fonts-dejavu-core): $(gdfont faces | head)"
    gdfont convert --face "DejaVu Sans" -o dejavu.gdf || fail "gdfont convert failed"
    local drawn
    drawn=$(php -r '
        $font = imageloadfont($argv[1]);
        if ($font === false) { exit(1); }
        $image = imagecreate(5 * imagefontwidth($font), imagefontheight($font));
        imagecolorallocate($image, 255, 255, 255);
        imagestring($image, $font, 0, 0, "Hello", imagecolorallocate($image, 0, 0, 0));
        $ink = 0;
        for ($y = 0; $y < imagesy($image); $y++) {
            for ($x = 0; $x < imagesx($image); $x++) { $ink += imagecolorat($image, $x, $y); }
        }
        echo imagefontwidth($font), "x", imagefontheight($font), ", ", $ink, " pixels of ink\n";
    ' dejavu.gdf) || fail "PHP's imageloadfont() refuses the file gdfont wrote"
    echo "   PHP loads it: $drawn"
    [[ $drawn == "12x24, "* && $drawn != *", 0 pixels"* ]] || fail "PHP drew: $drawn"

    echo "-- tavrel and ondrix on the offscreen platform"
    local program
    for program in tavrel ondrix; do
        QT_QPA_PLATFORM=offscreen "$program" >"$root/$program-offscreen.log" 2>&1 &
        pid=$!
        started+=("$pid")
        poll in_event_loop "$pid" || fail "$program did not come up on the offscreen platform"
        kill "$pid"
        wait "$pid" || true
        echo "   $program came up and waited for events"
    done

    echo "-- ondrix's settings in ~/.config/Ondrix/settings.ini"
    local settings=$HOME/.config/Ondrix/settings.ini
    [ ! -e "$settings" ] || fail "$settings exists before the first run"
    start_display
    run_ondrix_and_close
    grep -qx 'Name=MS Sans Serif' "$settings" || fail "the first run did not write $settings"
    # What a user chose in an earlier run: the next run starts with it and writes it back.
    sed -i 's/^Name=.*/Name=DejaVu Serif/; s/^Size=.*/Size=24/' "$settings"
    run_ondrix_and_close
    grep -qx 'Name=DejaVu Serif' "$settings" && grep -qx 'Size=24' "$settings" ||
        fail "the second run did not keep the settings of the first: $(cat "$settings")"
    echo "   written by one run, read and written back by the next"
    reset_ondrix
    echo "   the reset removed them; the fresh copy wrote the defaults when it ended"

    echo "-- xdg-mime and the thumbnailer"
    local found
    found=$(xdg-mime query filetype "$root/dejavu.gdf")
    [ "$found" = "$type" ] || fail "xdg-mime gives $found for a .gdf file, not $type"
    echo "   xdg-mime query filetype: $found"
    printf 'no font\n' >broken.gdf
    local size
    for size in 128 256; do
        thumbnail "$size" "$root/dejavu.gdf" "$root/thumbnail-$size.png" ||
            fail "the thumbnailer failed at size $size"
        [ "$(php -r '$s = getimagesize($argv[1]); echo $s["mime"], " ", $s[0], "x", $s[1];' \
            "$root/thumbnail-$size.png")" = "image/png ${size}x${size}" ] ||
            fail "the thumbnail of size $size is not a PNG of ${size}x${size}"
        echo "   a PNG of ${size}x${size}"
    done
    if thumbnail 128 "$root/broken.gdf" "$root/broken.png" 2>"$root/broken.log"; then
        fail "the thumbnailer succeeded on a file that is no GD font"
    fi
    [ ! -e "$root/broken.png" ] || fail "the thumbnailer wrote a picture of a broken file"
    echo "   a file that is no GD font: exit status non-zero, no picture"
}

# The process's main thread waits in poll(2): start-up is over and its event loop runs.
in_event_loop() { # pid
    local wchan syscall
    ! ended "$1" || return 1
    wchan=$(cat "/proc/$1/wchan" 2>/dev/null) || return 1
    syscall=$(cut -d ' ' -f 1 "/proc/$1/syscall" 2>/dev/null) || syscall=
    [[ $wchan == *poll* || $syscall == 7 || $syscall == 271 ]]
}

start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" 2>"$root/xvfb.log" &
    started+=($!)
    poll [ -s "$root/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$root/display")"
    openbox --sm-disable --config-file "$here/openbox-rc.xml" >"$root/openbox.log" 2>&1 &
    started+=($!)
    poll wm_running || fail "openbox did not start"
}

wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Sets window to the visible main window of the process.
find_window() { # pid
    window=$(timeout 10 xdotool search --all --onlyvisible --pid "$1" --name '^Ondrix 1\.1' \
        2>/dev/null | head -n 1) || true
    [ -n "$window" ]
}

start_ondrix() {
    (cd / && QT_QPA_PLATFORM=xcb exec ondrix) >>"$root/ondrix.log" 2>&1 &
    pid=$!
    started+=("$pid")
    poll find_window "$pid" || fail "no window of ondrix appeared"
}

# Closes the window as a user does, with Alt+F4, and waits for its end, a clean one where the
# process is a child of this shell (a copy the reset started is not).
close_and_wait() { # pid, window
    timeout 10 xdotool windowactivate --sync "$2" key alt+F4 || fail "Alt+F4 could not be typed"
    poll ended "$1" || fail "ondrix did not end when its window was closed"
    local status=0 child
    for child in $(jobs -p); do
        if [ "$child" = "$1" ]; then
            wait "$1" || status=$?
        fi
    done
    [ "$status" -eq 0 ] || fail "ondrix ended with status $status"
}

run_ondrix_and_close() {
    start_ondrix
    close_and_wait "$pid" "$window"
}

# The copies of ondrix now running.
copies() {
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/exe" 2>/dev/null)" = /usr/bin/ondrix ] && echo "${proc#/proc/}"
    done
    return 0
}

fresh_copy() { # the first copy's pid; sets pid and window to the other copy's
    local other
    for other in $(copies); do
        if [ "$other" != "$1" ] && find_window "$other"; then
            pid=$other
            return 0
        fi
    done
    return 1
}

# "Reset all settings to default", the bottom 25 pixels of the window: the file goes, the
# program ends and a fresh copy comes up, which writes the design defaults when it ends.
reset_ondrix() {
    local settings=$HOME/.config/Ondrix/settings.ini first height
    start_ondrix
    first=$pid
    height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
    timeout 10 xdotool windowactivate --sync "$window" mousemove --sync --window "$window" \
        100 $((height - 12)) click 1 || fail "the reset could not be clicked"
    poll ended "$first" || fail "ondrix did not end after the reset"
    wait "$first" || fail "ondrix ended with an error after the reset"
    poll fresh_copy "$first" || fail "no fresh copy of ondrix started after the reset"
    started+=("$pid")
    [ ! -e "$settings" ] || fail "the reset left $settings: $(cat "$settings")"
    close_and_wait "$pid" "$window"
    grep -qx 'Name=MS Sans Serif' "$settings" && grep -qx 'Size=10' "$settings" ||
        fail "the fresh copy did not start with the defaults: $(cat "$settings")"
}

thumbnail() { # size, input, output
    local entry=/usr/share/thumbnailers/gdfont.thumbnailer
    [[ ";$(sed -n 's/^MimeType=//p' "$entry")" == *";$type;"* ]] ||
        fail "the thumbnailer is not for $type"
    run_thumbnailer "$entry" "$@"
}

. "$here/script-support.sh"
. "$here/thumbnailer.sh"
case $1 in
root) as_root "$2" ;;
user) as_user ;;
*) fail "usage: in-debian12.sh root DEB | user" ;;
esac
