#!/bin/sh
# Runs the leak probe with the tests' sanitizer settings and suppressions. Passes only when
# LeakSanitizer reports both of its leaks, each with the function that made it; fails when
# the suppressions hide a leak of our own code again.
#
# Usage: expect-leaks.sh LEAK_PROBE
output=$("$1" 2>&1)
status=$?
fail() {
    printf 'FAIL: %s\n%s\n' "$1" "$output"
    exit 1
}
[ "$status" -ne 0 ] || fail "the probe leaked and exited 0"
for leak in "400 byte(s) in 1 object(s)|LeakProbe::leaks()" \
            "800 byte(s) in 1 object(s)|LeakProbeHandler::event(QEvent"; do
    size=${leak%%|*}
    maker=${leak#*|}
    # The report's block: its first line names the size, a later frame the function.
    printf '%s\n' "$output" | awk -v size="Direct leak of $size" -v maker="$maker" '
        index($0, size) == 1 { inside = 1; next }
        inside && !/^    #/ { inside = 0 }
        inside && index($0, " in " maker) { found = 1 }
        END { exit !found }' || fail "no report of the leak of $size in $maker"
done
echo PASS
