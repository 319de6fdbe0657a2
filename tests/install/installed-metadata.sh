#!/usr/bin/env bash
# The installed desktop entries and AppStream metadata pass their validators, each entry
# starts an installed program and names an installed icon, and no installed file names a
# placeholder address.
#
# Usage: installed-metadata.sh CMAKE BUILD_DIR
cmake=$1
build=$2
. "$(dirname "$0")/session.sh"

install_build
for id in org.example.Tavrel org.example.Ondrix; do
    desktop-file-validate "$prefix/share/applications/$id.desktop" >"$root/validate.log" 2>&1 ||
        fail "desktop-file-validate rejects $id.desktop"
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" \
        >"$root/validate.log" 2>&1 || fail "appstreamcli validate rejects $id.metainfo.xml"
    exec=$(entry_value "$id" Exec)
    [ -x "$prefix/bin/${exec%% *}" ] || fail "Exec=$exec of $id.desktop is not an installed program"
    icon=$(entry_value "$id" Icon)
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
        fail "Icon=$icon of $id.desktop is not an installed icon"
done
# No address of a page or mailbox that does not exist: the AppStream files name no page at
# all, and no installed file holds a placeholder domain.
if grep -l '<url\|<screenshot\|https\?://' "$prefix"/share/metainfo/*.xml >"$root/urls.log"; then
    fail "AppStream files name pages: $(cat "$root/urls.log")"
fi
if grep -rlaE '(^|[^.a-z])example\.(org|com|net)' "$prefix" >"$root/placeholders.log"; then
    fail "installed files hold a placeholder address: $(cat "$root/placeholders.log")"
fi
# The tree as a whole: each metadata file's launchable is an installed desktop entry.
appstreamcli validate-tree --no-net "$prefix" >"$root/validate.log" 2>&1 ||
    fail "appstreamcli validate-tree rejects the installed tree"
echo PASS
