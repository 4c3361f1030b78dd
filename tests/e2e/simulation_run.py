#!/usr/bin/env python3
"""End-to-end run of the real program: its own Xvfb, clicks with xdotool, screenshots with
ImageMagick's import, and checks of what a person would see on the field, with a single
step forward and back while paused checked against the run's record. Then the program
again, started with values and --start from its command line and grown during the run, and
once more under openbox, which holds it to its minimum size.

usage: simulation_run.py [--emulator COMMAND | --wine WINE64] PROGRAM [SHOT_DIR]

--emulator runs the program through COMMAND (split as a shell would), e.g.
"qemu-aarch64-static -L ROOT" for an arm64 build. With --wine, PROGRAM is the Windows .exe,
run by that wine64 loader (in the WINEPREFIX of the environment). On a failure the
screenshots taken so far are left in SHOT_DIR as PPM files.
Only the Python standard library is used.
"""

import functools
import os
import re
import shlex
import subprocess
import sys
import time

from support.checks import Failure, check
from support.layout import (
    BUTTON_LEFT, BUTTON_SIZE, CLIENT, FIELD, MIN_CLIENT, START, STOP, WEITER,
)
from support.screenshots import captions_painted, field_painted, is_black, is_red, is_white
from support.sessions import XSession, run_script

# The default start values: centre x, centre y, radius, velocity x (pixels per tick).
BALL1 = (100, 210, 22, 8)
BALL2 = (400, 190, 16, -8)
FIRST_CONTACT_TICK = 17
TICK_S = 0.05


# --- the checks ---------------------------------------------------------------------------------


