#!/bin/sh
# Writes the manual page of gdfont into OUT, made from the help texts the program
# itself prints ("gdfont --help" and "gdfont COMMAND --help"), so that the two cannot drift
# apart, and the sections no help text holds (SECTIONS: ENVIRONMENT, EXAMPLES). The page's date is that of SOURCE_DATE_EPOCH when it is set, so that a package build
# gives the same page every time.
#
# Usage: gdfont-manpage.sh GDFONT VERSION SECTIONS OUT [EMULATOR...]
#
# EMULATOR, when given, is the command GDFONT runs under (a build for another processor).
set -eu
gdfont=$1
version=$2
sections=$3
out=$4
shift 4
date=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y-%m-%d)

tool=$("$@" "$gdfont" --help)
commands=$(printf '%s\n' "$tool" | sed -n '/^Commands:$/,/^$/s/^  \([a-z][a-z-]*\)  .*/\1/p')
[ -n "$commands" ] || { echo "gdfont-manpage.sh: $gdfont --help lists no command" >&2; exit 1; }

# The tool's help, then each command's after a line holding only a form feed.
{
    printf '%s\n' "$tool"
    for command in $commands; do
        printf '\f\n'
        "$@" "$gdfont" "$command" --help
    done
} >"$out.help"
awk -v version="$version" -v date="$date" -v sections="$sections" -f "$(dirname "$0")/gdfont-manpage.awk" "$out.help" \
    >"$out.new"
rm -f "$out.help"
mv "$out.new" "$out"
