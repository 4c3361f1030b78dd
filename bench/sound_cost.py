#!/usr/bin/env python3
"""What the sound costs while running: the program with --sound beside the same program
silent, in alternating runs under one Xvfb, playing to a PulseAudio server of its own (a null
sink, as tests/support/sound_server.py starts it).

usage: PYTHONPATH=tests bench/sound_cost.py PROBE PROGRAM [--runs N] [--cpu-seconds S]

bench/bare_window.py measures both sides, the silent one first, so that its "against" lines
are the sound's cost: CPU of the process (every thread: the output thread and libpulse's
among them) and of the X server over S seconds after a click on Start, start-up and peak
memory. The budget line: CPU while running with sound on at most 1.2x the silent run's.
Only the Python standard library is used.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

from support.checks import Failure
from support.processes import exit_on_signals
from support.sound_server import SoundServer

BARE_WINDOW = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bare_window.py")
BUDGET_CPU = 1.2


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("probe")
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--cpu-seconds", type=float, default=5.0)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    exit_on_signals()
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-sound-bench-") as folder:
        try:
            with SoundServer(os.path.join(folder, "sound")) as server:
                sound = shlex.join(["env", f"PULSE_SERVER={server.env['PULSE_SERVER']}",
                                    program, "--sound"])
                result = subprocess.run(
                    [sys.executable, BARE_WINDOW, args.probe, f"silent={shlex.quote(program)}",
                     f"sound={sound}", "--runs", str(args.runs), "--cpu-seconds",
                     str(args.cpu_seconds)], stdout=subprocess.PIPE, text=True)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
    print(result.stdout, end="")
    if result.returncode != 0:
        return result.returncode
    # The median CPU of each side, process alone and with the X server, from the table.
    rows = {}
    for line in result.stdout.splitlines():
        found = re.match(r"(CPU while running, process, %|CPU, process \+ X server, %)\s+"
                         r"([0-9.]+)\s+([0-9.]+)$", line)
        if found:
            rows[found.group(1)] = (float(found.group(2)), float(found.group(3)))
    if len(rows) != 2:
        print("FAILED: no CPU rows in bare_window.py's table", file=sys.stderr)
        return 1
    print()
    for label, (silent, sound) in rows.items():
        ratio = sound / silent if silent > 0 else float("inf")
        verdict = "met" if ratio <= BUDGET_CPU else "MISSED"
        print(f"{label[:-3]} with sound against silent:  {ratio:.2f}x ({sound:.2f}% against "
              f"{silent:.2f}%)  budget <= {BUDGET_CPU}x  {verdict}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
