#!/usr/bin/env python3
"""The Windows program through UI Automation, under Wine, each on an Xvfb of its own:

  uia.py announcements WINE64 TEST.exe     the announcement test (a GoogleTest program that
                                           opens the window itself), its status passed on
  uia.py client WINE64 PROGRAM.exe CLIENT.exe
                                           the program's window read by a UI Automation client
                                           (tests/windows/uia_client.c): the root element's
                                           name, control type and class name, from Qt's provider

Runs in the WINEPREFIX of the environment.
"""

import functools
import os
import subprocess
import sys

from support.checks import Failure, check
from support.sessions import XSession, run_script

UIA_WINDOW_CONTROL_TYPE = 50032  # UIA_WindowControlTypeId

# What a client reads of the window's element: Qt's provider answers (its class name for the
# window is its widget class, where the window's host provider would give the Win32 class).
ROOT_ELEMENT = {
    "name": "Simulationsfeld",
    "control type": str(UIA_WINDOW_CONTROL_TYPE),
    "class name": "QWidget",
}


def run_test(session, wine, test):
    session.start_x()
    proc = session.spawn([wine, test], "test.log")
    try:
        code = proc.wait(timeout=240)
    except subprocess.TimeoutExpired:
        raise Failure("the announcement test did not end within 240 s")
    print(session.log_text("test.log"))
    check(code == 0, f"the announcement test failed (exit {code})")


def run_client(session, wine, program, client):
    session.start_x()
    session.start_program(program)
    try:
        result = subprocess.run([wine, client, "Simulationsfeld"], env=session.env,
                                capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        raise Failure("the UI Automation client did not end within 60 s")
    said = result.stdout.decode(errors="replace").replace("\r", "")
    print(said.strip())
    check(result.returncode == 0, f"the client ended with {result.returncode}: "
          f"{result.stderr.decode(errors='replace').strip()[-500:]}")
    read = dict(line.split("=", 1) for line in said.splitlines() if "=" in line)
    check(read == ROOT_ELEMENT, f"the window's element reads {read}, expected {ROOT_ELEMENT}")
    session.alive()


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "announcements":
        wine, test = args[1], os.path.abspath(args[2])
        body = functools.partial(run_test, wine=wine, test=test)
        logs = ("xvfb.log",)
    elif len(args) == 4 and args[0] == "client":
        wine, program, client = args[1], os.path.abspath(args[2]), os.path.abspath(args[3])
        body = functools.partial(run_client, wine=wine, program=program, client=client)
        logs = ("xvfb.log", "program.log")
    else:
        sys.exit(__doc__)
    return run_script(f"UI Automation {args[0]}", functools.partial(XSession, launcher=[wine]),
                      body, logs)


if __name__ == "__main__":
    sys.exit(main())
