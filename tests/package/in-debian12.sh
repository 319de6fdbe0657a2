#!/usr/bin/env bash
# Run inside a fresh Debian 12 root (install-in-debian12.sh makes it and starts this as root).
# The tools of the checks come first, so that what the packages bring is theirs alone. Then:
# - gdfont alone, as on a server: it brings nothing of Qt, and an ordinary user's gdfont
#   writes a font that PHP loads;
# - both packages, as a desktop user installs them, with the font the windows are drawn in
#   (Recommends). The ordinary user finds --help and --version answered without a display
#   (answers.sh); tavrel and ondrix coming up on the offscreen platform; every caption of
#   Tavrel's window whole, as tesseract reads it off the window; ondrix keeping its settings
#   in ~/.config/Ondrix/settings.ini from one run to the next, and its reset removing them;
#   xdg-mime naming a .gdf file's type; the thumbnailer writing a PNG of the size asked for;
# - ondrix run by root and closed: nothing new under /usr, its settings under ~/.config/Ondrix;
# - fonts-liberation purged: Tavrel's captions still whole in the font drawn in its place;
# - both packages purged: nothing of theirs left on the system.
#
# Usage: in-debian12.sh root CLI_DEB DESKTOP_DEB (as root);
#        in-debian12.sh server|user|captions (as the ordinary user)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
type=application/x-font-gdf

as_root() {
    local cli=$1 desktop=$2 qt
    root=$here
    export DEBIAN_FRONTEND=noninteractive
    # Downloads go into the kept package cache, a folder of root's alone.
    apt_get() { apt-get -q -o APT::Sandbox::User=root "$@"; }

    apt_get update >"$here/apt-update.log" 2>&1 || fail "apt-get update failed"
    # What the checks use and the packages do not need: PHP's GD, the MIME database's reader,
    # an X server with a window manager, a screenshot and an OCR to read the window with.
    apt_get install -y --no-install-recommends php8.2-cli php8.2-gd xdg-utils \
        libfile-mimeinfo-perl shared-mime-info xvfb xdotool openbox x11-utils x11-apps netpbm \
        tesseract-ocr tesseract-ocr-eng >"$here/apt-tools.log" 2>&1 ||
        fail "the tools of the checks could not be installed"
    rm -f "$here/apt-update.log" "$here/apt-tools.log"
    system_files >"$here/before.txt"
    useradd --create-home --shell /bin/bash tester
    chmod a+rwx "$here"

    echo "== apt-get install ./$(basename "$cli"), as on a server"
    install_packages "$cli"
    qt=$(installed 'libqt6*')
    [ -z "$qt" ] || fail "gdfont brought Qt: $qt"
    echo "   nothing of Qt installed"
    as_tester server

    echo "== apt-get install ./$(basename "$cli") ./$(basename "$desktop")"
    install_packages "$cli" "$desktop"
    [ -n "$(installed fonts-liberation)" ] || fail "fonts-liberation, recommended, is not installed"
    as_tester user

    echo "== ondrix run by root"
    root_keeps_nothing_under_usr

    echo "== apt-get purge fonts-liberation"
    apt_get purge -y fonts-liberation >"$here/apt-remove.log" 2>&1 ||
        fail "fonts-liberation could not be removed"
    rm -f "$here/apt-remove.log"
    as_tester captions

    echo "== apt-get purge gdfont-tools gdfont, and autoremove --purge"
    dpkg-query -L gdfont gdfont-tools | while IFS= read -r path; do
        [ ! -f "$path" ] || echo "$path"
    done >"$here/ours.txt"
    apt_get purge -y gdfont-tools gdfont >"$here/apt-purge.log" 2>&1 || fail "purge failed"
    apt_get autoremove --purge -y >>"$here/apt-purge.log" 2>&1 || fail "autoremove failed"
    rm -f "$here/apt-purge.log"
    purge_leaves_nothing
    apt_get autoclean >/dev/null 2>&1 || true
}

# Installs the package files as a user does, their dependencies with them.
install_packages() { # deb files...
    apt_get install -y "$@" >"$here/apt-install.log" 2>&1 || fail "apt-get install $* failed"
    grep -E '^(Setting up|Unpacking) ' "$here/apt-install.log" | wc -l |
        xargs printf '   %s steps; the packages:\n'
    dpkg-query -W -f '   ${Package} ${Version} ${db:Status-Status}\n' gdfont gdfont-tools \
        fonts-dejavu-core fonts-liberation 2>/dev/null || true
    rm -f "$here/apt-install.log"
}

