#!/usr/bin/env python3
"""The Windows program's command line through a console: started from cmd.exe under Wine, a
GUI program whose --version, --help and usage errors still reach the console it was started
from, with the exit statuses of the Linux program (0, and 2 for a usage error).

usage: console.py WINE64 PROGRAM.exe

Runs in the WINEPREFIX of the environment, without a display: none of this opens a window.
Only the Python standard library is used.
"""

import os
import struct
import subprocess
import sys
import tempfile

IMAGE_SUBSYSTEM_WINDOWS_GUI = 2


def windows_path(path):
    """A Linux path as a Wine program sees it, on drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def subsystem(exe):
    """The subsystem field of a PE file's optional header (2: GUI, 3: console)."""
    with open(exe, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe : pe + 4] != b"PE\0\0":
        raise SystemExit(f"{exe} is not a PE file")
    return struct.unpack_from("<H", data, pe + 24 + 68)[0]


# (what, arguments, status, a line the console shows)
CASES = [
    ("--version", ["--version"], 0, "simulationsfeld 1.0.0"),
    ("--help", ["--help"], 0, "--ball1 <X,Y,VX,VY,R>"),
    ("a value out of range", ["--ball1", "900,210,8,0,22"], 2,
     "simulationsfeld: --ball1: x 900 is outside 0..521"),
    ("an unknown option", ["--no-such-option"], 2, "simulationsfeld: Unknown option 'no-such-option'."),
    ("the events of a run with no window", ["--ticks", "45", "--events", "--record-form", "international"],
     0, "tick 17 collision: before m1 (MU) 1.33099997; vx1 (px/tick) 8;"),
    # Windows' device names are refused before anything is opened, in any case and folder,
    # with an extension or without; a name is read as Windows reads it (no trailing dot).
    ("the console as a record", ["--record", "CON"], 2,
     "simulationsfeld: --record: cannot write CON: it is a device"),
    ("a printer port as a record", ["--record", "Z:\\tmp\\lpt1.csv"], 2,
     "simulationsfeld: --record: cannot write Z:\\tmp\\lpt1.csv: it is a device"),
    ("a record's trailing dot", ["--record", "no-such-folder\\run.csv."], 2,
     "simulationsfeld: --record: cannot write no-such-folder\\run.csv: the folder does not exist"),
]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    wine, exe = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = []
    kind = subsystem(exe)
    if kind != IMAGE_SUBSYSTEM_WINDOWS_GUI:
        failures.append(f"{exe} is of subsystem {kind}, not a GUI program (2)")

    # Under Wine the program gets cmd.exe's standard handles (on Windows it gets none and
    # attaches to cmd.exe's console): the messages come out on cmd.exe's standard output and
    # error, whichever the program wrote them to.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-console-") as workdir:
        # One batch file: cmd.exe waits for each program and sets ERRORLEVEL to its status.
        lines = ["@echo off"]
        for i, (_what, args, _status, _line) in enumerate(CASES):
            lines.append(f"echo --- case {i}")
            lines.append(" ".join([f'"{windows_path(exe)}"', *args]))
            lines.append(f"echo --- status {i} %ERRORLEVEL%")
        batch = os.path.join(workdir, "run.bat")
        with open(batch, "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        result = subprocess.run([wine, "cmd", "/c", windows_path(batch)], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=240)
    out = result.stdout.decode(errors="replace").replace("\r\n", "\n")
    err = ""

    for i, (what, _args, status, line) in enumerate(CASES):
        begin = out.find(f"--- case {i}\n")
        end = out.find(f"--- status {i} ")
        if begin < 0 or end < 0:
            failures.append(f"{what}: cmd.exe did not run the case:\n{out}\n{err}")
            continue
        shown = out[begin:end].split("\n")[1:]
        got = out[end:].split("\n")[0].split()[-1]
        if not any(line in text for text in shown):
            failures.append(f"{what}: the console shows {shown}, expected {line!r} in a line")
        if got != str(status):
            failures.append(f"{what}: status {got}, expected {status}")

    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    if not failures:
        print(f"the console shows the messages and statuses of {len(CASES)} cases")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
