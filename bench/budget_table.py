#!/usr/bin/env python3
"""The table of docs/performance.md, from the budget lines of a bench/run_all.sh log.

Each benchmark ends its figure with a line that holds the figure's name, the value, its
budget and "met" or "MISSED"; this reads those lines and prints them as one Markdown table,
under a line that says when, where and at which commit they were measured.

usage: budget_table.py LOG [COMMIT] | --commit
    COMMIT: the one measured, when HEAD has moved since; --commit prints HEAD's, to pass later
"""

import datetime
import os
import re
import subprocess
import sys

# "name:   value   budget <= 50 us   extra   met" (the benchmark programs) or
# "name   program floor ratio   <= 1.2x floor  met" (the whole-process runs beside the floor).
VERDICT = re.compile(r"\s+(met|MISSED)$")
GAP = re.compile(r"\s{2,}")


def row(line):
    line = line.rstrip()
    verdict = VERDICT.search(line).group(1)
    line = VERDICT.sub("", line)
    figure, rest = GAP.split(line.strip(), maxsplit=1)
    figure = figure.rstrip(":")
    if " budget" in " " + rest:
        value, budget = re.split(r"\s*budget:?\s*", rest, maxsplit=1)
        budget, *extra = GAP.split(budget.strip())
        if extra:
            value += " (" + ", ".join(extra) + ")"
    else:
        value, budget = rest.split("<=", 1)
        budget = "≤ " + budget.strip()
        parts = value.split()
        if len(parts) == 5:  # 48.7 ms 32.5 ms 1.50
            value = f"{parts[0]} {parts[1]} (floor {parts[2]} {parts[3]}, ratio {parts[4]})"
        elif len(parts) == 3:  # 1.05% 0.95% 1.11
            value = f"{parts[0]} (floor {parts[1]}, ratio {parts[2]})"
    budget = budget.replace("<=", "≤").replace("+-", "±")
    return f"| {figure} | {' '.join(value.split())} | {budget} | {verdict} |"


def head_commit():
    here = os.path.dirname(os.path.abspath(__file__))
    git = lambda *args: subprocess.run(["git", "-C", here, *args], capture_output=True,
                                       text=True).stdout.strip()
    commit = git("rev-parse", "--short", "HEAD") or "unknown"
    if git("status", "--porcelain", "--untracked-files=no"):
        commit += " with changes"
    return commit


def provenance(commit):
    cpu = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    load = os.getloadavg()[0]
    return (f"Measured {when}, commit {commit}, on {cpu} ({os.cpu_count()} cores, load "
            f"{load:.1f}), by `make bench`; medians of one run.")


def main():
    if sys.argv[1:] == ["--commit"]:
        print(head_commit())
        return
    if len(sys.argv) not in (2, 3):
        sys.exit("\n".join(__doc__.strip().splitlines()[-2:]))
    with open(sys.argv[1]) as log:
        lines = [line for line in log if VERDICT.search(line.rstrip())]
    print(provenance(sys.argv[2] if len(sys.argv) == 3 else head_commit()))
    print()
    print("| figure | result | budget | verdict |")
    print("|---|---|---|---|")
    for line in lines:
        print(row(line))


if __name__ == "__main__":
    main()
