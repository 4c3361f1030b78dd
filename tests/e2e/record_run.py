#!/usr/bin/env python3
"""The real program's record, --record FILE, however the program ends: the window closed (by
openbox, as a person closes it), Ctrl+C, SIGTERM, or its X server gone. Each time the file
holds one whole row a tick from tick 0, its last line whole, and the rows before the first
contact equal the default scene computed here, float for float.

usage: record_run.py CASE PROGRAM

CASE is one of closed, interrupted, terminated, display-gone. Only the Python standard
library is used.
"""

import os
import signal
import struct
import subprocess
import sys
import time

from support.checks import Failure, check
from support.sessions import XSession, run_script

# The international form, asked for whatever the session's locale.
HEADER = ("tick,t (s),x1 (px),y1 (px),vx1 (px/tick),vy1 (px/tick),r1 (px),m1 (MU),"
          "px1 (MU*px/tick),py1 (MU*px/tick),E1 (MU*px^2/tick^2),x2 (px),y2 (px),"
          "vx2 (px/tick),vy2 (px/tick),r2 (px),m2 (MU),px2 (MU*px/tick),py2 (MU*px/tick),"
          "E2 (MU*px^2/tick^2),px total (MU*px/tick),py total (MU*px/tick),"
          "E total (MU*px^2/tick^2),events")
COLUMNS = 24
FIRST_CONTACT_TICK = 17
ROWS_BEFORE_THE_END = 25  # ticks to wait for: beyond the first contact
# fontconfig's blocks, which the leak checker cannot follow, read as leaked while its
# configuration lives on at exit() (the display gone, under the sanitizers).
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "exit_leaks.supp")


def f32(value):
    """The float nearest to value, as the core stores it."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def mass(radius):
    """The core's mass: r / 20 * r / 20 * r / 20 rounded once to a float. The operands are
    small integers, so double precision is exact up to the last division's rounding, which
    for these radii does not decide the float."""
    return f32(radius / 20 * radius / 20 * radius / 20)


def expected_rows():
    """The default scene's rows up to the first contact: integer moves, no wall, no
    collision; each ball's mass, momentum and energy and the totals to nine significant
    digits (all exact in double precision here, and none small enough for an exponent)."""
    m1, m2 = mass(22), mass(16)
    nine = lambda value: format(value, ".9g")
    ball1 = f"22,{nine(m1)},{nine(m1 * 8)},0,{nine(0.5 * m1 * 64)}"
    ball2 = f"16,{nine(m2)},{nine(-m2 * 8)},0,{nine(0.5 * m2 * 64)}"
    px = nine(m1 * 8 - m2 * 8)
    energy = nine(0.5 * m1 * 64 + 0.5 * m2 * 64)
    rows = []
    for tick in range(FIRST_CONTACT_TICK):
        t = format(tick * 5 / 100, "g") if tick else "0"
        rows.append(f"{tick},{t},{100 + 8 * tick},210,8,0,{ball1},{400 - 8 * tick},190,-8,0,"
                    f"{ball2},{px},0,{energy},")
    return rows


def check_record(path, at_least):
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"\r\n"), f"the last line is not whole: {data[-80:]!r}")
    lines = data.decode("ascii").split("\r\n")[:-1]
    check(lines[0] == HEADER, f"header {lines[0]!r}")
    rows = lines[1:]
    check(len(rows) >= at_least, f"{len(rows)} rows, expected at least {at_least}")
    for tick, row in enumerate(rows):
        fields = row.split(",")
        check(len(fields) == COLUMNS and fields[0] == str(tick), f"row {tick} is {row!r}")
        for text in fields[2:COLUMNS - 1]:
            # a positional number: a float's shortest form, or nine digits, never more
            digits = text.lstrip("-").replace(".", "").strip("0")
            check("e" not in text and float(text) == float(text) and len(digits) <= 9,
                  f"row {tick}: {text!r} is not a short positional number")
    for tick, (got, want) in enumerate(zip(rows, expected_rows())):
        check(got == want, f"row {tick}: {got!r}, computed {want!r}")
    check("collision" in rows[FIRST_CONTACT_TICK].split(",")[COLUMNS - 1],
          f"no collision on tick {FIRST_CONTACT_TICK}: {rows[FIRST_CONTACT_TICK]!r}")
    return len(rows)


def wait_rows(session, path, count, timeout=20):
    deadline = time.monotonic() + timeout
    while True:
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read().count(b"\r\n") >= count + 1:
                    return
        session.alive()
        check(time.monotonic() < deadline, f"fewer than {count} rows in {path} after {timeout} s")
        time.sleep(0.05)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("closed", "interrupted", "terminated",
                                                  "display-gone"):
        sys.exit(__doc__)
    case, program = sys.argv[1], os.path.abspath(sys.argv[2])

    def body(session):
        session.start_x()
        if case == "closed":
            session.start_openbox()
        record = os.path.join(session.workdir, "run.csv")
        env = dict(session.env)
        env["LSAN_OPTIONS"] = ":".join(filter(None, (
            env.get("LSAN_OPTIONS"), f"suppressions={SUPPRESSIONS}", "print_suppressions=0")))
        proc = session.start_program(program, ["--record", record, "--record-form",
                                                "international", "--start"], env=env)
        wait_rows(session, record, ROWS_BEFORE_THE_END)
        if case == "closed":
            session.xdotool("windowactivate", "--sync", session.wid, "key", "alt+F4")
            expected = 0
        elif case == "interrupted":
            proc.send_signal(signal.SIGINT)
            expected = -signal.SIGINT
        elif case == "terminated":
            proc.terminate()
            expected = -signal.SIGTERM
        else:
            session.stop(session.xvfb)
            expected = 1
        try:
            code = proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within 10 s")
        check(code == expected, f"exit status {code}, expected {expected}")
        rows = check_record(record, ROWS_BEFORE_THE_END)
        print(f"{case}: {rows} rows, the last one whole")

    return run_script(f"record ({sys.argv[1]})", XSession, body,
                      ("xvfb.log", "program.log", "openbox.log"))


if __name__ == "__main__":
    sys.exit(main())
