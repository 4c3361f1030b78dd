#!/usr/bin/env python3
"""The real program on an X server that has no other client, as a kiosk started with xinit
has it: such a server resets each time its last client goes, and every start must still
open the window. STARTS starts (300 unless given) one after another, each shown and then
ended, and 80 more, 8 at a time.

usage: lone_display.py PROGRAM [STARTS]

The harness keeps no client of its own on the server: Xvfb runs without -noreset, and the
harness connects (xdotool) only once the program's own connection is up, so that the
server is as alone with the program as it is in a kiosk. Only the Python standard library
is used.
"""

import os
import signal
import subprocess
import sys
import time

from support.checks import Failure, check
from support.layout import WINDOW_TITLE
from support.sessions import XSession, run_script

# The thread Qt's X11 plugin starts to read the server's events, once its connection is up.
QT_X_THREAD = "QXcbEventQueue"


def connected(proc):
    """Whether the program's Qt has its X connection: its event reader thread runs."""
    try:
        for task in os.listdir(f"/proc/{proc.pid}/task"):
            with open(f"/proc/{proc.pid}/task/{task}/comm") as f:
                if f.read().strip() == QT_X_THREAD:
                    return True
    except (FileNotFoundError, ProcessLookupError):
        pass
    return False


def wait_connected(session, procs, timeout=20):
    """Waits until each program has its X connection or has ended; the ended ones, with
    their status and what they said."""
    deadline = time.monotonic() + timeout
    waiting = list(procs)
    ended = []
    while waiting:
        for proc in list(waiting):
            if proc.poll() is not None:
                waiting.remove(proc)
                ended.append((proc.returncode, session.log_text(proc.log_name)))
            elif connected(proc):
                waiting.remove(proc)
        check(time.monotonic() < deadline,
              f"{len(waiting)} starts neither connected nor ended within {timeout} s")
        time.sleep(0.002)
    return ended


def windows_shown(session):
    """How many of the program's windows are mapped."""
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$"],
                            env=session.env, capture_output=True, text=True, timeout=20)
    return len(result.stdout.split())


def starts(session, program, count, together):
    """count starts of the program, `together` at a time: each must show its window. Ended
    by SIGTERM once shown, and waited for, so that the server is left with no client and
    resets before the next ones start. The failed starts, with their status and message."""
    failed = []
    for first in range(0, count, together):
        procs = []
        for i in range(first, min(first + together, count)):
            proc = session.spawn([program], f"start-{i}.log")
            proc.log_name = f"start-{i}.log"
            procs.append(proc)
        ended = wait_connected(session, procs)
        failed += ended
        running = [proc for proc in procs if proc.returncode is None]
        deadline = time.monotonic() + 20
        while running and windows_shown(session) < len(running):
            check(time.monotonic() < deadline,
                  f"{len(running)} started, but only {windows_shown(session)} windows shown")
            time.sleep(0.02)
        for proc in running:
            proc.send_signal(signal.SIGTERM)
        for proc in procs:
            proc.wait(timeout=20)
            session.procs.remove(proc)
    return failed


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 300

    def body(session):
        session.start_x(reset=True)
        for what, number, together in (("one after another", count, 1),
                                       ("8 at a time", 80, 8)):
            failed = starts(session, program, number, together)
            check(not failed, f"{len(failed)} of {number} starts {what} on a lone X server "
                  f"failed, the first with status {failed[0][0] if failed else ''} and "
                  f"{failed[0][1] if failed else ''!r}")
            print(f"{number} starts {what}: each showed its window")

    return run_script("lone X server run", XSession, body, ("xvfb.log",))


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
