#!/usr/bin/python3
"""A stand-in for a screen reader's load on a program: registers on the accessibility bus
for every object, window and focus event, as a screen reader does, and takes them in until
it is stopped. Then it prints how many came.

usage: /usr/bin/python3 atspi_listener.py    (the session's buses in the environment)

pyatspi imports only into Debian's own /usr/bin/python3.
"""

import signal
import sys

import pyatspi
from gi.repository import GLib

count = 0


def heard(_event):
    global count
    count += 1


def main():
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    pyatspi.Registry.registerEventListener(heard, "object", "window", "focus")
    print("listening", flush=True)
    loop.run()
    print(f"events={count}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
