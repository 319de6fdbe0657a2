# Sourced by the tests of an installed tree. Gives each test a temporary folder of its own, an
# install of the build into it, and an X server of its own with a window manager; whatever is
# started here is ended, and the folder removed, however the test ends.
#
# The sourcing script sets cmake (the cmake program) and build (the build folder) first.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
root=$(mktemp -d "${TMPDIR:-/tmp}/gdf-install-test.XXXXXX")
prefix=$root/prefix
. "$source_dir/tests/support/script-support.sh"

cleanup() {
    end_started
    chmod -R u+w "$root" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT

# Waits for the process to end; sets status to its exit status.
wait_for_exit() { # pid
    poll ended "$1" || fail "process $1 did not end"
    status=0
    wait "$1" || status=$?
    local kept=() pid
    for pid in "${started[@]}"; do
        [ "$pid" = "$1" ] || kept+=("$pid")
    done
    started=("${kept[@]}")
}

# Installs the build into $prefix. An install writes its manifest into the build folder, so
# tests running side by side take turns.
install_build() {
    flock "$build/gdf-install-tests.lock" "$cmake" --install "$build" --prefix "$prefix" \
        >"$root/install.log" 2>&1 || fail "cmake --install into $prefix failed"
}

# The value of a key of an installed desktop entry.
entry_value() { # desktop id, key
    sed -n "s/^$2=//p" "$prefix/share/applications/$1.desktop" | head -n 1
}

# Starts an installed program by its full path from another folder, as a desktop starts it,
# with a home and runtime folder of its own; sets pid. A command given after the name runs
# the program, e.g. as another user.
start_program() { # name [command...]
    local name=$1
    shift
    mkdir -p "$root/home" "$root/run"
    chmod 700 "$root/run"
    (cd / && HOME=$root/home XDG_RUNTIME_DIR=$root/run exec "$@" "$prefix/bin/$name") \
        >"$root/$name.log" 2>&1 &
    pid=$!
    started+=("$pid")
}

# Closes the window as a user does: it is brought to the front and Alt+F4 typed, which the
# window manager turns into a close request to the window.
close_window() { # window
    timeout 10 xdotool windowactivate --sync "$1" || fail "window $1 could not be activated"
    timeout 10 xdotool key alt+F4 || fail "Alt+F4 could not be typed"
}

# Whether the window's icon has the picture among its images: the same alpha everywhere and
# the same colour wherever it is opaque, within one step (the pictures have 16 bits a
# channel, the icon 8).
icon_has_image() { # window, PNG file
    xprop -len 1000000 -notype -id "$1" 32c _NET_WM_ICON >"$root/icon.txt" 2>/dev/null ||
        return 1
    convert "$2" -depth 8 RGBA:- | od -An -v -tu1 >"$root/picture.txt"
    awk -v size="$(identify -format '%w %h' "$2")" '
        function off(x, y) { return x > y + 1 || y > x + 1 }
        NR == FNR { gsub(/.*=|,/, " "); for (i = 1; i <= NF; i++) icon[n++] = $i; next }
        { for (i = 1; i <= NF; i++) picture[m++] = $i }
        END {
            split(size, wh, " ")
            # The property holds images one after another: width, height, ARGB pixels.
            for (at = 0; at + 1 < n; at += 2 + icon[at] * icon[at + 1]) {
                if (icon[at] != wh[1] || icon[at + 1] != wh[2])
                    continue
                for (p = 0; p < wh[1] * wh[2]; p++) {
                    v = icon[at + 2 + p]
                    a = int(v / 16777216)
                    if (off(a, picture[4 * p + 3]))
                        exit 1
                    if (a == 255 && picture[4 * p + 3] == 255 &&
                        (off(int(v / 65536) % 256, picture[4 * p]) ||
                         off(int(v / 256) % 256, picture[4 * p + 1]) ||
                         off(v % 256, picture[4 * p + 2])))
                        exit 1
                }
                exit 0
            }
            exit 1
        }' "$root/icon.txt" "$root/picture.txt"
}
