#!/bin/sh
# Builds the Debian packages of the source tree with dpkg-buildpackage, in a copy of the tree
# under WORK, so that the build leaves nothing in the tree but the package files in DIST.
# The copy holds the files git knows of (tracked, or new and not ignored) where the tree is
# a git checkout, so that no build folder goes in; elsewhere all but build/ and dist/.
#
# Usage: build-deb.sh SOURCE WORK DIST VERSION
set -eu
source=$1
work=$2
dist=$3
version=$4

changelog=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
if [ "$changelog" != "$version" ]; then
    echo "build-deb.sh: debian/changelog is at version $changelog, the project at $version" >&2
    exit 1
fi
package=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Source)
tree=$work/$package-$version

rm -rf "$work"
mkdir -p "$tree"
if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$source" && pwd -P)" ]; then
    git -C "$source" ls-files -z --cached --others --exclude-standard |
        tar -C "$source" --null --files-from=- -cf - | tar -C "$tree" -xf -
else
    tar -C "$source" --exclude=./build --exclude=./dist --exclude=./.git -cf - . |
        tar -C "$tree" -xf -
fi

jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage --build=binary --no-sign)

# Every binary package of the source, with its debug symbols.
binaries=$(sed -n 's/^Package: *//p' "$source/debian/control")
mkdir -p "$dist"
for binary in $binaries; do
    rm -f "$dist/${binary}_"*.deb "$dist/${binary}-dbgsym_"*.deb "$dist/${binary}-dbgsym_"*.ddeb
    for file in "$work/${binary}_${version}_"*.deb "$work/${binary}-dbgsym_${version}_"*.*deb; do
        [ ! -e "$file" ] || cp "$file" "$dist/"
    done
done
ls -l "$dist"
