# Sourced by the tests that run the installed thumbnailer. The sourcing script defines fail.

# Runs the thumbnailer entry's Exec line as a file manager does: split into words, the fields
# %s, %i and %o filled in with the size and the files, no shell in between.
run_thumbnailer() { # entry, size, input, output
    local words word argv=()
    read -ra words <<<"$(sed -n 's/^Exec=//p' "$1")"
    for word in "${words[@]}"; do
        case $word in
        %s) argv+=("$2") ;;
        %i) argv+=("$3") ;;
        %o) argv+=("$4") ;;
        *%*) fail "the thumbnailer's Exec has a field a file manager may not fill: $word" ;;
        *) argv+=("$word") ;;
        esac
    done
    "${argv[@]}"
}
