# shellcheck shell=bash
# Sourced by the scripts that make something slow once and keep it in the machine's cache
# (pristine-root.sh, arm64-root.sh, windows-qt.sh), so that every clone, build tree and CI run
# reuses it:
#
#   cache_key WORD...
#       prints the first 12 hex digits of the SHA-256 of the words, one a line: the part of an
#       entry's name that changes whenever anything it is made from changes
#
#   build_once NAME FOLDER MARKER LOCK RECIPE [TAKES]
#       makes the cache entry FOLDER unless FOLDER/MARKER is there. NAME starts the messages,
#       TAKES (say "a few minutes") tells in the first one how long the making takes;
#       LOCK is a file beside the entries that every maker of the same entries takes first,
#       so that two clones or tests never make one at the same time and the second one waits
#       and reuses what the first made. RECIPE is a function, run as `RECIPE OUT WORK` in a
#       subshell that stops at the first failing command: it makes the folder OUT (which
#       does not exist yet) and may use the scratch folder WORK; what it prints goes to
#       WORK/log, whose end is shown when it fails. MARKER gets the time it was made, unless
#       the recipe wrote it. OUT is then renamed to FOLDER, so an entry is either whole or
#       not there: a maker that is stopped leaves nothing that a later run would reuse.
#
# FOLDER must be inside the cache folder the caller uses, $cache (SIMULATIONSFELD_ROOT_CACHE,
# default /var/cache/simulationsfeld): the scratch folders are made there, so the last rename
# stays on one file system. While it makes an entry, build_once owns the EXIT trap.

cache_key() {
    printf '%s\n' "$@" | sha256sum | cut -c1-12
}

build_once() {
    local name=$1 folder=$2 marker=$3 lock=$4 recipe=$5 takes=${6:+; $6} lock_fd work began status
    [ -f "$folder/$marker" ] && return 0
    : "${cache:?build_once: the caller names its cache folder in \$cache}"
    mkdir -p "$cache"
    exec {lock_fd}>"$cache/$lock"
    # Another test or clone may be making the same entry right now: wait for it.
    flock "$lock_fd"
    if [ ! -f "$folder/$marker" ]; then
        work=$(mktemp -d "$cache/.making-$name.XXXXXX")
        # Bash runs it on a fatal signal too (a stage's time limit, ^C).
        # shellcheck disable=SC2064  # the folder of this call, fixed now
        trap "rm -rf --one-file-system '$work'" EXIT
        began=$SECONDS
        echo "$name: making $folder (once$takes)" >&2
        set +e
        (
            set -e
            "$recipe" "$work/out" "$work"
        ) >"$work/log" 2>&1
        status=$?
        set -e
        if [ $status -ne 0 ] || [ ! -d "$work/out" ]; then
            echo "$name: making $folder failed (status $status); the end of its log:" >&2
            tail -n 60 "$work/log" >&2
            exit 1
        fi
        [ -f "$work/out/$marker" ] || date -u +%FT%TZ >"$work/out/$marker"
        rm -rf --one-file-system "$folder"
        mv -T "$work/out" "$folder"
        rm -rf --one-file-system "$work"
        trap - EXIT
        echo "$name: made $folder in $((SECONDS - began)) s" >&2
    fi
    exec {lock_fd}>&-
}
