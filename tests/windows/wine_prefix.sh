#!/usr/bin/env bash
# The Wine prefix of the Windows tests (WINEPREFIX):
#   wine_prefix.sh init WINE64 WINESERVER   makes it, or brings it up to date, and returns
#                                           once it is complete and its wineserver has ended
#   wine_prefix.sh end WINE64 WINESERVER    ends whatever still runs in it, and its wineserver
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: wine_prefix.sh init|end WINE64 WINESERVER" >&2; exit 2; }
: "${WINEPREFIX:?WINEPREFIX is not set}"
action=$1 wine=$2 wineserver=$3

case "$action" in
init)
    began=$SECONDS
    mkdir -p "$WINEPREFIX"
    # No display: making a prefix needs none, and opens no window.
    env -u DISPLAY -u WAYLAND_DISPLAY "$wine" wineboot --init
    # wineboot returns before the prefix's last files are written; its wineserver ends
    # (a few seconds after the last process in the prefix) once they are.
    "$wineserver" --wait
    [ -f "$WINEPREFIX/system.reg" ] || { echo "no system.reg in $WINEPREFIX" >&2; exit 1; }
    echo "the Wine prefix $WINEPREFIX is ready after $((SECONDS - began)) s"
    ;;
end)
    "$wineserver" --kill || true
    "$wineserver" --wait || true
    ;;
*)
    echo "wine_prefix.sh: unknown action $action" >&2
    exit 2
    ;;
esac
