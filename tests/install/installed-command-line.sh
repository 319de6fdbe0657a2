#!/usr/bin/env bash
# The installed programs answer --help and --version without a display, and refuse what they
# do not take (tests/support/answers.sh), and the release they name is the one of the build,
# of debian/changelog, of both AppStream files and of the manual pages; Tavrel's file version
# is its About box's.
#
# Usage: installed-command-line.sh CMAKE BUILD_DIR RELEASE
cmake=$1
build=$2
release=$3
. "$(dirname "$0")/session.sh"
. "$source_dir/tests/support/answers.sh"

install_build
changelog=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[ "$changelog" = "$release" ] || fail "debian/changelog is at $changelog, the build at $release"
for id in org.example.Tavrel org.example.Ondrix; do
    released=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
        "$prefix/share/metainfo/$id.metainfo.xml" | head -n 1)
    [ "$released" = "$release" ] || fail "$id.metainfo.xml names the release $released, not $release"
done
for name in tavrel ondrix gdfont; do
    header=$(head -n 1 "$prefix/share/man/man1/$name.1")
    [[ $header == ".TH ${name^^} 1 "*" \"GD Font Tools $release\" "* ]] ||
        fail "$name.1 is not of the release $release: $header"
done
file_version=$(sed -n 's/^FileVersion=//p' "$source_dir/converter/version.table" | tail -n 1)
check_answers "$prefix/bin" "$release" "$file_version"
echo PASS
