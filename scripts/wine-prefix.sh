#!/usr/bin/env bash
# Makes a build tree's Wine prefix ready before any test runs in it, and ends its wineserver
# afterwards. Run by CTest as a fixture's setup and cleanup, with WINEPREFIX set:
#   wine-prefix.sh up WINE64 WINESERVER     make or update the prefix, then keep one server up
#   wine-prefix.sh down WINE64 WINESERVER   end that server and every Wine process of the prefix
#   wine-prefix.sh make WINE64 WINESERVER   make or update the prefix and return once its
#                                           server has ended, with none kept up: for tests that
#                                           each bring an X display of their own, with which
#                                           the prefix's desktop must start
# A new prefix is made by the first Wine process that finds none, and tests started beside it
# would see it half made ("could not load kernel32.dll"), or reach a server that is just
# exiting ("chdir to /tmp/wine-…/server-…"): so the prefix is finished here, and one persistent
# server serves every test until the cleanup.
set -euo pipefail

action=${1:?up or down}
wine64=${2:?path of wine64}
wineserver=${3:?path of wineserver}
: "${WINEPREFIX:?WINEPREFIX must be set}"

case "$action" in
up | make)
    # Wine's start-up programs inherit the output of whatever starts them, and CTest waits for
    # a test's output to close: so nothing here writes into CTest's pipes but this script.
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    if ! "$wine64" wineboot --init </dev/null >"$log" 2>&1; then
        cat "$log"
        echo "wine-prefix: wineboot --init failed" >&2
        exit 1
    fi
    # wineboot returns before the prefix's own start-up programs end: wait for the server,
    # which exits only when the last of them has.
    "$wineserver" --wait
    cat "$log"
    test -f "$WINEPREFIX/system.reg" || { echo "wine-prefix: $WINEPREFIX was not made" >&2; exit 1; }
    if [ "$action" = make ]; then
        echo "wine-prefix: $WINEPREFIX is made"
        exit 0
    fi
    # One server, persistent until the cleanup, so that no test meets a server on its way out;
    # and the prefix's services started under it now, so that they hold no test's output open.
    "$wineserver" --persistent </dev/null >/dev/null 2>&1
    "$wine64" wineboot </dev/null >/dev/null 2>&1
    echo "wine-prefix: $WINEPREFIX is ready"
    ;;
down)
    "$wineserver" --kill || true
    "$wineserver" --wait || true
    ;;
*)
    echo "wine-prefix: unknown action '$action'" >&2
    exit 2
    ;;
esac