# The installed packages among those the pattern names, one a line.
installed() { # pattern
    { dpkg-query -W -f '${Package} ${db:Status-Status}\n' "$1" 2>/dev/null || true; } |
        awk '$2 == "installed" { print $1 }'
}

as_tester() { # what
    echo "-- as the ordinary user tester: $1"
    runuser -u tester -- /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/home/tester \
        USER=tester LOGNAME=tester LC_ALL=C.UTF-8 bash "$here/in-debian12.sh" "$1" ||
        fail "the checks of tester ($1) failed"
}

# The files of the system that a package may leave behind: all but the homes, the temporary
# and run-time folders, and the package managers' own records, caches and logs.
system_files() {
    find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
        -o -path /home -o -path /root -o -path /var/lib/dpkg -o -path /var/lib/apt \
        -o -path /var/cache -o -path /var/log \) -prune -o \( -type f -o -type l \) -print |
        LC_ALL=C sort
}

# Nothing the packages brought is left: none of their files, no file that names them among
# those no installed package holds (their dependencies that autoremove keeps, systemd among
# them, keep their own), no cache that names their files.
purge_leaves_nothing() {
    local left path
    left=$(dpkg-query -W -f '${Package} ${db:Status-Abbrev}\n' gdfont gdfont-tools 2>/dev/null |
        grep -v ' un *$' || true)
    [ -z "$left" ] || fail "the packages are still known to dpkg: $left"
    left=$(while IFS= read -r path; do [ ! -e "$path" ] || echo "$path"; done <"$here/ours.txt")
    [ -z "$left" ] || fail "the purge left the packages' own files: $left"
    system_files >"$here/after.txt"
    LC_ALL=C comm -13 "$here/before.txt" "$here/after.txt" >"$here/new.txt"
    # dpkg names the owner of each path it knows; what it does not know is no package's.
    { xargs -r -d '\n' dpkg-query -S <"$here/new.txt" 2>/dev/null || true; } |
        sed 's/^[^:]*: //' | LC_ALL=C sort -u >"$here/owned.txt"
    LC_ALL=C comm -23 "$here/new.txt" "$here/owned.txt" >"$here/unowned.txt"
    left=$(grep -iE 'tavrel|ondrix|gdfont|x-font-gdf|settings\.ini' "$here/unowned.txt" || true)
    [ -z "$left" ] || fail "the purge left files of the packages: $left"
    left=$(xargs -r -d '\n' grep -lE 'org\.example\.(Tavrel|Ondrix)|x-font-gdf' \
        <"$here/unowned.txt" 2>/dev/null || true)
    [ -z "$left" ] || fail "files that no package holds name the packages' own: $left"
    left=$(grep -rlE 'org\.example\.(Tavrel|Ondrix)|x-font-gdf' /usr/share/mime \
        /usr/share/applications /usr/share/icons 2>/dev/null || true)
    [ -z "$left" ] || fail "caches still name the packages' files: $left"
    echo "   none of the packages' $(wc -l <"$here/ours.txt") files is left, no file and no" \
        "cache names them; $(wc -l <"$here/owned.txt") files stay with the dependencies" \
        "autoremove keeps, $(wc -l <"$here/unowned.txt") made by their scripts"
}

root_keeps_nothing_under_usr() {
    root=$here/root-run
    mkdir -m 700 "$root" "$root/run"
    export XDG_RUNTIME_DIR=$root/run
    started=()
    trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
    local settings=/root/.config/Ondrix/settings.ini new
    touch "$root/marker"
    start_display
    run_ondrix_and_close
    new=$(find /usr /opt -xdev -newer "$root/marker" -print)
    [ -z "$new" ] || fail "ondrix run by root left under /usr: $new"
    grep -qx 'Name=MS Sans Serif' "$settings" || fail "ondrix run by root did not write $settings"
    echo "   nothing new under /usr or /opt; the settings are in $settings"
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    started=()
    root=$here
}

as_server() {
    root=$HOME/check-server
    mkdir -m 700 "$root"
    cd "$root"
    echo "   gdfont convert, and PHP's imageloadfont()"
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
    gdfont convert --face "DejaVu Sans" -o - | cmp -s - dejavu.gdf ||
        fail "gdfont convert -o - does not write the file -o FILE writes"
    echo "   -o - writes the same bytes to the standard output"
}

