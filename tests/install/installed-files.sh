#!/usr/bin/env bash
# An install of the build into a fresh prefix puts each program into bin/, with its desktop
# entry, its icon and its AppStream metadata, each as it is in data/.
#
# Usage: installed-files.sh CMAKE BUILD_DIR
cmake=$1
build=$2
. "$(dirname "$0")/session.sh"

install_build
for program in tavrel:org.example.Tavrel ondrix:org.example.Ondrix; do
    name=${program%%:*}
    id=${program#*:}
    [ -f "$prefix/bin/$name" ] && [ -x "$prefix/bin/$name" ] ||
        fail "bin/$name is missing or not executable"
    for file in share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
        share/metainfo/$id.metainfo.xml; do
        [ -f "$prefix/$file" ] || fail "$file is missing"
        cmp -s "$prefix/$file" "$source_dir/data/${file##*/}" ||
            fail "$file is not data/${file##*/}"
    done
done
echo PASS
