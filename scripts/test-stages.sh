#!/usr/bin/env bash
# Runs the stages of a list one after another, each under its own time limit, and prints a
# summary of every stage's result and time at the end. A failed stage does not stop the run:
# the later stages still run, so the summary shows all that fails at once, and the exit
# status is 1 when any stage failed or ran out of time.
#
# usage: scripts/test-stages.sh LIST [STAGE...]
#   LIST   lines of `name limit command...` (# starts a comment); see scripts/test-stages.list
#   STAGE  run only the stages of these names, in the list's order
set -uo pipefail

list=${1:?usage: scripts/test-stages.sh LIST [STAGE...]}
shift
wanted=("$@")
list=$(realpath -- "$list") || exit 2
cd "$(dirname "$0")/.." || exit 1

names=() limits=() commands=()
while read -r name limit command; do
    case "$name" in '' | '#'*) continue ;; esac
    if [ -z "$command" ]; then
        echo "test-stages: $list: stage '$name' has no command" >&2
        exit 2
    fi
    if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qxF -- "$name"; then
        continue
    fi
    names+=("$name") limits+=("$limit") commands+=("$command")
done <"$list"
if [ ${#names[@]} -eq 0 ]; then
    echo "test-stages: no stage to run in $list${wanted:+ named ${wanted[*]}}" >&2
    exit 2
fi

clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

results=() seconds=()
failed=0
for i in "${!names[@]}"; do
    printf '\n==== stage %d/%d: %s (limit %s): %s\n\n' $((i + 1)) ${#names[@]} "${names[$i]}" \
        "${limits[$i]}" "${commands[$i]}"
    start=$(date +%s)
    # Its own process group, so that the limit ends every process the stage started.
    timeout --kill-after=30s "${limits[$i]}" bash -c "${commands[$i]}"
    status=$?
    took=$(($(date +%s) - start))
    case $status in
    0) result=passed ;;
    124 | 137) result="TIMED OUT after ${limits[$i]}" failed=1 ;;
    *) result="FAILED (status $status)" failed=1 ;;
    esac
    results+=("$result") seconds+=("$took")
    printf '\n==== stage %s: %s in %s\n' "${names[$i]}" "$result" "$(clock "$took")"
done

total=0
printf '\n==== summary\n\n'
printf '%-14s %-8s %8s  %s\n' stage limit time result
for i in "${!names[@]}"; do
    printf '%-14s %-8s %8s  %s\n' "${names[$i]}" "${limits[$i]}" "$(clock "${seconds[$i]}")" \
        "${results[$i]}"
    total=$((total + seconds[i]))
done
printf '%-14s %-8s %8s\n' total '' "$(clock "$total")"
if [ $failed -ne 0 ]; then
    printf '\ntest-stages: failed:'
    for i in "${!names[@]}"; do
        [ "${results[$i]}" = passed ] || printf ' %s' "${names[$i]}"
    done
    printf '\n'
    exit 1
fi
