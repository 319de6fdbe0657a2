# Turns gdfont's help texts into a manual page (man(7) macros); gdfont-manpage.sh feeds it the
# tool's help, then each command's after a line holding only a form feed. Every line of the
# help texts but the tool's list of commands, which the page's COMMANDS section replaces,
# goes onto the page.

# Text for roff: backslashes kept, a hyphen that begins a word (an option) a minus sign, and
# no line taken for a request.
function esc(s,    out, i, c, before) {
    gsub(/\\/, "\\e", s)
    out = ""
    before = " "
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "-" && index(" (['\"-", before) > 0) {
            out = out "\\-"
        } else {
            out = out c
        }
        before = c
    }
    if (out ~ /^[.']/) {
        out = "\\&" out
    }
    return out
}

# An option's label: its names in bold, its value's name in italics.
function label(s,    n, words, i, w, comma, out) {
    n = split(s, words, " ")
    out = ""
    for (i = 1; i <= n; i++) {
        w = words[i]
        comma = ""
        if (w ~ /,$/) {
            comma = ","
            w = substr(w, 1, length(w) - 1)
        }
        out = out (i > 1 ? " " : "") (w ~ /^-/ ? "\\fB" : "\\fI") esc(w) "\\fR" comma
    }
    return out
}

function endExample() {
    if (example) {
        print ".fi"
        print ".RE"
        example = 0
    }
}

function paragraph() {
    endExample()
    print ".PP"
}

BEGIN {
    part = 0 # 0: the tool's help; then one per command
    line = 0
}

/^\f$/ {
    endExample()
    part++
    line = 0
    options = 0
    blank = 0
    next
}

{
    line++
}

part == 0 && line == 1 {
    sub(/^Usage: gdfont /, "")
    synopsis = $0
    next
}
part == 0 && /^Commands:$/ {
    commands = 1
    next
}
part == 0 && commands {
    if ($0 == "") {
        commands = 0
    }
    next
}
part == 0 && /^Exit status: / {
    sub(/^Exit status: /, "")
    exitStatus = $0
    next
}
part == 0 && $0 == "" {
    if (description != "") {
        description = description "\n"
    }
    next
}
part == 0 {
    description = description (description == "" || description ~ /\n$/ ? "" : " ") $0
    if (name == "") {
        name = $0
    } else if (!named) {
        name = name " " $0
    }
    if ($0 ~ /\.$/) {
        named = 1
    }
    next
}

# A command's help: its usage, its summary, its paragraphs, then its options.
line == 1 {
    if (part == 1) {
        # The tool's help is all read: the page's head.
        sub(/\.$/, "", name)
        print ".TH GDFONT 1 \"" date "\" \"GD Font Tools " version "\" \"User Commands\""
        print ".SH NAME"
        print "gdfont \\- " esc(tolower(substr(name, 1, 1)) substr(name, 2))
        print ".SH SYNOPSIS"
        print ".B gdfont"
        print esc(synopsis)
        print ".SH DESCRIPTION"
        n = split(description, lines, "\n")
        for (i = 1; i <= n; i++) {
            if (i > 1) {
                print ".PP"
            }
            print esc(lines[i])
        }
        print ".SH COMMANDS"
    }
    sub(/^Usage: gdfont /, "")
    command = $0
    sub(/ .*/, "", command)
    rest = substr($0, length(command) + 2)
    print ".SS " command
    print ".B gdfont " esc(command)
    if (rest ~ /[^ ]/) {
        print esc(rest)
    }
    next
}
/^Options:$/ {
    paragraph()
    print "Options:"
    options = 1
    next
}
# An option's help that goes on in a further line, indented deeper than any option.
options && /^        / {
    text = $0
    sub(/^ +/, "", text)
    print esc(text)
    next
}
options && /^  / {
    text = $0
    sub(/^ +/, "", text)
    split_at = index(text, "  ")
    print ".TP"
    print label(substr(text, 1, split_at - 1))
    help = substr(text, split_at)
    sub(/^ +/, "", help)
    print esc(help)
    next
}
$0 == "" {
    blank = 1
    next
}
{
    if (blank || line == 3) {
        paragraph()
        blank = 0
    }
    if ($0 ~ /^  /) {
        if (!example) {
            print ".RS 2"
            print ".nf"
            example = 1
        }
        text = $0
        sub(/^  /, "", text)
        print esc(text)
    } else {
        endExample()
        print esc($0)
    }
}

END {
    endExample()
    if (exitStatus != "") {
        print ".SH \"EXIT STATUS\""
        print esc(exitStatus)
    }
    while ((getline text < sections) > 0) {
        print text
    }
    close(sections)
    print ".SH \"SEE ALSO\""
    print ".BR tavrel (1),"
    print ".BR ondrix (1)"
}
