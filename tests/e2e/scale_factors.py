#!/usr/bin/env python3
"""The real program at fractional scale factors and on odd X screens: after a run at 1.1 and
at 1.3 the field on the screen equals, pixel for pixel, the same window after a full repaint;
below 1 it warns and runs on; at a plain start it says nothing at all; a factor the window
cannot be drawn at is refused in one line, with status 2; a window asked for larger than the
screen is held to it, with or without a window manager (the geometry read from the X
server); on an 8-bit screen it says so in one line, with status 1, and on a 15-bit one it
runs; with too few file descriptors or too little address space it says so in one line,
with status 1, and does not call the display missing.

usage: scale_factors.py PROGRAM [SHOT_DIR]
Only the Python standard library is used.
"""

import os
import re
import resource
import subprocess
import sys
import time

from support.checks import Failure, check
from support.layout import CLIENT, FIELD, MIN_CLIENT, STOP
from support.screenshots import is_red
from support.sessions import XSession, run_script


def whole_device_pixels(logical, factor):
    """How many device pixels lie wholly inside `logical` pixels at the scale factor, without
    one that ends on the edge: where the field meets the panel, Qt draws the panel one device
    pixel further left in some repaints than in others (its own rounding, not the field's)."""
    return int(logical * factor - 1e-6)


def run_at(session, program, factor):
    """A run of about 2 s at the factor, stopped; then the window grown and shrunk back,
    which repaints all of it from the same bitmap."""
    env = dict(session.env, QT_SCALE_FACTOR=str(factor))
    session.start_program(program, ["--start"], env=env, log_name=f"program-{factor}.log")
    width = round(CLIENT[0] * factor)
    moving = lambda s: s.width == width and s.count(is_red, 0, 0, *FIELD) > 500
    session.wait_for(f"{factor}-running", moving, 10)
    time.sleep(2)  # both balls leave dotted tracks, meet and bounce off the walls
    stop = [round(c * factor) for c in STOP]
    session.xdotool("mousemove", "--window", session.wid, *map(str, stop), "click", "1")
    # stopped when two shots in a row agree
    previous = session.shot(f"{factor}-stopping")
    deadline = time.monotonic() + 5
    while True:
        time.sleep(0.3)
        after = session.shot(f"{factor}-stopped")
        if after.data == previous.data:
            break
        check(time.monotonic() < deadline, f"at {factor} the field still changed 5 s after Stop")
        previous = after
    height = after.height
    session.xdotool("windowsize", session.wid, str(width + 40), str(height))
    session.wait_for(f"{factor}-grown", lambda s: s.width == width + 40, 5)
    session.xdotool("windowsize", session.wid, str(width), str(height))
    repainted = session.wait_for(f"{factor}-repainted", lambda s: s.width == width, 5)
    check(repainted.width == width, f"at {factor} the window did not come back to {width} wide")
    fw, fh = (whole_device_pixels(n, factor) for n in FIELD)
    stale = [(x, y) for y in range(fh) for x in range(fw) if after.pixel(x, y) != repainted.pixel(x, y)]
    check(not stale, f"at scale factor {factor}, {len(stale)} device pixels of the field differ "
          f"from a full repaint, the first at {stale[:8]}")
    session.stop(session.app)


def below_one(session, program):
    """At 0.9 the program warns in one line and runs on."""
    env = dict(session.env, QT_SCALE_FACTOR="0.9")
    session.start_program(program, env=env, log_name="program-0.9.log")
    session.alive()
    session.stop(session.app)
    log = session.log_text("program-0.9.log")
    check("simulationsfeld: warning: the scale factor 0.9 is below 1" in log,
          f"no warning at QT_SCALE_FACTOR=0.9; the program said {log[-400:]!r}")


def quiet_start(session, program):
    """A plain start in a session as a desktop gives it (XDG_RUNTIME_DIR set), run and
    closed: nothing on standard error, no warning of a scale factor among it."""
    session.start_program(program, ["--start"], log_name="program-plain.log")
    # running: past the start, where a warning of the scale factor would have come
    session.wait_for("plain-running", lambda s: s.width >= FIELD[0]
                     and s.count(is_red, 0, 0, *FIELD) > 500, 10)
    session.alive()
    session.stop(session.app)
    log = session.log_text("program-plain.log")
    check(log == "", f"a plain start wrote to standard error: {log[-400:]!r}")


def screen_factor_refused(session, program):
    """A factor that only Qt's sum of the settings makes too large: one line, status 2."""
    env = dict(session.env, QT_SCREEN_SCALE_FACTORS="100")
    run = subprocess.run([program], env=env, capture_output=True, text=True, timeout=30)
    expected = ("simulationsfeld: the scale factor 100, from QT_SCREEN_SCALE_FACTORS=100, is one "
                "the window cannot be drawn at: give settings for one from 0.5 to 48.5\n")
    check(run.returncode == 2 and run.stderr == expected,
          f"QT_SCREEN_SCALE_FACTORS=100: status {run.returncode}, said {run.stderr!r}, expected "
          f"2 and {expected!r}")


