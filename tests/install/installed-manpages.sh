#!/usr/bin/env bash
# The installed manual pages of tavrel, ondrix and gdfont render without a warning;
# gdfont's holds every line of the help texts the installed gdfont prints (each paragraph,
# each command's usage and each option with its help), the environment it reads, and examples
# that each run, in order, in an empty folder. The desktop programs' pages tell of font files
# dropped onto their windows.
#
# Usage: installed-manpages.sh CMAKE BUILD_DIR
cmake=$1
build=$2
. "$(dirname "$0")/session.sh"

install_build
render() { # page
    LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -E UTF-8 --nh --nj -l "$1"
}
for name in tavrel ondrix gdfont; do
    page=$prefix/share/man/man1/$name.1
    [ -f "$page" ] || fail "share/man/man1/$name.1 is missing"
    render "$page" >"$root/$name.txt" 2>"$root/warnings.log" || fail "man cannot render $name.1"
    [ ! -s "$root/warnings.log" ] || fail "man warns about $name.1"
    head -n 1 "$root/$name.txt" | grep -q "^${name^^}(1)" || fail "$name.1 is not titled ${name^^}(1)"
done

# Text compared with runs of blanks as one space, as the page fills and breaks lines.
squeeze() {
    tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}
page=$(squeeze <"$root/gdfont.txt")
holds() { # text
    local text
    text=$(printf '%s' "$1" | squeeze)
    [ -z "$text" ] || [[ $page == *"$text"* ]] || fail "gdfont.1 does not hold: $text"
}
gdfont=$prefix/bin/gdfont
commands=$("$gdfont" --help | sed -n '/^Commands:$/,/^$/s/^  \([a-z-]*\)  .*/\1/p')
[ -n "$commands" ] || fail "gdfont --help lists no command"
for command in $commands; do
    help=$("$gdfont" "$command" --help)
    holds "gdfont ${command} $(printf '%s\n' "$help" | sed -n '1s/^Usage: gdfont [^ ]* *//p')"
    # Paragraphs, and an option's label with its help, each as one text.
    printf '%s\n' "$help" | sed '1d; /^Options:$/d; s/^  \(-.*\)$/\n\1\n/' |
        awk 'BEGIN { RS = "" } { gsub(/\n/, " "); print }' >"$root/texts"
    while IFS= read -r text; do
        holds "$text"
    done <"$root/texts"
done
holds "$("$gdfont" --help | sed -n '/^Exit status: /s///p')"
holds "ENVIRONMENT LC_ALL, LC_CTYPE, LANG The first of these that is set names the locale"
holds "FONTCONFIG_FILE, FONTCONFIG_PATH fontconfig's configuration"

# Every example, as the page's source gives it, runs as it stands with the installed gdfont.
mkdir "$root/examples"
sed -n '/^\.SH EXAMPLES$/,/^\.SH /p' "$prefix/share/man/man1/gdfont.1" |
    sed -n '/^\.nf$/,/^\.fi$/{/^\./!p}' | sed 's/\\-/-/g; s/\\%//g' >"$root/examples.txt"
[ "$(grep -c '^gdfont ' "$root/examples.txt")" -ge 10 ] ||
    fail "gdfont.1 has too few examples: $(cat "$root/examples.txt")"
while IFS= read -r example; do
    (cd "$root/examples" && PATH=$prefix/bin:$PATH bash -o pipefail -c "$example") \
        >"$root/example.log" 2>&1 || fail "the example '$example' fails: $(cat "$root/example.log")"
done <"$root/examples.txt"
for file in dejavu.gdf dejavu-bold-16.gdf dejavu-bold-32.gdf serif.gdf mono.gdf dejavu-16.gdf.gz \
    hello.png sheet.png dejavu.png dejavu.c dejavu.h; do
    [ -s "$root/examples/$file" ] || fail "the examples did not write $file"
done

for name in tavrel ondrix; do
    page=$(squeeze <"$root/$name.txt")
    holds "A font file dropped onto the window from a file manager"
done
echo PASS
