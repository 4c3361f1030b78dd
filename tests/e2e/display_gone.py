#!/usr/bin/env python3
"""The display goes away under the real program: it ends with Qt's message and status 1,
in every run state, without a crash and without a sanitizer report.

usage: display_gone.py CASE PROGRAM [FAILING_TICK_PROGRAM]

CASE is one of the names in CASES below. FAILING_TICK_PROGRAM is the test's own window
whose timer fails on every tick; the error-box case needs it. Each case starts its own X
server or compositor and stops only what it started. Only the Python standard library is
used here (support.atspi's press() runs Debian's python3 for pyatspi).
"""

import os
import re
import subprocess
import sys
import tempfile
import time

from support.atspi import press
from support.checks import Failure, check
from support.layout import START, STOP
from support.processes import exit_on_signals
from support.screenshots import captions_painted, field_painted
from support.sessions import WaylandSession, XSession, start_accessibility, surface_commits

# How long the program may take to end once its display is gone.
END_WITHIN_S = 5
X11_GONE = "The X11 connection broke"
WAYLAND_GONE = "The Wayland connection broke"
# A server that refuses the connection is found before Qt starts: the program's own line.
NO_CONNECTION = "refused the connection (Authorization required"
SANITIZER = re.compile(r"Sanitizer|runtime error:")
# fontconfig's blocks, which the leak checker cannot follow, read as leaked while its
# configuration lives on at exit().
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "exit_leaks.supp")


def program_env(session, extra=None):
    env = dict(session.env, **(extra or {}))
    env["LSAN_OPTIONS"] = ":".join(
        filter(None, (env.get("LSAN_OPTIONS"), f"suppressions={SUPPRESSIONS}",
                      "print_suppressions=0"))
    )
    return env


def expect_end(session, proc, log_name, message, began=None):
    """The program ends with status 1 within END_WITHIN_S, having said message, with no
    sanitizer report."""
    began = time.monotonic() if began is None else began
    try:
        code = proc.wait(timeout=END_WITHIN_S)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program still runs {END_WITHIN_S} s after its display went away")
    took = time.monotonic() - began
    log = session.log_text(log_name)
    check(not SANITIZER.search(log), f"a sanitizer report:\n{log}")
    check(code == 1, f"exit status {code}, expected 1 (a negative status is a signal)")
    check(message in log, f"the message {message!r} is missing from the output")
    return took


# --- X11 ------------------------------------------------------------------------------------------


def bring_x11(session, state):
    """Clicks the program into the run state, and checks with screenshots that it is there."""
    # Painted, not just mapped: a window not yet drawn is black, with no captions.
    session.wait_for("idle", lambda s: field_painted(s) and captions_painted(s), 10,
                     waiting_for="the white field in its frame and the buttons' captions")
    if state == "idle":
        return
    session.click(START)
    has_discs = lambda s: any(b[0] >= 30 for b in s.red_blobs())
    before = session.wait_for("started", has_discs, 10, waiting_for="red discs after Start")
    if state == "paused":
        session.click(STOP)
        session.wait_still(f"{state}", has_discs, "the discs to stand still after Stop")
    else:
        session.wait_for(f"{state}", lambda s: s.field_bytes() != before.field_bytes(), 5,
                         waiting_for="the field to change while the run goes")


def x11_server_ends(workdir, program, state):
    with XSession(workdir) as session:
        session.start_x()
        proc = session.start_program(program, env=program_env(session))
        bring_x11(session, state)
        began = time.monotonic()
        session.stop(session.xvfb)
        return expect_end(session, proc, "program.log", X11_GONE, began)


def x11_client_killed(workdir, program):
    # XKillClient, as a window manager does to a client that does not close.
    with XSession(workdir) as session:
        session.start_x()
        proc = session.start_program(program, env=program_env(session))
        bring_x11(session, "running")
        began = time.monotonic()
        session.xdotool("windowkill", session.wid)
        took = expect_end(session, proc, "program.log", X11_GONE, began)
        check(session.xvfb.poll() is None, "the X server went with the client")
        return took


def x11_error_box(workdir, failing_tick):
    check(failing_tick, "the error-box case needs FAILING_TICK_PROGRAM")
    with XSession(workdir) as session:
        session.start_x()
        proc = session.start_program(failing_tick, env=program_env(session), title="Failing tick")
        # The box's title is the program's name; the modal box stays open, one at a time.
        box = session.find_window(os.path.basename(failing_tick))
        check(box != session.wid, "the error box did not open")
        time.sleep(0.2)
        session.alive()
        began = time.monotonic()
        session.stop(session.xvfb)
        return expect_end(session, proc, "program.log", X11_GONE, began)


