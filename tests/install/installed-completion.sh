#!/usr/bin/env bash
# The installed bash completion of gdfont completes its commands, a command's options, the
# families of "gdfont faces" after --face (a font file's own after --font-file FILE), GD font
# files and folders where a command reads a GD font file, and file names, as bash does on a
# Tab; a family name that looks like a command is offered as a name and never run.
#
# Usage: installed-completion.sh CMAKE BUILD_DIR
cmake=$1
build=$2
. "$(dirname "$0")/session.sh"

install_build
completion=$prefix/share/bash-completion/completions/gdfont
[ -f "$completion" ] || fail "share/bash-completion/completions/gdfont is missing"

# gdfont as installed, but for families whose names look like shell: a font file can hold
# any name, and the completion must offer it as a word, never expand it.
mkdir "$root/bin" "$root/work"
cat >"$root/bin/gdfont" <<EOF
#!/bin/sh
if [ "\$1" = faces ] && [ \$# -eq 1 ]; then
    printf '%s\n' 'DejaVu Sans' 'DejaVu Serif' '\$(touch ran-a-dollar)' '\`touch ran-a-backtick\`' 'Fixed *'
    exit 0
fi
exec "$prefix/bin/gdfont" "\$@"
EOF
chmod +x "$root/bin/gdfont"
mkdir "$root/work/fonts" "$root/work/my fonts"
touch "$root/work/font.gdf" "$root/work/UPPER.GDF" "$root/work/notes.txt" "$root/work/font.gdf.txt"
cp "$source_dir/tests/fonts/spare/GdfSpare.ttf" "$root/work/my fonts/spare.ttf"

# What completing the last of the words offers, one candidate a line, sorted. The words are
# those bash makes of the line: quotes kept, "=" a word of its own.
complete_words() { # words...
    (
        cd "$root/work"
        PATH=$root/bin:$PATH bash --norc --noprofile -c '
            . /usr/share/bash-completion/bash_completion
            . "$1"
            shift
            COMP_WORDS=("$@")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            COMP_LINE=
            for word in "$@"; do
                [[ -z $COMP_LINE || $word == = || $COMP_LINE == *= ]] || COMP_LINE+=" "
                COMP_LINE+=$word
            done
            COMP_POINT=${#COMP_LINE}
            _gdfont gdfont "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
            printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' bash "$completion" "$@"
    )
}

offers() { # words... :: expected candidates...
    local words=() got expected
    while [ "$1" != :: ]; do
        words+=("$1")
        shift
    done
    shift
    got=$(complete_words "${words[@]}")
    expected=$(if [ $# -gt 0 ]; then printf '%s\n' "$@" | LC_ALL=C sort; fi)
    [ "$got" = "$expected" ] ||
        fail "completing '${words[*]}' offers [${got//$'\n'/, }], not [${expected//$'\n'/, }]"
}

commands=$("$prefix/bin/gdfont" --help | sed -n '/^Commands:$/,/^$/s/^  \([a-z-]*\)  .*/\1/p')
[ -n "$commands" ] || fail "gdfont --help lists no command"
# shellcheck disable=SC2086
offers gdfont "" :: $commands help --help --version
offers gdfont th :: thumbnail
offers gdfont help co :: convert
offers gdfont convert --fa :: --face
offers gdfont thumbnail -- :: --size --help --version
offers gdfont convert --bold --face Deja :: "DejaVu Sans" "DejaVu Serif"
offers gdfont convert --face = Deja :: "DejaVu Sans" "DejaVu Serif"
offers gdfont generate --face '"DejaVu Se' :: "DejaVu Serif"
offers gdfont generate --face 'DejaVu\ Sa' :: "DejaVu Sans"
offers gdfont convert --face '$(t' :: '$(touch ran-a-dollar)'
offers gdfont convert --face "" :: "DejaVu Sans" "DejaVu Serif" '$(touch ran-a-dollar)' \
    '`touch ran-a-backtick`' "Fixed *"
offers gdfont thumbnail --size "" :: # a number: nothing to offer
offers gdfont thumbnail --size 128 f :: font.gdf fonts
offers gdfont convert -o n :: notes.txt
# A GD font file to read: *.gdf in any case, and folders; any file where one is written.
gdf_or_folder=(font.gdf UPPER.GDF fonts "my fonts")
offers gdfont inspect "" :: "${gdf_or_folder[@]}"
offers gdfont inspect font.gdf "" :: "${gdf_or_folder[@]}"
offers gdfont render --text Hi "" :: "${gdf_or_folder[@]}"
offers gdfont sheet -o out.png "" :: "${gdf_or_folder[@]}"
offers gdfont sheet font.gdf -o "" :: font.gdf UPPER.GDF notes.txt font.gdf.txt fonts "my fonts"
offers gdfont thumbnail --size 128 "" :: "${gdf_or_folder[@]}"
offers gdfont thumbnail font.gdf "" :: font.gdf UPPER.GDF notes.txt font.gdf.txt fonts "my fonts"
# The faces of the font file given before --face, however its name is quoted.
offers gdfont convert --font-file 'my\ fonts/spare.ttf' --face "" :: "Gdf Spare"
offers gdfont generate --font-file '"my fonts/spare.ttf"' --bold --face G :: "Gdf Spare"
offers gdfont convert --font-file = 'my\ fonts/spare.ttf' --face "" :: "Gdf Spare"
[ -z "$(ls "$root/work" | grep ran-)" ] || fail "a family name was run: $(ls "$root/work")"
echo PASS
