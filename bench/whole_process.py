#!/usr/bin/env python3
"""Whole-process figures of the program beside the floor, in one run under one Xvfb.

usage: PYTHONPATH=tests bench/whole_process.py PROGRAM FLOOR PROBE [--runs N] [--cpu-seconds S]

PROGRAM is the built program, FLOOR the floor window (bench_floor) and PROBE the launch
timer (launch_probe), which forks the program with SubstructureNotify already selected on
the root and reports the MapNotify of its window and the first damage inside it.

  start-up  N launches of each, alternating which goes first: medians of launch to mapped
            window and to first paint, and of resident memory 1 s after the first paint.
  CPU       one run of each for S seconds, the program after a click on Start, the floor
            as it is: utime + stime of the process and of the X server over the S seconds.
            Then the program once more with the accessibility stack of the session running
            (session bus, AT-SPI bus, registry), Qt's bridge on, and a listener registered
            for every event as a screen reader would be (atspi_listener.py); the two buses,
            the registry and the listener are shown beside it. Then once more with Orca
            listening on that stack (tests/support/screen_reader.py), Orca's CPU beside it.

Budgets: start-up and resident memory within 1.2x of the floor, CPU within 1.5x, with the
accessibility bridge (and Orca) as without it.
Only the Python standard library is used.
"""

import argparse
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

from support.checks import Failure
from support.layout import FIELD, START
from support.processes import exit_on_signals, stop
from support.screen_reader import start_screen_reader
from support.screenshots import is_red
from support.sessions import XSession, start_accessibility


LISTENER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_listener.py")

SETTLE_S = 1.0
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    """utime + stime of a process, all its threads, in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # fields 14 and 15 of proc(5)


def memory_kb(pid):
    """VmRSS and VmHWM of a process, in kB."""
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0])
    return values["VmRSS"], values["VmHWM"]


def launch(session, probe, program):
    """Starts the program under the probe; returns (probe process, its report)."""
    proc = session.spawn([probe, program], os.path.basename(program) + ".log",
                         stdout=subprocess.PIPE)
    ready, _, _ = select.select([proc.stdout], [], [], 30)
    line = proc.stdout.readline().decode() if ready else ""
    if not line:
        stop(proc)
        raise Failure(f"{program}: no window mapped and painted (probe exit {proc.poll()})")
    report = dict(item.split("=", 1) for item in line.split())
    return proc, {
        "pid": int(report["pid"]),
        "window": report["window"],
        "map_ms": float(report["map_ms"]),
        "paint_ms": float(report["paint_ms"]),
    }


def red_pixels(session, window):
    """Red pixels in the field of the window, from an 8-bit screenshot."""
    shot = session.shot("running", window=window)
    return shot.count(is_red, 0, 0, min(FIELD[0], shot.width), min(FIELD[1], shot.height))


def start_up(session, probe, sides, runs):
    samples = {name: [] for name in sides}
    for name, program in sides.items():  # warm the page cache and the font cache first
        proc, _ = launch(session, probe, program)
        stop(proc)
    for i in range(runs):
        order = list(sides.items())
        if i % 2:
            order.reverse()
        for name, program in order:
            proc, report = launch(session, probe, program)
            time.sleep(SETTLE_S)
            report["rss_kb"], report["hwm_kb"] = memory_kb(report["pid"])
            stop(proc)
            samples[name].append(report)
    return samples


def cpu(session, probe, name, program, seconds, others=()):
    """CPU of the process and the X server (and of the other pids, together) over seconds."""
    proc, report = launch(session, probe, program)
    try:
        time.sleep(SETTLE_S)
        if name != "floor":
            session.xdotool("windowfocus", "--sync", report["window"])
            session.xdotool("mousemove", "--window", report["window"], *map(str, START), "click", "1")
            time.sleep(0.5)  # Start resets the field: not part of the running cost
        pid, xpid = report["pid"], session.xvfb.pid
        others_ticks = lambda: sum(cpu_ticks(other) for other in others)
        began, own0, x0, o0 = time.monotonic(), cpu_ticks(pid), cpu_ticks(xpid), others_ticks()
        time.sleep(seconds)
        elapsed, own1, x1, o1 = (time.monotonic(), cpu_ticks(pid), cpu_ticks(xpid),
                                 others_ticks())
        elapsed -= began
        rss, _ = memory_kb(pid)
        red = red_pixels(session, report["window"]) if name != "floor" else None
        if red is not None and red < 200:
            raise Failure(f"the program shows {red} red pixels after Start: it is not running")
        percent = lambda ticks: 100.0 * ticks / CLOCK_TICKS / elapsed
        return {"own": percent(own1 - own0), "x": percent(x1 - x0), "rss_kb": rss,
                "others": percent(o1 - o0)}
    finally:
        stop(proc)


def cpu_with_accessibility(session, probe, program, seconds):
    """The CPU run of the program with the session's accessibility stack and a listener."""
    session.atspi_bus = start_accessibility(session)
    stack = [proc.pid for proc in session.procs[-3:]]  # session bus, launcher, registry
    stack += [pid for pid, _ in session.grandchildren]  # the AT-SPI bus
    listener = session.spawn(["/usr/bin/python3", LISTENER], "atspi-listener.log",
                             stdout=subprocess.PIPE)
    ready, _, _ = select.select([listener.stdout], [], [], 20)
    if not ready or listener.stdout.readline().strip() != b"listening":
        raise Failure(f"the accessibility listener did not start: {session.log_text('atspi-listener.log')}")
    load = cpu(session, probe, "program", program, seconds, others=stack + [listener.pid])
    stop(listener)
    load["events"] = listener.stdout.read().decode().strip()
    return load


