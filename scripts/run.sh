#!/usr/bin/env bash
# Starts the built program, or says plainly why it cannot.
set -euo pipefail
program=${1:?usage: run.sh PROGRAM}

if [ ! -x "$program" ]; then
    echo "run: $program is not built yet" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'MSG'
run: no display. Simulationsfeld is a desktop program and needs a graphical session.
     Start it from a terminal of a desktop session, or over SSH with X forwarding (ssh -X).
MSG
    exit 1
fi
# A DISPLAY that names no reachable X server (a session that has ended, a stale variable)
# would otherwise end in Qt's advice to reinstall the program.
if [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] &&
    command -v xdpyinfo >/dev/null 2>&1 && ! xdpyinfo >/dev/null 2>&1; then
    cat >&2 <<MSG
run: cannot reach the X display DISPLAY=$DISPLAY. Start the program from a terminal of the
     running desktop session, or reconnect over SSH with X forwarding (ssh -X).
MSG
    exit 1
fi
exec "$program"
