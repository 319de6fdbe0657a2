#!/usr/bin/env bash
# The installed manual pages of tavrel, ondrix and gdfont render without a warning, and
# gdfont's holds every line of the help texts the installed gdfont prints: each paragraph,
# each command's usage and each option with its help.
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
echo PASS
