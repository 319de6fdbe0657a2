#!/usr/bin/env bash
# The installed MIME type gives a .gdf file the type of GD font files, and the installed
# thumbnailer, run as a file manager runs it (its Exec line split into words, no shell),
# writes a PNG of each size asked for and nothing for a file that is no GD font.
#
# Usage: installed-mime-thumbnail.sh CMAKE BUILD_DIR
cmake=$1
build=$2
. "$(dirname "$0")/session.sh"

install_build
type=application/x-font-gdf
XDG_DATA_DIRS=$prefix/share:/usr/share update-mime-database "$prefix/share/mime" >"$root/update-mime.log" 2>&1 ||
    fail "update-mime-database rejects share/mime/packages"
[ ! -s "$root/update-mime.log" ] || fail "update-mime-database warns"
mkdir "$root/work" "$root/data-home"
"$prefix/bin/gdfont" convert --face "DejaVu Sans" -o "$root/work/font.gdf" ||
    fail "gdfont convert failed"
printf 'no font\n' >"$root/work/broken.gdf"
found=$(XDG_DATA_HOME=$root/data-home XDG_DATA_DIRS=$prefix/share:/usr/share \
    xdg-mime query filetype "$root/work/font.gdf")
[ "$found" = "$type" ] || fail "xdg-mime gives $found for a .gdf file, not $type"

entry=$prefix/share/thumbnailers/gdfont.thumbnailer
[ -f "$entry" ] || fail "share/thumbnailers/gdfont.thumbnailer is missing"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(sed -n 1p "$entry")" = "[Thumbnailer Entry]" ] || fail "the thumbnailer has no entry group"
[[ ";$(value MimeType)" == *";$type;"* ]] || fail "the thumbnailer is not for $type"
PATH=$prefix/bin:$PATH command -v "$(value TryExec)" >/dev/null ||
    fail "TryExec=$(value TryExec) is no installed program"

. "$source_dir/tests/support/thumbnailer.sh"
thumbnail() { # size, input, output
    PATH=$prefix/bin:$PATH run_thumbnailer "$entry" "$@"
}
for size in 128 256; do
    out=$root/work/thumbnail-$size.png
    thumbnail "$size" "$root/work/font.gdf" "$out" || fail "the thumbnailer failed at size $size"
    [ "$(identify -format '%m %w %h' "$out")" = "PNG $size $size" ] ||
        fail "the thumbnail of size $size is $(identify -format '%m %w x %h' "$out")"
done
if thumbnail 128 "$root/work/broken.gdf" "$root/work/broken.png" 2>"$root/broken.log"; then
    fail "the thumbnailer succeeded on a file that is no GD font"
fi
[ ! -e "$root/work/broken.png" ] || fail "the thumbnailer wrote a picture of a broken file"
echo PASS
