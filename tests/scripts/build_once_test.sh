#!/usr/bin/env bash
# scripts/build-once.sh against small recipes in a scratch cache: an entry is made once and
# then reused, two makers of one entry make it once, and a failing or stopped recipe leaves
# nothing that a later run would reuse. The key of an entry is pinned: the caches on the
# machines are named with it, and a change would make every one of them again.
#
# usage: build_once_test.sh SCRIPTS_DIR
set -euo pipefail

scripts=${1:?usage: build_once_test.sh SCRIPTS_DIR}
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
export cache
failures=0

check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok:   $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}

# Runs build_once in a shell of its own, as the scripts do: ENTRY RECIPE-BODY, started
# through $launch when that is set. The recipe counts its runs in $cache/runs.
make_entry() {
    local entry=$1 body=$2
    ${launch:-} bash -euc '
        . "$1/build-once.sh"
        recipe() { echo run >>"$cache/runs"; '"$body"'; }
        build_once test "$cache/$2" .done .lock-test recipe
    ' make "$scripts" "$entry"
}

runs() { if [ -f "$cache/runs" ]; then wc -l <"$cache/runs"; else echo 0; fi; }
no_scratch() { ! compgen -G "$cache/.making-*" >/dev/null; }
same() { [ "$1" = "$2" ]; }

# The key: the first 12 hex digits of the SHA-256 of the words, one a line. This one names
# the arm64 base root made from a pristine root stamped 2026-12-25T10:50:00Z.
# shellcheck source=/dev/null
. "$scripts/build-once.sh"
check "the key of an entry stays what the caches are named with" \
    same "$(cache_key "2026-12-25T10:50:00Z" "dpkg --add-architecture arm64")" dff181b9dc94

# Made once, with its stamp, then reused without running the recipe.
make_entry one 'mkdir "$1"; echo made >"$1/file"' 2>/dev/null
make_entry one 'mkdir "$1"; echo again >"$1/file"' 2>/dev/null
check "a new entry is made" same "$(cat "$cache/one/file")" made
check "its marker holds the time it was made" grep -qE '^[0-9-]{10}T[0-9:]{8}Z$' "$cache/one/.done"
check "a made entry is reused, its recipe not run again" same "$(runs)" 1
check "no scratch folder is left" no_scratch

# A recipe's own marker is kept.
make_entry own 'mkdir "$1"; echo "made by the recipe" >"$1/.done"' 2>/dev/null
check "a marker the recipe wrote is kept" same "$(cat "$cache/own/.done")" "made by the recipe"

# Failures leave no entry and no scratch folder, and say why.
rm -f "$cache/runs"
cases=(
    # name | recipe body
    "a failing last command|mkdir \"\$1\"; false"
    "a failing command in the middle|mkdir \"\$1\"; false; echo on"
    "a failing command in a function it calls|step() { false; touch \"\$1/late\"; }; mkdir \"\$1\"; step \"\$1\""
    "a recipe that makes nothing|true"
    "a recipe that exits|mkdir \"\$1\"; exit 3"
)
for entry in "${cases[@]}"; do
    name=${entry%%|*} body=${entry#*|}
    status=0
    message=$(make_entry bad "echo the-recipe-said-this; $body" 2>&1) || status=$?
    check "$name: the maker fails" same "$status" 1
    check "$name: no entry is left" test ! -e "$cache/bad"
    check "$name: no scratch folder is left" no_scratch
    check "$name: the end of the recipe's log is shown" grep -q the-recipe-said-this <<<"$message"
done

# A maker stopped as a time limit stops it (its process group) leaves nothing behind.
rm -f "$cache/runs"
(launch="exec setsid" make_entry stopped 'mkdir "$1"; touch "$1/half"; sleep 30') 2>/dev/null &
maker=$!
for _ in $(seq 100); do [ "$(runs)" -eq 1 ] && break; sleep 0.05; done
kill -TERM -- -"$maker"
wait "$maker" || true
check "a stopped maker leaves no entry" test ! -e "$cache/stopped"
check "nor its scratch folder" no_scratch
make_entry stopped 'mkdir "$1"; touch "$1/whole"' 2>/dev/null
check "the next maker makes it whole" test -f "$cache/stopped/whole" -a ! -e "$cache/stopped/half"

# Two makers at once: the second waits for the lock and reuses the first one's entry.
rm -f "$cache/runs"
make_entry shared 'mkdir "$1"; sleep 1; touch "$1/file"' 2>/dev/null &
first=$!
make_entry shared 'mkdir "$1"; sleep 1; touch "$1/file"' 2>/dev/null &
second=$!
wait "$first" && wait "$second"
check "two makers at once run the recipe once" same "$(runs)" 1
check "and both see the whole entry" test -f "$cache/shared/file"

if [ $failures -ne 0 ]; then
    echo "build_once_test: $failures checks failed"
    exit 1
fi
echo "build_once_test: every check passed"
