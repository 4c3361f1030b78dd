#!/usr/bin/env bash
# Starts the built program with the arguments after its path. Without a display the program
# itself says so in one line and ends with status 1.
set -euo pipefail
program=${1:?usage: run.sh PROGRAM [ARGUMENTS...]}
shift

if [ ! -x "$program" ]; then
    echo "run: $program is not built yet" >&2
    exit 1
fi
exec "$program" "$@"
