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
     Start it from a desktop terminal, or over SSH with X forwarding (ssh -X), or in a
     virtual X server: xvfb-run -a make run
MSG
    exit 1
fi
exec "$program"
