#!/usr/bin/env bash
# The built package passes lintian without an error (its warnings and notes are shown), is
# of the project's version with dependencies computed from its binaries and a font package
# recommended, and holds every file an install needs, manual pages compressed.
#
# Usage: check-deb.sh DEB
set -euo pipefail
deb=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ -f "$deb" ] || fail "no package at $deb: the deb target builds it"
echo "== $(basename "$deb"), $(stat -c %s "$deb") bytes"

echo "== lintian"
lintian --info --display-info --fail-on error "$deb" || fail "lintian reports an error"

echo "== control"
dpkg-deb --field "$deb" Package Version Maintainer Depends Recommends Suggests
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Version)" = "$(dpkg-parsechangelog -l "$(dirname "$0")/../../debian/changelog" -S Version)" ] ||
    fail "the package's version is not the changelog's"
# dh_shlibdeps names the libraries the binaries link against.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libfreetype6 libfontconfig1 \
    libpng16-16; do
    [[ ", $(field Depends)," == *", $library "* ]] || fail "Depends lacks $library: $(field Depends)"
done
[[ "$(field Recommends)" == *fonts-dejavu-core* ]] || fail "fonts-dejavu-core is not recommended"

echo "== files"
dpkg-deb --contents "$deb" | awk '{print $1, $6}' | sed 's|\./|/|' >"${TMPDIR:-/tmp}/contents.$$"
trap 'rm -f "${TMPDIR:-/tmp}/contents.$$"' EXIT
for file in /usr/bin/tavrel /usr/bin/ondrix /usr/bin/gdfont \
    /usr/share/applications/org.example.Tavrel.desktop \
    /usr/share/applications/org.example.Ondrix.desktop \
    /usr/share/icons/hicolor/scalable/apps/org.example.Tavrel.svg \
    /usr/share/icons/hicolor/scalable/apps/org.example.Ondrix.svg \
    /usr/share/metainfo/org.example.Tavrel.metainfo.xml \
    /usr/share/metainfo/org.example.Ondrix.metainfo.xml \
    /usr/share/man/man1/tavrel.1.gz /usr/share/man/man1/ondrix.1.gz \
    /usr/share/man/man1/gdfont.1.gz \
    /usr/share/bash-completion/completions/gdfont \
    /usr/share/mime/packages/gdfont-tools.xml \
    /usr/share/thumbnailers/gdfont.thumbnailer \
    /usr/share/doc/gdfont-tools/copyright /usr/share/doc/gdfont-tools/changelog.gz; do
    grep -q " $file\$" "${TMPDIR:-/tmp}/contents.$$" || fail "the package lacks $file"
done
for program in tavrel ondrix gdfont; do
    grep -q "^-rwxr-xr-x /usr/bin/$program\$" "${TMPDIR:-/tmp}/contents.$$" ||
        fail "/usr/bin/$program is not an executable for all"
done
# Stripping keeps the section that Tavrel's About box reads its version strings from.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/tavrel >"${TMPDIR:-/tmp}/contents.$$"
readelf --section-headers "${TMPDIR:-/tmp}/contents.$$" | grep -q ' \.vs_version_info ' ||
    fail "the packaged tavrel has lost its section .vs_version_info"
echo PASS
