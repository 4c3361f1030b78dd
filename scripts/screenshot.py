#!/usr/bin/env python3
"""Photographs a run of a built program: its own Xvfb, a click on "Start", a few seconds of
flight (tracks, a wall bounce, the collision), then the window alone as an 8-bit PNG.
Builds nothing: `make screenshot` builds the release program first.

usage: PYTHONPATH=tests scripts/screenshot.py PROGRAM [OUTPUT.png]   (default: docs/screenshot.png)
SCREENSHOT_SECONDS sets the flight (3 s).
"""

import os
import shutil
import sys
import tempfile
import time

from support.checks import Failure
from support.layout import START
from support.processes import exit_on_signals
from support.sessions import XSession


HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    output = sys.argv[2] if len(sys.argv) == 3 else os.path.join(HERE, "..", "docs", "screenshot.png")
    flight = float(os.environ.get("SCREENSHOT_SECONDS", "3"))
    if not os.access(program, os.X_OK):
        sys.exit(f"screenshot: {program} is not built yet")
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            sys.exit(f"screenshot: {tool} is missing: run scripts/setup.sh")
    exit_on_signals()
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-shot-") as workdir:
        with XSession(workdir) as session:
            try:
                session.start_x()
                session.start_program(program)
                time.sleep(0.3)
                session.click(START)
                # the pointer off the buttons, so that none is drawn hovered
                session.xdotool("mousemove", "--window", session.wid, "617", "300")
                time.sleep(flight)
                shot = session.shot("flight")
            except Failure as failure:
                sys.exit(f"screenshot: {failure}\n{session.log_text('program.log')}")
            os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
            shot.save_png(output)
    print(f"screenshot: wrote {output}")


if __name__ == "__main__":
    main()
