#!/usr/bin/env bash
# The built packages pass lintian without an error (its warnings and notes are shown), are of
# the project's version with dependencies computed from their binaries, and hold every file an
# install needs, manual pages compressed: gdfont the command line, with nothing of Qt in its
# dependencies; gdfont-tools the desktop programs, which depend on gdfont of the same version
# and recommend the font their windows are drawn in. Neither names a page or mailbox of a
# placeholder domain but the Maintainer field, which must name one.
#
# Usage: check-deb.sh CLI_DEB DESKTOP_DEB
set -euo pipefail
cli=$1
desktop=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
contents=$(mktemp "${TMPDIR:-/tmp}/contents.XXXXXX")
trap 'rm -f "$contents"' EXIT
changelog=$(dpkg-parsechangelog -l "$(dirname "$0")/../../debian/changelog" -S Version)

field() { dpkg-deb --field "$deb" "$1"; }
# The package's files, one "mode path" a line.
list_files() { dpkg-deb --contents "$deb" | awk '{print $1, $6}' | sed 's|\./|/|' >"$contents"; }
holds() { # files...
    local file
    for file in "$@"; do
        grep -q " $file\$" "$contents" || fail "$(basename "$deb") lacks $file"
    done
}
executable() { # program
    grep -q "^-rwxr-xr-x /usr/bin/$1\$" "$contents" || fail "/usr/bin/$1 is not an executable for all"
}
depends_on() { # libraries...
    local library
    for library in "$@"; do
        [[ ", $(field Depends)," == *", $library "* ]] || fail "Depends lacks $library: $(field Depends)"
    done
}

for deb in "$cli" "$desktop"; do
    [ -f "$deb" ] || fail "no package at $deb: the deb target builds it"
    echo "== $(basename "$deb"), $(stat -c %s "$deb") bytes"
    echo "-- lintian"
    lintian --info --display-info --fail-on error "$deb" || fail "lintian reports an error"
    echo "-- control"
    dpkg-deb --field "$deb" Package Version Maintainer Depends Recommends Suggests
    [ "$(field Version)" = "$changelog" ] || fail "the package's version is not the changelog's"
    [ -z "$(field Homepage)" ] || fail "the package names a homepage: $(field Homepage)"
    dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/doc/$(field Package)/copyright" |
        grep -q 'example\.' && fail "the copyright file names a placeholder address"
    list_files
    holds "/usr/share/doc/$(field Package)/copyright" "/usr/share/doc/$(field Package)/changelog.gz"
done

deb=$cli
echo "== gdfont"
[ "$(field Package)" = gdfont ] || fail "$cli is not the package gdfont"
# dh_shlibdeps names the libraries the binary links against, and none is Qt's.
depends_on libc6 libstdc++6 libfreetype6 libfontconfig1 libpng16-16
[[ "$(field Depends)" != *libqt* ]] || fail "gdfont depends on Qt: $(field Depends)"
[[ "$(field Recommends)" == *fonts-dejavu-core* ]] || fail "fonts-dejavu-core is not recommended"
list_files
holds /usr/bin/gdfont /usr/share/man/man1/gdfont.1.gz /usr/share/bash-completion/completions/gdfont \
    /usr/share/mime/packages/gdfont-tools.xml /usr/share/thumbnailers/gdfont.thumbnailer
executable gdfont
if grep -E ' /usr/bin/(tavrel|ondrix)$' "$contents"; then fail "gdfont holds a desktop program"; fi

deb=$desktop
echo "== gdfont-tools"
[ "$(field Package)" = gdfont-tools ] || fail "$desktop is not the package gdfont-tools"
depends_on libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libfreetype6 libfontconfig1
[[ ", $(field Depends)," == *", gdfont (= $changelog),"* ]] ||
    fail "gdfont-tools does not depend on gdfont $changelog: $(field Depends)"
[[ "$(field Recommends)" == *fonts-liberation* ]] ||
    fail "fonts-liberation, the windows' font, is not recommended"
list_files
holds /usr/bin/tavrel /usr/bin/ondrix \
    /usr/share/applications/org.example.Tavrel.desktop \
    /usr/share/applications/org.example.Ondrix.desktop \
    /usr/share/icons/hicolor/scalable/apps/org.example.Tavrel.svg \
    /usr/share/icons/hicolor/scalable/apps/org.example.Ondrix.svg \
    /usr/share/metainfo/org.example.Tavrel.metainfo.xml \
    /usr/share/metainfo/org.example.Ondrix.metainfo.xml \
    /usr/share/man/man1/tavrel.1.gz /usr/share/man/man1/ondrix.1.gz
executable tavrel
executable ondrix
if grep ' /usr/bin/gdfont$' "$contents"; then fail "gdfont-tools holds gdfont, which is gdfont's"; fi
# Stripping keeps the section that Tavrel's About box reads its version strings from.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/tavrel >"$contents"
readelf --section-headers "$contents" | grep -q ' \.vs_version_info ' ||
    fail "the packaged tavrel has lost its section .vs_version_info"
echo PASS