def check_idle(shot):
    w, h = FIELD
    check(
        (shot.width, shot.height) == CLIENT,
        f"window is {shot.width}x{shot.height}, expected {CLIENT[0]}x{CLIENT[1]}",
    )
    red = shot.count(is_red, 0, 0, w, h)
    check(red == 0, f"idle field shows {red} red pixels; no ball should be drawn before Start")
    stray = shot.count(lambda p: not is_white(p), 8, 8, w - 8, h - 8)
    check(stray == 0, f"idle field has {stray} non-white pixels inside its frame")
    # The 5-pixel frame runs along the field's edge; test each edge at a quarter and the middle.
    for name, strip in (
        ("left", lambda t: [(x, t * h // 4) for x in range(7)]),
        ("right", lambda t: [(x, t * h // 4) for x in range(w - 7, w)]),
        ("top", lambda t: [(t * w // 4, y) for y in range(7)]),
        ("bottom", lambda t: [(t * w // 4, y) for y in range(h - 7, h)]),
    ):
        for t in (1, 2, 3):
            black = sum(1 for x, y in strip(t) if is_black(shot.pixel(x, y)))
            check(black >= 2, f"no black frame at the {name} edge of the field (at {strip(t)[0]})")


def find_balls(shot):
    """The two discs as drawn k ticks after Start (before the balls meet): returns k."""
    blobs = sorted(b for b in shot.red_blobs() if b[0] >= 30)
    check(len(blobs) == 2, f"{shot.name}: expected two red discs, found {len(blobs)}: {blobs}")
    ticks = []
    # the larger disc is ball 1
    for label, (_, left, right, top, bottom), (x0, y0, r, vx) in (
        ("ball 1", blobs[1], BALL1),
        ("ball 2", blobs[0], BALL2),
    ):
        cx, cy, bw, bh = (left + right) / 2, (top + bottom) / 2, right - left + 1, bottom - top + 1
        k = round((cx - x0) / vx)
        where = f"{shot.name}: {label}'s disc centred at ({cx}, {cy}), {bw}x{bh} red"
        check(0 <= k < FIRST_CONTACT_TICK, f"{where}: not on its path from ({x0}, {y0})")
        check(abs(cx - (x0 + k * vx)) <= 2 and abs(cy - y0) <= 2, f"{where}: off its path")
        # the red fill lies inside the 2-pixel black outline of a disc of radius r
        for size in (bw, bh):
            check(2 * r - 9 <= size <= 2 * r + 1, f"{where}: expected radius {r}")
        row = (top + bottom) // 2
        for xs in (range(left - 1, left - 5, -1), range(right + 1, right + 5)):
            check(
                any(is_black(shot.pixel(x, row)) for x in xs), f"{where}: no black outline"
            )
        ticks.append(k)
    check(ticks[0] == ticks[1], f"{shot.name}: the balls are {ticks} ticks from their starts")
    return ticks[0]


def check_trails(shot, first_ticks):
    """Each ball's dots along its first, straight stretch: one black pixel every 8 pixels."""
    for label, (x0, y0, _r, vx) in (("ball 1", BALL1), ("ball 2", BALL2)):
        on = [x0 + j * vx for j in range(FIRST_CONTACT_TICK)]
        between = [x + vx // 2 for x in on[:-1]]
        dots = [x for x in on if is_black(shot.pixel(x, y0))]
        check(
            len(dots) >= 12,
            f"{shot.name}: {label}'s track along y={y0} shows dots at x={dots} only, "
            f"expected one every {abs(vx)} pixels from x={x0}",
        )
        check(
            any(abs(x - x0) > first_ticks * abs(vx) + 2 * abs(vx) for x in dots),
            f"{shot.name}: {label} left no track after 'weiter'",
        )
        gaps = [x for x in between if is_black(shot.pixel(x, y0))]
        check(len(gaps) <= 2, f"{shot.name}: {label}'s track is a line, not dots (x={gaps})")


def discs(shot, field):
    """The red discs on the field (left, top, width, height) of a screenshot, as (centre x,
    centre y, width) of each red area of at least 30 pixels."""
    return sorted(
        ((left + right) / 2, (top + bottom) / 2, right - left + 1)
        for n, left, right, top, bottom in shot.red_blobs(*field)
        if n >= 30
    )


def holds(check_function, shot):
    """Whether a check passes on the shot (for a wait); the check itself tells why not."""
    try:
        check_function(shot)
        return True
    except Failure:
        return False


# --- the run ------------------------------------------------------------------------------------


def run(session, recorded=False):
    """The run as a person makes it. `recorded`: the program writes its record to RECORD in the
    session's folder, where the single steps' rows are read (an installed program in a root of
    its own writes none there)."""
    # The window as first painted: its frame, the white field and the buttons' captions
    # (a window not yet painted is black, and no field at all).
    idle = session.wait_for(
        "idle", lambda s: field_painted(s) and captions_painted(s), 10,
        waiting_for="the white field in its frame and the captions of Start, weiter and Stop")
    check_idle(idle)

    # Start then Stop at once: the discs at (or a tick or two from) their start positions.
    session.click(START, STOP)
    stopped = session.wait_still("stopped", lambda s: holds(find_balls, s),
                         "both discs near their start positions after Start and Stop")
    first = find_balls(stopped)
    time.sleep(8 * TICK_S)
    later = session.shot("stopped-later")
    check(later.field_bytes() == stopped.field_bytes(), "the field changed after Stop")

    # A step forward while paused ("." with the focus on a button, where Stop left it) is
    # one tick: one row more in the record and a field of its own; a step back (",") writes
    # nothing and gives the paused field back, pixel for pixel.
    rows = record_rows(session) if recorded else []
    session.xdotool("key", "period")
    session.wait_for("stepped", lambda s: s.field_bytes() != stopped.field_bytes(), 5,
                     waiting_for="the field to change after '.'")
    time.sleep(4 * TICK_S)  # a second row would have come by now
    stepped = record_rows(session) if recorded else []
    check(not recorded or (len(stepped) == len(rows) + 1 and stepped[:-1] == rows
                           and stepped[-1].split(",")[0] == str(len(rows))),
          f"'.' after tick {len(rows) - 1} left the record's last rows {stepped[-3:]}, "
          f"expected one row of tick {len(rows)} more")
    session.xdotool("key", "comma")
    session.wait_for("stepped-back", lambda s: s.field_bytes() == stopped.field_bytes(), 5,
                     waiting_for="the paused field again after ','")
    time.sleep(4 * TICK_S)
    if recorded:
        after = record_rows(session)
        check(after == stepped,
              f"',' wrote to the record: its rows went from {stepped[-2:]} to {after[-3:]}")

    # weiter: the balls move on from where they stopped, past their first contact.
    session.click(WEITER)
    session.wait_for("weiter", lambda s: s.field_bytes() != stopped.field_bytes(), 5,
                     waiting_for="the field to change after 'weiter'")
    time.sleep((FIRST_CONTACT_TICK + 15) * TICK_S)
    session.click(STOP)
    tracked = session.wait_still("after-weiter", lambda s: True, "the run to stop after Stop")
    check_trails(tracked, first)
    # erasing by drawing again leaves no smear: the discs cover about as much red as at Start
    red, red0 = (s.count(is_red, 0, 0, *FIELD) for s in (tracked, stopped))
    check(red0 / 2 <= red <= red0 * 3 / 2, f"{red} red pixels after the run, {red0} at Start")

    # Start again: a fresh field, the tracks gone, the balls back at their start values.
    session.click(START, STOP)
    # The old tracks reach well beyond where the balls stand after Start and Stop.
    tracks_gone = lambda s: all(is_white(s.pixel(x0 + 14 * vx, y0)) for x0, y0, _r, vx in
                                (BALL1, BALL2))
    again = session.wait_still("restarted", lambda s: tracks_gone(s) and holds(find_balls, s),
                       "a fresh field after Start: no old tracks, both discs at their start")
    ticks = find_balls(again)
    discs = [(x0 + ticks * vx, y0, r + 3) for x0, y0, r, vx in (BALL1, BALL2)]
    left = [
        (x, y)
        for y in range(8, FIELD[1] - 8)
        for x in range(8, FIELD[0] - 8)
        if is_black(again.pixel(x, y))
        and all(abs(x - cx) > r or abs(y - cy) > r for cx, cy, r in discs)
    ]
    # only this run's own dots may lie outside the discs
    check(len(left) <= 2 * ticks, f"Start left old tracks on the field, at {left[:10]} ...")
    session.alive()


# Two balls on tracks of their own, across the whole width and back: 15 pixels per tick to the
# right, ball 1 along y 100 and ball 2 along y 380, never meeting.
RESIZE_BALL1 = (100, 100, 15, 0, 22)
RESIZE_BALL2 = (400, 380, 15, 0, 16)
GROWN = (1000, 700)
ICON_SIZES = (16, 24, 32, 48, 64)  # the window icon's, in pixels


RECORD = "record.csv"  # the first run's record, in the session's folder


def record_rows(session):
    """The rows of ticks the first run has written to its record so far (no header)."""
    with open(session.log_path(RECORD), newline="") as record:
        return record.read().splitlines()[1:]


def start(session, program, args=(), **kwargs):
    """Starts the program, a command line (an emulator and the program), with args."""
    return session.start_program(program[0], [*program[1:], *args], **kwargs)


def run_resized(session, program):
    """Start values and Start from the command line, then the window grown during the run:
    the balls fly on beyond the old field's edge and stay visible in every shot."""
    values = lambda ball: ",".join(str(v) for v in ball)
    start(
        session, program, ["--ball1", values(RESIZE_BALL1), "--ball2", values(RESIZE_BALL2), "--start"],
        log_name="program-resized.log")
    # The window manager gets the minimum size as a hint, and the window an icon (a moment
    # after its first frame).
    deadline = time.monotonic() + 5
    while True:
        hints = subprocess.run(["xprop", "-id", session.wid, "WM_NORMAL_HINTS", "_NET_WM_ICON"],
                               env=session.env, capture_output=True, text=True,
                               timeout=20).stdout
        if "_NET_WM_ICON(CARDINAL) = " in hints or time.monotonic() > deadline:
            break
        time.sleep(0.05)
    # Wine gives the X window of a resizable Windows window no minimum size: it holds the
    # window to the program's minimum itself (run_managed sees that).
    if not session.launcher:
        check(f"program specified minimum size: {MIN_CLIENT[0]} by {MIN_CLIENT[1]}" in hints,
              f"no minimum size of {MIN_CLIENT[0]} x {MIN_CLIENT[1]} in the window's size "
              f"hints:\n{hints[:400]}")
    check("_NET_WM_ICON(CARDINAL) = " in hints, "the window offers no icon (_NET_WM_ICON)")
    if not session.launcher:
        # Every size drawn at build time, and read with Qt's own PNG reader: no SVG module, no
        # image format or icon engine plugin in the process (1.7 MB when the SVG was read).
        sizes = sorted(int(size) for size in re.findall(r"Icon \((\d+) x \1\)", hints))
        check(sizes == list(ICON_SIZES), f"the window's icon sizes are {sizes}, not {ICON_SIZES}")
        with open(f"/proc/{session.app.pid}/maps") as f:
            loaded = {line.split()[-1] for line in f if "/" in line}
        extra = sorted(path for path in loaded
                       if "libQt6Svg" in path or "/imageformats/" in path or "/iconengines/" in path)
        check(not extra, f"the icon loaded {extra}")

    # --start has started the run from the command line's values, no click needed.
    moving = session.wait_for("started-by-option", lambda s: len(discs(s, FIELD)) == 2, 10,
                              waiting_for="two discs on the field after --start")
    found = discs(moving, FIELD)
    check(len(found) == 2 and abs(found[0][1] - 100) <= 2 and abs(found[1][1] - 380) <= 2,
          f"after --start: discs at {found}, expected one on y 100 and one on y 380")
    session.wait_for("running-by-option", lambda s: discs(s, FIELD) != found, 5,
                     waiting_for="the discs to move after --start")

    session.xdotool("windowsize", session.wid, str(GROWN[0]), str(GROWN[1]))
    field = (GROWN[0] - (CLIENT[0] - FIELD[0]), GROWN[1])
    # The grown window painted: white out to the new field's far corner, and the buttons.
    session.wait_for(
        "grown", lambda s: ((s.width, s.height) == GROWN and is_white(s.pixel(field[0] - 20, 20))
                            and captions_painted(s, field[0] + BUTTON_LEFT - FIELD[0])), 10,
        waiting_for=f"the window grown to {GROWN[0]} x {GROWN[1]}, painted white to the "
                    "field's far corner, with the buttons' captions")
    beyond = 0
    for i in range(16):
        shot = session.shot(f"grown-{i:02}")
        for label, (_x, y0, _vx, _vy, r) in (("ball 1", RESIZE_BALL1), ("ball 2", RESIZE_BALL2)):
            # The disc on its track: red, but where it covers the old field's frame (kept
            # until the next Start), which shows cyan under the fill.
            band = (0, y0 - r - 2, field[0], y0 + r + 3)
            red = [x for y in range(band[1], band[3]) for x in range(field[0])
                   if is_red(shot.pixel(x, y))]
            check(len(red) >= 0.5 * 3.14159 * r * r,
                  f"{shot.name}: {label}'s disc is missing from its track y {y0} "
                  f"({len(red)} red pixels on a field of {field[0]} x {field[1]})")
            beyond += max(red) > FIELD[0]
        time.sleep(0.22)
    # Over 3.5 s both balls cross the grown field, well beyond the old edge and back.
    check(beyond >= 6, f"only {beyond} discs in 16 shots beyond x {FIELD[0]}")
    session.alive()


def run_managed(session, program):
    """Under a real window manager (openbox), which honours the size hints: the window
    shrinks no further than its minimum size, with Start, weiter and Stop whole."""
    session.start_openbox()
    start(session, program, log_name="program-managed.log")
    if session.launcher:
        # Wine tells the window manager no minimum size (see run_resized), so openbox would
        # shrink the window to any size: under Wine the window is checked at its own size.
        panel_left = FIELD[0]  # the window at its own size
        small = session.wait_for(
            "managed", lambda s: (s.width, s.height) == CLIENT
            and captions_painted(s, panel_left + BUTTON_LEFT - FIELD[0]), 10)
        check((small.width, small.height) == CLIENT,
              f"under openbox the window is {small.width} x {small.height}, expected "
              f"{CLIENT[0]} x {CLIENT[1]}")
    else:
        session.xdotool("windowsize", session.wid, "100", "100")
        # The window manager answers the request with the smallest size the hints allow.
        panel_left = MIN_CLIENT[0] - (CLIENT[0] - FIELD[0])
        small = session.wait_for(
            "managed-smallest", lambda s: (s.width, s.height) == MIN_CLIENT
            and captions_painted(s, panel_left + BUTTON_LEFT - FIELD[0]), 10)
        check((small.width, small.height) == MIN_CLIENT,
              f"under openbox the window took {small.width} x {small.height}, expected "
              f"{MIN_CLIENT[0]} x {MIN_CLIENT[1]}")
    for name, (x, y) in (("Start", START), ("weiter", WEITER), ("Stop", STOP)):
        # the caption is drawn in the button, which ends above the window's bottom edge
        x = x - FIELD[0] + panel_left
        w, h = BUTTON_SIZE
        text = small.count(lambda p: max(p) < 200, x - w // 2 + 4, y - h // 2 + 4,
                           x + w // 2 - 4, y + h // 2 - 4)
        check(text >= 15 and y + h // 2 < small.height,
              f"the {name} button is not whole at the smallest size ({text} dark pixels)")
    session.alive()


def main():
    args = sys.argv[1:]
    emulator, launcher = [], []
    while len(args) > 1 and args[0] in ("--emulator", "--wine"):
        if args[0] == "--emulator":
            emulator = shlex.split(args[1])
        else:
            launcher = [args[1]]
        args = args[2:]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    program = [*emulator, os.path.abspath(args[0])]

    def body(session):
        session.start_x()
        record = session.log_path(RECORD)
        if launcher:  # the same file, as a Windows program names it
            record = "Z:" + record.replace("/", "\\")
        start(session, program, ["--record", record])
        run(session, recorded=True)
        session.stop(session.app)
        run_resized(session, program)
        session.stop(session.app)
        run_managed(session, program)

    logs = ("xvfb.log", "program.log", "program-resized.log", "program-managed.log",
            "openbox.log")
    session_class = functools.partial(XSession, launcher=launcher)
    return run_script("end-to-end run", session_class, body, logs,
                      args[1] if len(args) == 2 else None)


if __name__ == "__main__":
    sys.exit(main())
