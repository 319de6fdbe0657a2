#!/usr/bin/env bash
# The packages installed into a fresh Debian 12 root as a user installs them, "apt-get install
# ./PACKAGE.deb" pulling in the dependencies, used there, and purged (in-debian12.sh says how):
# gdfont alone first, as on a server, then the desktop programs' gdfont-tools.
#
# Skipped (exit 77), saying why, where the machine cannot do it: without root (debootstrap and
# chroot need it), without debootstrap or unshare, or without the network to Debian's archive.
# The archive is the one this machine's apt uses; GDF_DEBIAN_MIRROR and
# GDF_DEBIAN_SECURITY_MIRROR name others.
#
# The root is made afresh every run. What is kept between runs is the packages downloaded, in
# /var/cache/gdfont-tools-ci, outside the source tree, taken by one run at a time (flock), and
# only while that folder is root's alone: debootstrap and apt check every package against the
# archive's signed indexes before they use it, so a kept package is never trusted for being
# there. apt-get autoclean drops those the archive no longer has.
#
# Usage: install-in-debian12.sh CLI_DEB DESKTOP_DEB
set -euo pipefail
cli=$(realpath "$1")
desktop=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for deb in "$cli" "$desktop"; do
    [ -f "$deb" ] || fail "no package at $deb: the deb target builds it"
done
[ "$(id -u)" -eq 0 ] || skip "the install into a Debian 12 root needs root (debootstrap, chroot)"
for tool in debootstrap unshare chroot; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps --tests installs it)"
done

# An archive of Debian 12 as this machine's apt knows it.
archive() { # label, release
    apt-get indextargets --format '$(REPO_URI) $(LABEL) $(RELEASE)' 'Identifier: Packages' \
        2>/dev/null | awk -v label="$1" -v release="$2" \
        '$2 == label && $3 == release { print $1; exit }'
}
mirror=${GDF_DEBIAN_MIRROR:-$(archive Debian bookworm)}
security=${GDF_DEBIAN_SECURITY_MIRROR:-$(archive Debian-Security bookworm-security)}
mirror=${mirror%/}
security=${security%/}
[ -n "$mirror" ] ||
    skip "apt here knows no Debian 12 archive (run apt-get update, or set GDF_DEBIAN_MIRROR)"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/gdf-debian12.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! timeout 60 /usr/lib/apt/apt-helper download-file "$mirror/dists/bookworm/InRelease" \
    "$work/InRelease" >"$work/probe.log" 2>&1; then
    skip "no network: Debian's archive cannot be reached ($(tail -n 1 "$work/probe.log"))"
fi

cache=/var/cache/gdfont-tools-ci
[ -e "$cache" ] || mkdir -m 700 "$cache"
if [ -L "$cache" ] || [ ! -d "$cache" ] || [ "$(stat -c '%u %a' "$cache")" != "0 700" ]; then
    echo "NOTE: $cache is not a folder of root's alone; every package is downloaded afresh"
    cache=$work/cache
fi
mkdir -p "$cache/debootstrap" "$cache/apt/partial"
# Runs side by side on one machine take turns with the kept packages, which debootstrap and
# apt fill and clean: the lock is held until this script ends.
exec {cache_lock}>"$cache/lock"
if ! flock --nonblock "$cache_lock"; then
    echo "   waiting for another run to release $cache"
    flock "$cache_lock"
fi

root=$work/root
echo "== debootstrap --variant=minbase bookworm"
SECONDS=0
# The keyring named, so that a Release file without a good signature stops debootstrap.
debootstrap --variant=minbase --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
    --cache-dir="$cache/debootstrap" bookworm "$root" "$mirror" \
    >"$work/debootstrap.log" 2>&1 || {
    tail -n 30 "$work/debootstrap.log"
    fail "debootstrap failed"
}
echo "   a fresh root in ${SECONDS}s"
{
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
# The way to the archive this machine's apt takes, where it is set in apt's configuration.
apt-config dump | grep -i '^Acquire::[a-z]*::Proxy' >"$root/etc/apt/apt.conf.d/90proxy" || true
cp /etc/resolv.conf "$root/etc/resolv.conf"

check=$root/tmp/gdf-check
mkdir "$check"
cp "$cli" "$desktop" "$here/in-debian12.sh" "$source_dir/tests/support/script-support.sh" \
    "$source_dir/tests/support/thumbnailer.sh" "$source_dir/tests/support/answers.sh" \
    "$source_dir/tests/install/openbox-rc.xml" "$check/"
# What the programs' --version is to say: the release, and the FileVersion of Tavrel's About box.
{
    echo "release=$(dpkg-deb --field "$cli" Version)"
    echo "file_version=$(sed -n 's/^FileVersion=//p' "$source_dir/converter/version.table" | tail -n 1)"
} >"$check/expected.sh"
chmod -R a+rX "$check"

# The mounts live in a mount namespace of their own, so they end with it, however it ends.
unshare --mount --propagation private --fork -- bash -c '
    set -e
    root=$1
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --bind "$2" "$root/var/cache/apt/archives"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LC_ALL=C.UTF-8 bash /tmp/gdf-check/in-debian12.sh root "/tmp/gdf-check/$3" \
        "/tmp/gdf-check/$4"
' bash "$root" "$cache/apt" "$(basename "$cli")" "$(basename "$desktop")" ||
    fail "the checks in the Debian 12 root failed"
echo PASS
