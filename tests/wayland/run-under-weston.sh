#!/usr/bin/env bash
# Runs a test program under a Weston compositor of its own (the headless backend), with Qt
# on its Wayland platform: run-under-weston.sh <program> [arguments...]. Exits 77 (skipped)
# where Weston or Qt's Wayland platform is missing.
set -euo pipefail
source "$(dirname "$0")/../support/script-support.sh"

if ! command -v weston >/dev/null; then
    echo "SKIP: weston is not installed" >&2
    exit 77
fi
if ! compgen -G "${GDF_QT_PLUGINS:-/usr/lib/*/qt6/plugins}/platforms/libqwayland-*.so" >/dev/null; then
    echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed" >&2
    exit 77
fi

runtime=$(mktemp -d)
root=$runtime
chmod 700 "$runtime"
weston_pid=
cleanup() {
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=wayland-test \
    --width=1024 --height=768 --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
poll test -S "$runtime/wayland-test" || fail "weston did not come up"

# Under AddressSanitizer: what Mesa's EGL keeps is made some 16 frames below the Qt function
# the leak suppressions name, deeper than the tests' usual stacks go.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS=$ASAN_OPTIONS:malloc_context_size=30
fi
WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
