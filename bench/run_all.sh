#!/usr/bin/env bash
# Runs every benchmark of a build tree and prints each figure beside its budget, then the
# budget lines again together and as the table docs/performance.md holds. Measurements, not
# tests: a missed budget does not fail.
#
# usage: bench/run_all.sh BUILD_DIR     (RUNS=N for the number of launches, default 20;
#                                        BARE_RUNS=N for the runs beside the bare window, 10)
set -euo pipefail

build=${1:?usage: bench/run_all.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"  # Qt wants one; the harness gives Xvfb runs their own
export PYTHONPATH="$here/../tests${PYTHONPATH:+:$PYTHONPATH}"  # the harness, tests/support
log="$work/log"
# The commit measured, taken before the runs: HEAD may move during them.
commit=$(python3 "$here/budget_table.py" --commit)

section() {
    printf '\n=== %s\n\n' "$*" | tee -a "$log"
}

section "1. Core tick: two Moves and Collide, ns per tick (no budget)"
"$build/bench/core_bench" 2>&1 | tee -a "$log"

section "2. Full tick: FlugTimerTimer and its repaint, offscreen, designed field and 4K"
"$build/bench/tick_bench" 2>&1 | tee -a "$log"

section "6. Memory: resident after 100 and after 100,000 ticks, offscreen"
"$build/bench/tick_memory" 2>&1 | tee -a "$log"

section "3, 4. Start-up, resident memory and CPU under Xvfb, beside the floor"
python3 "$here/whole_process.py" "$build/window/simulationsfeld" "$build/bench/bench_floor" \
    "$build/bench/launch_probe" --runs "${RUNS:-20}" 2>&1 | tee -a "$log"

section "The cost against a bare Qt window: start-up, peak memory and CPU, alternating runs"
python3 "$here/bare_window.py" "$build/bench/launch_probe" "bare=$build/bench/bench_floor" \
    "program=$build/window/simulationsfeld" --runs "${BARE_RUNS:-10}" --budget 2>&1 | tee -a "$log"

section "5. Timer rhythm: 1200 ticks of the window's timer, offscreen"
"$build/bench/tick_rhythm" 2>&1 | tee -a "$log"

section "7. The record: 402 ticks with --record, offscreen; CPU with and without, taking turns"
record_dir=$(mktemp -d)
"$build/bench/tick_rhythm" --record "$record_dir/run.csv" 402 2>&1 | tee -a "$log"
rm -rf "$record_dir"
python3 "$here/record_cost.py" "$build/window/simulationsfeld" 2>&1 | tee -a "$log"

printf '\n=== Every budget\n\n'
grep -E '(met|MISSED)$' "$log"

# The same figures as the table of docs/performance.md, to paste there with its line.
printf '\n=== The table of docs/performance.md\n\n'
python3 "$here/budget_table.py" "$log" "$commit"
