#!/usr/bin/env python3
"""The real program on Wayland: a headless weston of its own (its own XDG_RUNTIME_DIR, mode
0700), the program with QT_QPA_PLATFORM=wayland and a run started from the command line.
Checks what it tells the compositor (app id, title, minimum size, frames committed while it
runs) and, through weston's screenshooter, that the window is mapped and the balls move.

usage: wayland_run.py PROGRAM [SHOT_DIR]

On a failure the screenshots taken so far are left in SHOT_DIR as PNG files.
Only the Python standard library is used (and ImageMagick's convert to read the PNGs).
"""

import glob
import os
import subprocess
import sys
import time

from support.checks import check
from support.layout import MIN_CLIENT, WINDOW_TITLE
from support.screenshots import Shot
from support.sessions import WaylandSession, run_script, surface_commits


SCREEN = (1024, 768)
# Two balls on tracks of their own, never meeting: 4 pixels per tick, ball 1 to the right
# along y 120, ball 2 to the left along y 360; neither reaches a wall in the first 4.5 s.
SPEED = 4
BALL1 = (100, 120, SPEED, 0, 22)
BALL2 = (400, 360, -SPEED, 0, 16)


def wait_until(test, timeout, what):
    deadline = time.monotonic() + timeout
    while not test():
        check(time.monotonic() < deadline, f"{what} within {timeout} s")
        time.sleep(0.05)


def screenshot(session, name):
    """The whole output through weston-screenshooter, as a Shot."""
    before = set(glob.glob(os.path.join(session.workdir, "wayland-screenshot-*.png")))
    run = subprocess.run(["weston-screenshooter"], env=session.env, cwd=session.workdir,
                         capture_output=True, text=True, timeout=20)
    check(run.returncode == 0, f"weston-screenshooter failed: {run.stderr.strip()}")
    made = set(glob.glob(os.path.join(session.workdir, "wayland-screenshot-*.png"))) - before
    check(len(made) == 1, f"weston-screenshooter wrote {len(made)} pictures")
    png = made.pop()
    target = os.path.join(session.workdir, f"{name}.png")
    os.replace(png, target)
    ppm = subprocess.run(["convert", target, "-depth", "8", "ppm:-"], capture_output=True,
                         check=True, timeout=20).stdout
    shot = Shot(name, ppm)
    return shot


def discs(shot):
    """The big red areas of the screen (the window icon's are small), as (centre y, centre x,
    width), from the top: ball 1's track lies above ball 2's."""
    return sorted(
        ((top + bottom) / 2, (left + right) / 2, right - left + 1)
        for n, left, right, top, bottom in shot.red_blobs(shot.width, shot.height)
        if n >= 200
    )


def run(session, program):
    # The pixman renderer, so that the screenshooter has pixels to read; --debug lets a
    # client take them.
    session.start_compositor("--use-pixman", "--debug", f"--width={SCREEN[0]}",
                             f"--height={SCREEN[1]}")
    app_env = dict(session.env, WAYLAND_DEBUG="1")
    values = lambda ball: ",".join(str(v) for v in ball)
    session.app = session.spawn(
        [program, "--ball1", values(BALL1), "--ball2", values(BALL2), "--start"],
        "program.log", env=app_env)
    log = lambda: session.log_text("program.log")
    # Mapped: a buffer committed on the toplevel after the compositor configured it.
    wait_until(lambda: "xdg_toplevel@" in log() and surface_commits(log()) >= 2, 20,
               "the program committed no window")
    session.alive()
    text = log()
    for request in ('set_app_id("simulationsfeld")', f'set_title("{WINDOW_TITLE}")',
                    f"set_min_size({MIN_CLIENT[0]}, {MIN_CLIENT[1]})"):
        check(f".{request}" in text, f"the program did not send xdg_toplevel {request}")

    # The run goes: the discs are on the screen, and move, frame after frame.
    deadline = time.monotonic() + 10
    first = screenshot(session, "started")
    while len(discs(first)) != 2:
        check(time.monotonic() < deadline, f"no two discs on the screen: {discs(first)}")
        time.sleep(0.05)
        first = screenshot(session, "started")
    committed = surface_commits(log())
    time.sleep(0.5)
    later = screenshot(session, "later")
    session.alive()
    a, b = discs(first), discs(later)
    check(len(b) == 2, f"{later.name}: discs at {b}")
    # Each disc moved along its track, at least a few ticks' worth in 0.5 s. Either way: on a
    # loaded machine the two pictures can be seconds apart, and a ball may have bounced.
    moved = [bx - ax for (_ay, ax, _), (_by, bx, _) in zip(a, b)]
    check(all(abs(dx) >= 3 * SPEED for dx in moved),
          f"the discs moved by {moved} pixels in 0.5 s: from {a} to {b}")
    check(surface_commits(log()) - committed >= 5,
          f"{surface_commits(log()) - committed} frames committed in 0.5 s of running")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    return run_script("Wayland run", WaylandSession, lambda session: run(session, program),
                      ("weston.log", "program.log"), sys.argv[2] if len(sys.argv) == 3 else None)


if __name__ == "__main__":
    sys.exit(main())
