"""Processes of a test: each dies with the script that started it (even when that is killed
outright), and is ended by its id, never by its name.
"""

import ctypes
import os
import select
import signal
import subprocess
import sys
import time

from support.checks import Failure, check

_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def die_with_parent():
    """preexec_fn: the child gets SIGKILL when the script that started it goes."""
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def stop(proc, timeout=5):
    """Ends one process by its id, politely first; returns its exit status."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return proc.returncode


def children(pid):
    """The ids of a process's children, from /proc."""
    kids = []
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/children") as f:
            kids += [int(kid) for kid in f.read().split()]
    return kids


def start_time(pid):
    """When a process started, in clock ticks after boot (None when it is gone): with the
    id, it tells the process from a later one that got the same id."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[19])  # field 22 of proc(5)
    except (FileNotFoundError, ProcessLookupError):
        return None


def read_displayfd(read_end, proc, what, timeout=20):
    """Reads the line that a server started with -displayfd (or --print-address) writes
    once it is ready; closes read_end."""
    number = b""
    deadline = time.monotonic() + timeout
    try:
        while not number.endswith(b"\n"):
            left = max(0.0, deadline - time.monotonic())
            ready, _, _ = select.select([read_end], [], [], left)
            check(ready, f"{what} did not report a display within {timeout} s")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure(f"{what} ended before it was ready (exit {proc.wait()})")
            number += chunk
    finally:
        os.close(read_end)
    return number.decode().strip()


def exit_on_signals():
    """Turns SIGTERM, SIGINT and SIGHUP into a normal exit, so that sessions are closed."""
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda *_: sys.exit(1))
