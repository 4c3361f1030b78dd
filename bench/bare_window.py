#!/usr/bin/env python3
"""What the program costs beside a bare Qt window, in alternating runs under one Xvfb.

usage: PYTHONPATH=tests bench/bare_window.py PROBE BARE PROGRAM [SIDE...] [--runs N]
                                             [--cpu-seconds S] [--budget]

BARE and PROGRAM are commands, each one word or NAME=COMMAND (split as the shell splits,
so `German=env LANG=de_DE.UTF-8 build/release/window/simulationsfeld` runs the program in
German); further SIDEs are compared the same way, against BARE. PROBE is the launch timer
(launch_probe), which forks the command with SubstructureNotify already selected on the
root and reports the MapNotify of its window and the first damage inside it.

Each run launches every side once, the order turned round from one run to the next, each
under /usr/bin/time -v: the launch to the mapped window and to the first paint, then a
click where the program has its Start button (the bare window has a button there too), and
the CPU the process and the X server take over S seconds after that, from the kernel's
per-thread run times (nanoseconds). The side is then ended with SIGTERM, and /usr/bin/time
gives its peak resident memory and its whole CPU time. Medians of N runs.

With --budget, the three lines against BARE end in met or MISSED, as the other benchmarks'
budget lines do: start-up at most 1.05x, peak memory at most 2 MB more, CPU at most 1.1x.
Only the Python standard library is used.
"""

import argparse
import os
import re
import select
import shlex
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from support.checks import Failure
from support.layout import START
from support.processes import children, exit_on_signals, stop
from support.sessions import XSession

SETTLE_S = 1.0
TIME = "/usr/bin/time"

BUDGET_START_UP = 1.05  # times the bare window's launch to its mapped window
BUDGET_MEMORY_MB = 2.0  # more than the bare window's peak resident memory
BUDGET_CPU = 1.1  # times the bare window's CPU, process and X server together


def run_ns(pid):
    """The time every thread of a process has run, in nanoseconds (0 when it is gone)."""
    total = 0
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return 0
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended between the listing and the read
    return total


def time_report(path):
    """The figures /usr/bin/time -v wrote: peak resident memory (kB) and CPU seconds."""
    with open(path) as f:
        text = f.read()
    field = lambda name: float(re.search(rf"{re.escape(name)}: ([0-9.]+)", text).group(1))
    return {"peak_kb": field("Maximum resident set size (kbytes)"),
            "cpu_s": field("User time (seconds)") + field("System time (seconds)")}


def one_run(session, probe, name, command, seconds, workdir):
    """Launches the command once under /usr/bin/time -v and the probe; its figures."""
    report_path = os.path.join(workdir, f"time-{name}.txt")
    argv = [probe, TIME, "-v", "-o", report_path, *command]
    proc = session.spawn(argv, f"{name}.log", stdout=subprocess.PIPE)
    program = None
    try:
        ready, _, _ = select.select([proc.stdout], [], [], 30)
        line = proc.stdout.readline().decode() if ready else ""
        if not line:
            raise Failure(f"{name}: no window mapped and painted (probe exit {proc.poll()}): "
                          f"{session.log_text(name + '.log')[-2000:]}")
        report = dict(item.split("=", 1) for item in line.split())
        kids = children(int(report["pid"]))  # /usr/bin/time's one child: the side itself
        if len(kids) != 1:
            raise Failure(f"{name}: /usr/bin/time has {len(kids)} children, not one")
        program = kids[0]
        time.sleep(SETTLE_S)
        session.xdotool("windowfocus", "--sync", report["window"])
        session.xdotool("mousemove", "--window", report["window"], *map(str, START), "click", "1")
        time.sleep(0.5)  # the program's Start resets the field: not part of the running cost
        xpid = session.xvfb.pid
        began, own0, x0 = time.monotonic(), run_ns(program), run_ns(xpid)
        time.sleep(seconds)
        elapsed, own1, x1 = time.monotonic() - began, run_ns(program), run_ns(xpid)
        with open(f"/proc/{program}/status") as f:
            rss_kb = int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))
        os.kill(program, signal.SIGTERM)
        program = None
        proc.wait(timeout=10)
        figures = time_report(report_path)
        percent = lambda ns: 100.0 * ns / 1e9 / elapsed
        figures.update(map_ms=float(report["map_ms"]), paint_ms=float(report["paint_ms"]),
                       rss_kb=rss_kb, own=percent(own1 - own0), x=percent(x1 - x0))
        figures["both"] = figures["own"] + figures["x"]
        return figures
    finally:
        if program is not None:
            try:
                os.kill(program, signal.SIGKILL)  # not left behind when a run fails
            except ProcessLookupError:
                pass
        stop(proc)


