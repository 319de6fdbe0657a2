# Sourced by the tests of an installed system: tavrel, ondrix and gdfont answer --help and
# --version on standard output without any display, and the desktop programs refuse what
# they do not take with exit status 2, before they look for one. The sourcing script sets
# root, a folder of its own, and has fail (script-support.sh).

# Runs a program as from a terminal with no display at all; sets status, and out and err to
# what it wrote. The timeout only ends a program that opened a window after all.
run_without_display() { # program, arguments...
    status=0
    env -i PATH=/usr/bin:/bin HOME="$root" LC_ALL=C.UTF-8 timeout 30 "$@" \
        >"$root/answer.out" 2>"$root/answer.err" || status=$?
    out=$(cat "$root/answer.out")
    err=$(cat "$root/answer.err")
}

# bin: the folder of the programs; release: the version of the release they are of;
# file_version: Tavrel's own version string FileVersion, as its About box shows it.
check_answers() { # bin, release, file_version
    local bin=$1 release=$2 file_version=$3 program help version argument
    for program in tavrel ondrix gdfont; do
        run_without_display "$bin/$program" --help
        [ "$status" -eq 0 ] && [ -z "$err" ] && [[ $out == "Usage: $program "* ]] ||
            fail "$program --help gave status $status, [$out], [$err]"
        help=$out
        run_without_display "$bin/$program" -h
        [ "$status" -eq 0 ] && [ "$out" = "$help" ] || fail "$program -h is not its --help"
        run_without_display "$bin/$program" --version
        [ "$status" -eq 0 ] && [ -z "$err" ] || fail "$program --version gave status $status, $err"
        [ "${out%%$'\n'*}" = "$program (GD Font Tools) $release" ] ||
            fail "$program --version does not begin with the release $release: $out"
        version=$out
        status=0
        env -i PATH=/usr/bin:/bin HOME="$root" timeout 30 "$bin/$program" --version \
            >/dev/full 2>"$root/answer.err" || status=$?
        [ "$status" -eq 1 ] || fail "$program --version into a full device gave status $status"
        echo "   $program: --help, and --version: ${version//$'\n'/; }"
    done
    run_without_display "$bin/tavrel" --version
    [ "$out" = "tavrel (GD Font Tools) $release"$'\n'"Tavrel Converter, file version $file_version" ] ||
        fail "tavrel --version does not give the About box's FileVersion $file_version: $out"

    for program in tavrel ondrix; do
        for argument in --bogus -x font.ttf -style --; do
            run_without_display "$bin/$program" "$argument"
            [ "$status" -eq 2 ] && [ -z "$out" ] && [[ $err == "$program: "*"'$argument'"* ]] &&
                [[ $err == *"Try '$program --help'." ]] ||
                fail "$program $argument gave status $status, [$out], [$err]"
        done
        # Qt's own options are Qt's, with their values; what decides comes after them.
        run_without_display "$bin/$program" -reverse -platform offscreen --style=Fusion --version
        [ "$status" -eq 0 ] && [[ $out == "$program (GD Font Tools) $release"* ]] ||
            fail "$program with Qt's options before --version gave status $status, [$err]"
        run_without_display "$bin/$program" --version --bogus
        [ "$status" -eq 0 ] || fail "$program --version --bogus gave status $status"
    done
    echo "   tavrel and ondrix refuse --bogus, -x, a file name, -style without its value and --"
}