def cpu_with_screen_reader(session, probe, program, seconds):
    """The CPU run of the program with Orca listening on the stack cpu_with_accessibility
    started, Start clicked with the mouse; Orca's own CPU is shown beside it."""
    speech = start_screen_reader(session, session.atspi_bus)
    try:
        mark = speech.mark()
        load = cpu(session, probe, "program", program, seconds, others=[speech.process.pid])
        spoken = speech.since(mark)
    finally:
        stop(speech.process)
    started = [u for u in spoken if u.startswith("notification Running. Ball 1 at ")]
    load["events"] = (f"{len(spoken)} utterances, the click on Start announced: "
                      f"{'yes' if started else 'NO'}")
    return load


def verdict(ratio, budget):
    return "met" if ratio <= budget else "MISSED"


def report(samples, load, seconds, runs):
    median = lambda name, key: statistics.median(s[key] for s in samples[name])
    print(f"whole process under Xvfb, medians of {runs} launches each (alternating order)")
    print(f"{'':32} {'program':>10} {'floor':>10} {'ratio':>7}   budget")
    rows = (
        ("launch to mapped window", "map_ms", "ms", 1.0),
        ("launch to first paint", "paint_ms", "ms", 1.0),
        ("resident memory, 1 s after paint", "rss_kb", "MB", 1024.0),
        ("peak resident memory (VmHWM)", "hwm_kb", "MB", 1024.0),
    )
    for label, key, unit, scale in rows:
        p, f = median("program", key) / scale, median("floor", key) / scale
        ratio = p / f
        budget = "<= 1.2x floor  " + verdict(ratio, 1.2) if key != "hwm_kb" else "(information)"
        print(f"{label:32} {p:7.1f} {unit} {f:7.1f} {unit} {ratio:7.2f}   {budget}")
    print(f"\nCPU while running, {seconds:.0f} s, % of one core (program after Start)")
    print(f"{'':32} {'program':>10} {'floor':>10} {'ratio':>7}   budget")
    for label, key in (("the process", "own"), ("the X server", "x")):
        print(f"{label:32} {load['program'][key]:9.2f}% {load['floor'][key]:9.2f}%")
    total = {name: load[name]["own"] + load[name]["x"] for name in load}
    ratio = total["program"] / total["floor"] if total["floor"] > 0 else float("inf")
    print(f"{'process + X server':32} {total['program']:9.2f}% {total['floor']:9.2f}% {ratio:7.2f}"
          f"   <= 1.5x floor  {verdict(ratio, 1.5)}")
    rss = {name: load[name]["rss_kb"] / 1024.0 for name in load}
    print(f"{'resident memory after the run':32} {rss['program']:7.1f} MB {rss['floor']:7.1f} MB"
          f" {rss['program'] / rss['floor']:7.2f}   (information)")
    print(f"{'the same with the bridge on':32} {rss['accessible']:7.1f} MB {rss['floor']:7.1f} MB"
          f" {rss['accessible'] / rss['floor']:7.2f}   (information)")
    a11y = load["accessible"]
    print(f"\nCPU while running with the accessibility bridge, {seconds:.0f} s, a listener on "
          f"every event ({a11y['events']})")
    print(f"{'the process':32} {a11y['own']:9.2f}%")
    print(f"{'the X server':32} {a11y['x']:9.2f}%")
    ratio = total["accessible"] / total["floor"] if total["floor"] > 0 else float("inf")
    print(f"{'process + X server, bridge on':32} {total['accessible']:9.2f}% {total['floor']:9.2f}%"
          f" {ratio:7.2f}   <= 1.5x floor  {verdict(ratio, 1.5)}")
    print(f"{'buses, registry, listener':32} {a11y['others']:9.2f}%   (information)")
    orca = load["screen reader"]
    print(f"\nCPU while running with the bridge on and Orca listening, {seconds:.0f} s "
          f"({orca['events']})")
    print(f"{'the process':32} {orca['own']:9.2f}%")
    print(f"{'the X server':32} {orca['x']:9.2f}%")
    total_orca = orca["own"] + orca["x"]
    ratio = total_orca / total["floor"] if total["floor"] > 0 else float("inf")
    print(f"{'process + X server, Orca on':32} {total_orca:9.2f}% {total['floor']:9.2f}%"
          f" {ratio:7.2f}   <= 1.5x floor  {verdict(ratio, 1.5)}")
    print(f"{'Orca':32} {orca['others']:9.2f}%   (information)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("floor")
    parser.add_argument("probe")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--cpu-seconds", type=float, default=20.0)
    args = parser.parse_args()
    sides = {"program": os.path.abspath(args.program), "floor": os.path.abspath(args.floor)}
    exit_on_signals()
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-bench-") as workdir:
        session = XSession(workdir)
        try:
            session.start_x()
            print(f"start-up: {args.runs} launches each of the program and the floor...", flush=True)
            samples = start_up(session, args.probe, sides, args.runs)
            print(f"CPU: {args.cpu_seconds:.0f} s of each...", flush=True)
            load = {name: cpu(session, args.probe, name, sides[name], args.cpu_seconds)
                    for name in ("floor", "program")}
            print(f"CPU: {args.cpu_seconds:.0f} s of the program with the accessibility "
                  "bridge...", flush=True)
            load["accessible"] = cpu_with_accessibility(session, args.probe, sides["program"],
                                                        args.cpu_seconds)
            print(f"CPU: {args.cpu_seconds:.0f} s of the program with Orca listening...",
                  flush=True)
            load["screen reader"] = cpu_with_screen_reader(session, args.probe, sides["program"],
                                                           args.cpu_seconds)
        except (Failure, OSError, subprocess.SubprocessError) as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            session.close()
    print()
    report(samples, load, args.cpu_seconds, args.runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