def x11_refused(workdir, program):
    # The server asks for a cookie the program does not have: the connection is refused
    # during its set-up, which the program's own look at the display meets before Qt does.
    with XSession(workdir) as session:
        cookie = os.path.join(workdir, "cookie")
        subprocess.run(["xauth", "-f", cookie, "add", ":0", ".", os.urandom(16).hex()],
                       check=True, capture_output=True, timeout=20)
        session.start_x("-auth", cookie)
        began = time.monotonic()
        proc = session.spawn([program], "program.log", env=program_env(session))
        return expect_end(session, proc, "program.log", NO_CONNECTION, began)


# --- Wayland --------------------------------------------------------------------------------------

def commits(session, seconds):
    """The surface commits the program sends in the next few seconds (WAYLAND_DEBUG)."""
    path = session.log_path("program.log")
    start = os.path.getsize(path)
    time.sleep(seconds)
    with open(path, "rb") as log:
        log.seek(start)
        return surface_commits(log.read().decode(errors="replace"))


def bring_wayland(session, state):
    """Presses the buttons through the accessibility bus (the headless compositor has no
    input) and checks the state by the frames the program sends: a running field repaints
    every tick, 20 times a second; idle or paused, at most a text cursor blinks."""
    pid = session.app.pid
    deadline = time.monotonic() + 20
    while not surface_commits(session.log_text("program.log")):
        session.alive()
        check(time.monotonic() < deadline, "the window sent no frame within 20 s")
        time.sleep(0.05)
    press(session, pid)  # waits until the program is on the bus
    if state != "idle":
        press(session, pid, "Start")
    if state == "paused":
        check(commits(session, 0.5) >= 5, "paused: the field did not run after Start")
        press(session, pid, "Stop")
        # Until the press has landed: the frames thin out to a blinking cursor's.
        deadline = time.monotonic() + 10
        while commits(session, 0.5) >= 5:
            check(time.monotonic() < deadline, "paused: waited 10 s after Stop for the "
                  "frames to stop (fewer than 5 in 0.5 s)")
    frames = commits(session, 0.5)
    running = frames >= 5
    check(running == (state == "running"), f"{state}: {frames} frames in 0.5 s")


def wayland_compositor_ends(workdir, program, state):
    with WaylandSession(workdir) as session:
        start_accessibility(session)
        session.start_compositor()
        session.app = session.spawn([program], "program.log",
                                    env=program_env(session, {"WAYLAND_DEBUG": "client"}))
        bring_wayland(session, state)
        began = time.monotonic()
        session.stop(session.weston)
        return expect_end(session, session.app, "program.log", WAYLAND_GONE, began)


CASES = {
    "x11-idle": lambda w, p, f: x11_server_ends(w, p, "idle"),
    "x11-running": lambda w, p, f: x11_server_ends(w, p, "running"),
    "x11-paused": lambda w, p, f: x11_server_ends(w, p, "paused"),
    "x11-client-killed": lambda w, p, f: x11_client_killed(w, p),
    "x11-error-box": lambda w, p, f: x11_error_box(w, f),
    "x11-refused": lambda w, p, f: x11_refused(w, p),
    "wayland-idle": lambda w, p, f: wayland_compositor_ends(w, p, "idle"),
    "wayland-running": lambda w, p, f: wayland_compositor_ends(w, p, "running"),
    "wayland-paused": lambda w, p, f: wayland_compositor_ends(w, p, "paused"),
}


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in CASES:
        sys.exit(__doc__ + "\ncases: " + ", ".join(CASES))
    case, program = sys.argv[1], os.path.abspath(sys.argv[2])
    failing_tick = os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 else None
    exit_on_signals()
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-gone-") as workdir:
        try:
            took = CASES[case](workdir, program, failing_tick)
        except Failure as failure:
            print(f"FAILED: {case}: {failure}", file=sys.stderr)
            for log in sorted(os.listdir(workdir)):
                path = os.path.join(workdir, log)
                if log.endswith(".log"):
                    text = open(path, errors="replace").read().strip()
                    if text:
                        print(f"--- {log} (last 3000 characters):\n{text[-3000:]}",
                              file=sys.stderr)
            return 1
    print(f"{case}: status 1 {took:.2f} s after the display went away")
    return 0


if __name__ == "__main__":
    sys.exit(main())
