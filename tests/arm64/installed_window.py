#!/usr/bin/env python3
"""The arm64 package's installed program on X11: started from ROOT (a root the package was
installed in with apt-get) under qemu-user with ROOT as its library prefix, under an Xvfb of
its own, and taken through the end-to-end run of tests/e2e (idle field, Start, Stop, weiter,
tracks, Start again). Its window must name the package's desktop entry. The screenshots are
saved as PNG files in SHOT_DIR.

usage: installed_window.py ROOT SHOT_DIR
"""

import os
import shutil
import sys

from e2e import simulation_run as e2e
from support.installed import check_desktop_entry, screenshots_kept
from support.sessions import XSession, run_script


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, shot_dir = (os.path.abspath(a) for a in sys.argv[1:])
    qemu = shutil.which("qemu-aarch64-static")
    program = os.path.join(root, "usr/bin/simulationsfeld")
    if not qemu or not os.access(program, os.X_OK):
        print(f"FAILED: no qemu-aarch64-static, or no {program}", file=sys.stderr)
        return 1
    plugins = os.path.join(root, "usr/lib/aarch64-linux-gnu/qt6/plugins")

    def body(session):
        session.start_x()
        with screenshots_kept(session, shot_dir):
            e2e.start(session, [qemu, "-L", root, "-E", f"QT_PLUGIN_PATH={plugins}", program])
            check_desktop_entry(session)
            e2e.run(session)

    return run_script("the installed arm64 program's run", XSession, body,
                      ("xvfb.log", "program.log"))


if __name__ == "__main__":
    sys.exit(main())