def measure(session, probe, sides, runs, seconds, workdir):
    samples = {name: [] for name in sides}
    for name, command in sides.items():  # warm the page cache and the font cache first
        one_run(session, probe, name, command, 0.1, workdir)
    for i in range(runs):
        order = list(sides.items())
        if i % 2:
            order.reverse()
        for name, command in order:
            samples[name].append(one_run(session, probe, name, command, seconds, workdir))
        print(f"  run {i + 1}/{runs}", flush=True)
    return samples


def verdict(good):
    return "met" if good else "MISSED"


def report(samples, runs, seconds, with_budget):
    names = list(samples)
    bare = names[0]
    median = lambda name, key: statistics.median(s[key] for s in samples[name])
    print(f"against the bare window ({bare}): medians of {runs} alternating runs, each side "
          f"under {TIME} -v; CPU over {seconds:.0f} s after a click on Start")
    print(f"{'':34}" + "".join(f"{name[:12]:>13}" for name in names))
    rows = (
        ("launch to mapped window, ms", "map_ms", 1.0, "ratio"),
        ("launch to first paint, ms", "paint_ms", 1.0, "ratio"),
        ("peak resident (time -v), MB", "peak_kb", 1024.0, "difference"),
        ("resident while running, MB", "rss_kb", 1024.0, "difference"),
        ("CPU while running, process, %", "own", 1.0, "ratio"),
        ("CPU, process + X server, %", "both", 1.0, "ratio"),
        ("CPU in all (time -v), s", "cpu_s", 1.0, "difference"),
    )
    for label, key, scale, _ in rows:
        values = "".join(f"{median(name, key) / scale:13.2f}" for name in names)
        print(f"{label:34}{values}")
    for name in names[1:]:
        print(f"\n{name} against {bare}:")
        for label, key, scale, kind in rows:
            p, b = median(name, key) / scale, median(bare, key) / scale
            shown = f"{p / b:.2f}x" if kind == "ratio" and b > 0 else f"{p - b:+.2f}"
            spread = (min(s[key] for s in samples[name]) / scale,
                      max(s[key] for s in samples[name]) / scale)
            print(f"  {label:32} {shown:>8}   ({name} {spread[0]:.2f} to {spread[1]:.2f})")
    if not with_budget:
        return
    program = names[1]
    print()
    ratio = median(program, "map_ms") / median(bare, "map_ms")
    print(f"start-up against the bare window:  {ratio:.2f}x ({median(program, 'map_ms'):.1f} ms "
          f"against {median(bare, 'map_ms'):.1f} ms)  budget <= {BUDGET_START_UP}x  "
          f"{verdict(ratio <= BUDGET_START_UP)}")
    more = (median(program, "peak_kb") - median(bare, "peak_kb")) / 1024.0
    print(f"peak memory against the bare window:  {more:+.1f} MB "
          f"({median(program, 'peak_kb') / 1024:.1f} MB against "
          f"{median(bare, 'peak_kb') / 1024:.1f} MB)  budget <= +{BUDGET_MEMORY_MB:.0f} MB  "
          f"{verdict(more <= BUDGET_MEMORY_MB)}")
    p, b = median(program, "both"), median(bare, "both")
    ratio = p / b if b > 0 else float("inf")
    print(f"CPU against the bare window:  {ratio:.2f}x ({p:.2f}% against {b:.2f}%, process and "
          f"X server)  budget <= {BUDGET_CPU}x  {verdict(ratio <= BUDGET_CPU)}")


def side(text):
    name, equals, command = text.partition("=")
    if not equals or not re.fullmatch(r"[\w.+-]+", name):
        name, command = os.path.basename(text.split()[0]), text
    words = shlex.split(command)
    if not words:
        raise argparse.ArgumentTypeError(f"no command in {text!r}")
    return name, words


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("probe")
    parser.add_argument("sides", nargs="+", type=side, metavar="SIDE")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--cpu-seconds", type=float, default=5.0)
    parser.add_argument("--budget", action="store_true")
    args = parser.parse_args()
    if len(args.sides) < 2:
        parser.error("name the bare window and at least one program")
    sides = dict(args.sides)
    if len(sides) != len(args.sides):
        parser.error("two sides of the same name: give them names, NAME=COMMAND")
    if not os.access(TIME, os.X_OK):
        print(f"FAILED: {TIME} is missing (Debian's time: scripts/setup.sh test)", file=sys.stderr)
        return 1
    exit_on_signals()
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-bare-") as workdir:
        session = XSession(workdir)
        try:
            session.start_x()
            print(f"{args.runs} runs of {', '.join(sides)}, alternating...", flush=True)
            samples = measure(session, args.probe, sides, args.runs, args.cpu_seconds, workdir)
        except (Failure, OSError, subprocess.SubprocessError) as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            session.close()
    print()
    report(samples, args.runs, args.cpu_seconds, args.budget)
    return 0


if __name__ == "__main__":
    sys.exit(main())