def x_geometry(session, wid):
    """The window's client area as the X server has it: left, top, width, height."""
    out = subprocess.run(["xwininfo", "-id", wid], env=session.env, capture_output=True,
                         text=True, timeout=20, check=True).stdout
    field = lambda name: int(re.search(rf"{name}:\s*(-?\d+)", out)[1])
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


def x_cardinals(session, wid, name):
    """A window's (or with wid None, the root's) CARDINAL property, as numbers; () when unset."""
    out = subprocess.run(["xprop", *(["-id", wid] if wid else ["-root"]), name], env=session.env,
                         capture_output=True, text=True, timeout=20, check=True).stdout
    return tuple(int(n) for n in re.findall(r"\d+", out.split("=", 1)[1])) if "=" in out else ()


def frame_and_area(session):
    """The window's frame (the client area with the window manager's _NET_FRAME_EXTENTS) and
    the screen's available area (_NET_WORKAREA, else the screen), as left, top, right, bottom."""
    left, top, width, height = x_geometry(session, session.wid)
    extents = x_cardinals(session, session.wid, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
    frame = (left - extents[0], top - extents[2], left + width + extents[1],
             top + height + extents[3])
    work = x_cardinals(session, None, "_NET_WORKAREA")[:4]
    if not work:
        work = (0, 0, *(int(n) for n in session.screen.split("x")[:2]))
    area = (work[0], work[1], work[0] + work[2], work[1] + work[3])
    return frame, area, (left, top, width, height)


def held_frame(session, what, timeout=5):
    """Waits until the window's whole frame lies in the screen's available area (a window
    manager frames it a moment after it is shown); fails with where it lies."""
    deadline = time.monotonic() + timeout
    while True:
        frame, area, client = frame_and_area(session)
        inside = (area[0] <= frame[0] and area[1] <= frame[1] and frame[2] <= area[2]
                  and frame[3] <= area[3])
        if inside:
            return frame, area, client
        check(time.monotonic() < deadline,
              f"{what}: the window's frame {frame} (left, top, right, bottom) is not inside "
              f"the screen's area {area}; its client area is {client}")
        time.sleep(0.1)


def held_to_screen(program, workdir):
    """A window held to its screen, as the X server has it: -geometry far beyond a screen
    with no window manager gives a window of the screen's size, or within it at a factor that
    does not divide it; under openbox at 1.5 and 2
    the whole frame lies on the screen, and so does Stop wherever the window's minimum size
    fits; at 2 it does not (438 pixels high, 876 on a screen of 800), and the window is cut to
    the screen's height instead."""
    for factor in (1, 10):  # at 10 the screen's 768 device pixels are 76.8 pixels
        folder = os.path.join(workdir, f"no-wm-{factor}")
        os.makedirs(folder)
        with XSession(folder, screen="1024x768x24") as session:
            session.start_x()
            env = dict(session.env, QT_SCALE_FACTOR=str(factor))
            session.start_program(program, ["-geometry", "100000x100000+0+0", "--start"],
                                  env=env)
            what = f"-geometry 100000x100000+0+0 at {factor}, no window manager"
            frame, area, client = held_frame(session, what)
            check(factor != 1 or client == (0, 0, 1024, 768),
                  f"{what}: on a 1024 x 768 screen the window is {client}")
            session.alive()
    for factor in (1.5, 2):
        folder = os.path.join(workdir, f"openbox-{factor}")
        os.makedirs(folder)
        with XSession(folder, screen="1280x800x24") as session:
            session.start_x()
            session.start_openbox()
            env = dict(session.env, QT_SCALE_FACTOR=str(factor))
            session.start_program(program, env=env)
            frame, area, client = held_frame(session, f"openbox at {factor}")
            left, top, width, height = client
            if MIN_CLIENT[1] * factor + (frame[3] - frame[1] - height) <= area[3] - area[1]:
                stop = (left + round(STOP[0] * factor), top + round(STOP[1] * factor))
                check(frame[0] <= stop[0] < left + width and frame[1] <= stop[1] < top + height,
                      f"openbox at {factor}: Stop's middle {stop} lies outside the window's "
                      f"client area {client} on the screen")
            else:
                # as high as the area, but for a pixel or two that the factor rounds away
                check(area[3] - area[1] - (frame[3] - frame[1]) <= 2 * factor,
                      f"openbox at {factor}: a window whose minimum size does not fit the "
                      f"screen's area {area} is not as high as the area: {frame}")
            session.alive()


def few_descriptors(session, program):
    """Limits below what the window needs, with a display there: one line, status 1, no crash
    (GLib's SIGTRAP at 5 or 6 descriptors), no black window that never ticks (7 or 8) and no
    hang (100,000 KiB of address space); the display is not blamed. A soft limit below the
    hard one is raised, and the window runs."""
    needs_files = "the program needs at least 32 (ulimit -n)"
    needs_memory = "the program needs at least 262,144 KiB (ulimit -v)"
    cases = [(f"{n} file descriptors", {resource.RLIMIT_NOFILE: (n, n)},
              f"too few file descriptors: the limit is {n}, and {needs_files}")
             for n in (4, 5, 6, 7, 8)]
    # A sanitizer's shadow memory needs terabytes of address space, before main.
    if b"__asan_init" not in open(program, "rb").read():
        cases.append(("100,000 KiB of address space", {resource.RLIMIT_AS: (100000 << 10,) * 2},
                      f"too little address space: the limit is 100,000 KiB, and {needs_memory}"))
    failures = []
    for what, limits, line in cases:
        def limit():
            for which, value in limits.items():
                resource.setrlimit(which, value)
        env = dict(session.env, LANG="C.UTF-8")
        try:
            run = subprocess.run([program, "--start"], env=env, capture_output=True, text=True,
                                 timeout=15, preexec_fn=limit)
        except subprocess.TimeoutExpired:
            failures.append(f"with {what} the program still ran after 15 s")
            continue
        expected = f"simulationsfeld: {line}\n"
        if run.returncode != 1 or run.stderr != expected:
            failures.append(f"with {what}: status {run.returncode}, said {run.stderr[-300:]!r}, "
                            f"expected 1 and {expected!r}")
    check(not failures, "\n  ".join(failures))
    # ulimit -Sn 8: raised to the hard limit, the window runs.
    hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
    session.launcher = ("prlimit", f"--nofile=8:{hard}", "--")
    try:
        session.start_program(program, ["--start"], log_name="program-soft-limit.log")
    finally:
        session.launcher = ()
    running = lambda s: s.width >= FIELD[0] and s.count(is_red, 0, 0, *FIELD) > 500
    session.wait_for("soft-limit-running", running, 10)
    session.alive()
    session.stop(session.app)


def eight_bit(program, workdir):
    """On an 8-bit PseudoColor screen: one line naming the depth, status 1."""
    folder = os.path.join(workdir, "8-bit")
    os.makedirs(folder)
    with XSession(folder, screen="640x480x8") as session:
        session.start_x()
        run = subprocess.run([program], env=session.env, capture_output=True, text=True,
                             timeout=30)
    expected = (f"simulationsfeld: no display: the X display DISPLAY={session.env['DISPLAY']} "
                "has a screen 8 bits deep")
    check(run.returncode == 1 and run.stderr.startswith(expected) and run.stderr.count("\n") == 1,
          f"8-bit screen: status {run.returncode}, said {run.stderr!r}, expected one line "
          f"starting {expected!r}")


def fifteen_bit(program, workdir):
    """On a 15-bit true-colour screen, the least Qt paints on, the program runs: with the
    Composite extension, which brings a 32-bit visual of its own, and without it, where the
    screen's 15-bit visuals are all there is."""
    for name, extension in (("15-bit", ()), ("15-bit-no-composite", ("-extension", "Composite"))):
        folder = os.path.join(workdir, name)
        os.makedirs(folder)
        with XSession(folder, screen="1024x768x15") as session:
            session.start_x(*extension)
            try:
                session.start_program(program, ["--start"], log_name="program.log")
            except Failure as failure:
                raise Failure(f"{name}: {failure}; it said {session.log_text('program.log')!r}")
            running = lambda s: (s.width >= CLIENT[0] and s.height >= CLIENT[1]
                                 and s.count(is_red, 0, 0, *FIELD) > 500)
            session.wait_for(f"{name}-running", running, 10, f"the field running on {name}")
            session.alive()
            session.stop(session.app)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])

    def body(session):
        session.start_x()
        for factor in (1.1, 1.3):
            run_at(session, program, factor)
        below_one(session, program)
        quiet_start(session, program)
        screen_factor_refused(session, program)
        held_to_screen(program, session.workdir)
        few_descriptors(session, program)
        eight_bit(program, session.workdir)
        fifteen_bit(program, session.workdir)

    logs = ("xvfb.log", "program-1.1.log", "program-1.3.log", "program-0.9.log",
            "program-plain.log")
    return run_script("scale factor run", XSession, body, logs,
                      sys.argv[2] if len(sys.argv) == 3 else None)


if __name__ == "__main__":
    sys.exit(main())