as_user() {
    root=$HOME/check
    mkdir -m 700 "$root" "$root/run"
    cd "$root"
    export XDG_RUNTIME_DIR=$root/run
    started=()
    trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT

    echo "   --help and --version, without a display"
    # shellcheck source=/dev/null
    . "$here/expected.sh"
    check_answers /usr/bin "$release" "$file_version"

    echo "   tavrel and ondrix on the offscreen platform"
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

    start_display
    captions_whole

    echo "   ondrix's settings in ~/.config/Ondrix/settings.ini"
    local settings=$HOME/.config/Ondrix/settings.ini
    [ ! -e "$settings" ] || fail "$settings exists before the first run"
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
    [ ! -e "$HOME/.config/QtProject.conf" ] || fail "the programs wrote ~/.config/QtProject.conf"

    echo "   xdg-mime and the thumbnailer"
    gdfont convert --face "DejaVu Sans" -o dejavu.gdf || fail "gdfont convert failed"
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

as_captions() {
    root=$HOME/check-captions
    mkdir -m 700 "$root" "$root/run"
    cd "$root"
    export XDG_RUNTIME_DIR=$root/run
    started=()
    trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
    start_display
    captions_whole
}

# Reads the captions off Tavrel's window as a user sees them: its top panel, scaled up, through
# tesseract. A caption cut at its left shows as "review" or ":har Width".
captions_whole() {
    local caption
    if fc-list : family | grep -qx 'Liberation Sans'; then
        echo "   Tavrel's window, drawn in Liberation Sans"
    else
        echo "   Tavrel's window, without MS Sans Serif and Liberation Sans: fontconfig's" \
            "sans-serif is $(fc-match -f '%{family}' sans-serif)"
    fi
    (cd / && QT_QPA_PLATFORM=xcb exec tavrel) >>"$root/tavrel.log" 2>&1 &
    pid=$!
    started+=("$pid")
    poll find_window "$pid" '^Tavrel$' || fail "no window of tavrel appeared"
    # The window is drawn once it is mapped; the panel holds the captions from then on.
    poll panel_read || fail "the panel of Tavrel's window could not be read"
    for caption in Font Height "Char Width" Preview "Save to File"; do
        grep -qw -- "$caption" "$root/panel.txt" ||
            fail "Tavrel's window does not show the caption '$caption' whole: $(tr '\n' '|' <"$root/panel.txt")"
    done
    echo "   every caption whole: $(grep -owE 'Font|Height|Char Width|Preview|Save to File' \
        "$root/panel.txt" | tr '\n' ',' | sed 's/,$//; s/,/, /g')"
    close_and_wait "$pid" "$window"
}

panel_read() {
    xwd -silent -id "$window" 2>/dev/null | xwdtopnm 2>/dev/null |
        pamcut -top 0 -height 73 2>/dev/null | pamscale 4 >"$root/panel.pnm" 2>/dev/null &&
        tesseract "$root/panel.pnm" stdout --psm 11 >"$root/panel.txt" 2>/dev/null &&
        grep -q 'Save to File' "$root/panel.txt"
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

# Sets window to the visible main window of the process, by its title.
find_window() { # pid, title pattern
    window=$(timeout 10 xdotool search --all --onlyvisible --pid "$1" --name "$2" \
        2>/dev/null | head -n 1) || true
    [ -n "$window" ]
}

find_ondrix() { # pid
    find_window "$1" '^Ondrix 1\.1'
}

start_ondrix() {
    (cd / && QT_QPA_PLATFORM=xcb exec ondrix) >>"$root/ondrix.log" 2>&1 &
    pid=$!
    started+=("$pid")
    poll find_ondrix "$pid" || fail "no window of ondrix appeared"
}

# Closes the window as a user does, with Alt+F4, and waits for its end, a clean one where the
# process is a child of this shell (a copy the reset started is not).
close_and_wait() { # pid, window
    timeout 10 xdotool windowactivate --sync "$2" key alt+F4 || fail "Alt+F4 could not be typed"
    poll ended "$1" || fail "the program did not end when its window was closed"
    local status=0 child
    for child in $(jobs -p); do
        if [ "$child" = "$1" ]; then
            wait "$1" || status=$?
        fi
    done
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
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
        if [ "$other" != "$1" ] && find_ondrix "$other"; then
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
. "$here/answers.sh"
case $1 in
root) as_root "$2" "$3" ;;
server) as_server ;;
user) as_user ;;
captions) as_captions ;;
*) fail "usage: in-debian12.sh root CLI_DEB DESKTOP_DEB | server | user | captions" ;;
esac
