#!/usr/bin/env bash
# Installs a build tree into a scratch prefix and checks what a desktop finds there: the
# program, a valid desktop entry that starts it, and the icon that entry names.
set -euo pipefail
build=${1:?usage: install_tree.sh BUILD_DIR [BINDIR DATADIR]}
bindir=${2:-bin}
datadir=${3:-share}

prefix=$(mktemp -d /tmp/simulationsfeld-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAILED: $*" >&2
    (cd "$prefix" && find . -type f | sort) >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/$datadir/applications/simulationsfeld.desktop
[ -x "$prefix/$bindir/simulationsfeld" ] || fail "$bindir/simulationsfeld not installed"
[ -f "$entry" ] || fail "no desktop entry in $datadir/applications"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ "$exec_name" = simulationsfeld ] || fail "the entry starts '$exec_name', not the program"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$prefix/$datadir/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "the entry's icon '$icon' is not in $datadir/icons/hicolor/scalable/apps"
for png in "$prefix/$datadir"/icons/hicolor/*x*/apps/"$icon".png; do
    [ -e "$png" ] || continue
    size=${png%/apps/*}
    size=${size##*/}
    [ "$(identify -format '%wx%h' "$png")" = "$size" ] || fail "$png is not $size"
done
echo "install tree is complete: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
