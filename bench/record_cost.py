#!/usr/bin/env python3
"""What recording costs: the program's CPU while running with --record beside without, in
runs that take turns, and the record's size per minute of run.

usage: bench/record_cost.py PROGRAM [--runs N] [--seconds S]

Each run starts the program on Qt's offscreen platform with --start (and, every other run,
--record FILE), lets it settle for a second, then takes the CPU time of all its threads
(/proc/PID/task/*/schedstat, in nanoseconds) over S seconds. Budget: the median with
--record within 1.1x of the median without. Only the Python standard library is used.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

SETTLE_S = 1.0


def cpu_ns(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def one_run(program, folder, record, seconds):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder)
    path = os.path.join(folder, "run.csv")
    args = [program, "--start"] + (["--record", path] if record else [])
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(SETTLE_S)
        began, cpu_began = time.monotonic(), cpu_ns(proc.pid)
        size_began = os.path.getsize(path) if record else 0
        time.sleep(seconds)
        took, cpu = time.monotonic() - began, cpu_ns(proc.pid) - cpu_began
        size = (os.path.getsize(path) - size_began) if record else 0
    finally:
        proc.terminate()
        proc.wait()
    if record:
        os.remove(path)
    return cpu / 1e9 / took * 100, size / took * 60


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=6)
    parser.add_argument("--seconds", type=float, default=10)
    args = parser.parse_args()
    plain, recorded, sizes = [], [], []
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-record-cost-") as folder:
        os.chmod(folder, 0o700)
        for run in range(args.runs):
            for record in ((False, True) if run % 2 == 0 else (True, False)):
                cpu, size = one_run(os.path.abspath(args.program), folder, record, args.seconds)
                (recorded if record else plain).append(cpu)
                if record:
                    sizes.append(size)
    without, with_record = statistics.median(plain), statistics.median(recorded)
    ratio = with_record / without
    print(f"CPU, medians of {args.runs} runs each of {args.seconds:.0f} s, taking turns "
          f"(offscreen):")
    print(f"  without --record: {without:6.2f} %   ({', '.join(f'{c:.2f}' for c in plain)})")
    print(f"  with --record:    {with_record:6.2f} %   ({', '.join(f'{c:.2f}' for c in recorded)})")
    print(f"\nCPU with --record:    ratio {ratio:5.2f}   budget <= 1.1x without  "
          f"{'met' if ratio <= 1.1 else 'MISSED'}")
    print(f"record size: {statistics.median(sizes) / 1000:7.1f} kB per minute of run "
          f"(the default scene)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
