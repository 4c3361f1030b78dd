#!/usr/bin/env python3
"""End-to-end run of the real program: its own Xvfb, clicks with xdotool, screenshots with
ImageMagick's import, and checks of what a person would see on the field.

usage: simulation_run.py PROGRAM [SHOT_DIR]

On a failure the screenshots taken so far are left in SHOT_DIR as PPM files.
Only the Python standard library is used.
"""

import ctypes
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

# The window, in client coordinates (no window manager under Xvfb: the X window is the client area).
CLIENT = (675, 465)
FIELD = (560, 465)
START = (576 + 37, 324 + 12)  # the middle of each 75 x 25 button
WEITER = (576 + 37, 368 + 12)
STOP = (576 + 37, 412 + 12)

# The default start values: centre x, centre y, radius, velocity x (pixels per tick).
BALL1 = (100, 210, 22, 8)
BALL2 = (400, 190, 16, -8)
FIRST_CONTACT_TICK = 17
TICK_S = 0.05


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- pixels -------------------------------------------------------------------------------------


def is_white(p):
    return p[0] >= 240 and p[1] >= 240 and p[2] >= 240


def is_black(p):
    return p[0] <= 15 and p[1] <= 15 and p[2] <= 15


def is_red(p):
    return p[0] >= 200 and p[1] <= 60 and p[2] <= 60


class Shot:
    """An 8-bit RGB screenshot, parsed from the PPM (P6) that import writes."""

    def __init__(self, name, ppm):
        self.name = name
        self.ppm = ppm
        tokens, pos = [], 0
        while len(tokens) < 4:
            while ppm[pos : pos + 1].isspace():
                pos += 1
            if ppm[pos : pos + 1] == b"#":
                pos = ppm.index(b"\n", pos) + 1
                continue
            end = pos
            while not ppm[end : end + 1].isspace():
                end += 1
            tokens.append(ppm[pos:end])
            pos = end
        check(tokens[0] == b"P6", f"{name}: not a binary PPM: {tokens[0]!r}")
        self.width, self.height, maxval = (int(t) for t in tokens[1:])
        check(maxval == 255, f"{name}: {maxval + 1} levels per sample, expected 8-bit")
        self.data = ppm[pos + 1 : pos + 1 + 3 * self.width * self.height]
        check(len(self.data) == 3 * self.width * self.height, f"{name}: truncated picture")

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def field_bytes(self):
        row = 3 * FIELD[0]
        return b"".join(
            self.data[3 * y * self.width : 3 * y * self.width + row] for y in range(FIELD[1])
        )

    def count(self, test, x0, y0, x1, y1):
        """Pixels in [x0, x1) x [y0, y1) for which test holds."""
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(self.pixel(x, y)))

    def red_blobs(self):
        """The red areas of the field as (pixel count, left, right, top, bottom), inclusive."""
        w, h = FIELD
        seen = bytearray(w * h)
        blobs = []
        for y in range(h):
            for x in range(w):
                if seen[y * w + x] or not is_red(self.pixel(x, y)):
                    continue
                seen[y * w + x] = 1
                stack, xs, ys = [(x, y)], [], []
                while stack:
                    px, py = stack.pop()
                    xs.append(px)
                    ys.append(py)
                    for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                        if 0 <= nx < w and 0 <= ny < h and not seen[ny * w + nx]:
                            if is_red(self.pixel(nx, ny)):
                                seen[ny * w + nx] = 1
                                stack.append((nx, ny))
                blobs.append((len(xs), min(xs), max(xs), min(ys), max(ys)))
        return blobs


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


# --- the X session ------------------------------------------------------------------------------

_libc = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Xvfb and the program go when this script goes, even if it is killed outright.
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class Session:
    def __init__(self, program, workdir):
        self.program = program
        self.workdir = workdir
        self.procs = []
        dropped = ("WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS")
        self.env = {k: v for k, v in os.environ.items() if k not in dropped}
        self.env["QT_QPA_PLATFORM"] = "xcb"
        runtime = os.path.join(workdir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.wid = None
        self.app = None
        self.shots = {}  # the last screenshot of each step, by name

    def spawn(self, argv, log, pass_fds=()):
        proc = subprocess.Popen(
            argv,
            env=self.env,
            stdin=subprocess.DEVNULL,
            stdout=log,
            stderr=subprocess.STDOUT,
            preexec_fn=_die_with_parent,
            pass_fds=pass_fds,
        )
        self.procs.append(proc)
        return proc

    def start_x(self):
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.workdir, "xvfb.log"), "wb")
        # -displayfd: Xvfb takes the first free display number and reports it once it is ready
        xvfb = self.spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-dpi", "96",
             "-nolisten", "tcp", "-noreset"],
            log,
            pass_fds=(write_end,),
        )
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            check(ready, "Xvfb did not report a display within 20 s")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure(f"Xvfb ended before it was ready (exit {xvfb.wait()})")
            number += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def start_program(self):
        self.app = self.spawn([self.program], open(os.path.join(self.workdir, "program.log"), "wb"))
        try:
            out = subprocess.run(
                ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Simulationsfeld$"],
                env=self.env, capture_output=True, timeout=20, check=True,
            ).stdout.split()
        except subprocess.TimeoutExpired:
            raise Failure("no visible window named Simulationsfeld within 20 s")
        self.wid = out[0].decode()
        self.xdotool("mousemove", "--window", self.wid, "300", "100")
        self.xdotool("windowfocus", "--sync", self.wid)

    def alive(self):
        code = self.app.poll()
        check(code is None, f"the program ended on its own (exit {code})")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=20)

    def click(self, *points):
        """Clicks the points one right after the other, in one xdotool call."""
        args = []
        for x, y in points:
            args += ["mousemove", "--window", self.wid, str(x), str(y), "click", "1"]
        self.xdotool(*args)

    def shot(self, name):
        self.alive()
        ppm = subprocess.run(
            ["import", "-silent", "-window", self.wid, "-depth", "8", "ppm:-"],
            env=self.env, capture_output=True, timeout=20, check=True,
        ).stdout
        shot = Shot(name, ppm)
        self.shots[name] = shot
        return shot

    def wait_for(self, name, test, timeout):
        """Screenshots until test holds; the last one."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot(name)
            if test(shot) or time.monotonic() > deadline:
                return shot
            time.sleep(0.05)

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


# --- the run ------------------------------------------------------------------------------------


def run(session):
    field_is_framed = lambda s: is_black(s.pixel(1, FIELD[1] // 2))
    idle = session.wait_for("idle", field_is_framed, 10)
    check_idle(idle)

    # Start then Stop at once: the discs at (or a tick or two from) their start positions.
    session.click(START, STOP)
    has_red = lambda s: any(b[0] >= 30 for b in s.red_blobs())
    session.wait_for("started", has_red, 10)
    time.sleep(0.2)
    stopped = session.shot("stopped")
    first = find_balls(stopped)
    time.sleep(8 * TICK_S)
    later = session.shot("stopped-later")
    check(later.field_bytes() == stopped.field_bytes(), "the field changed after Stop")

    # weiter: the balls move on from where they stopped, past their first contact.
    session.click(WEITER)
    moved = session.wait_for("weiter", lambda s: s.field_bytes() != stopped.field_bytes(), 5)
    check(moved.field_bytes() != stopped.field_bytes(), "nothing moved after 'weiter'")
    time.sleep((FIRST_CONTACT_TICK + 15) * TICK_S)
    session.click(STOP)
    time.sleep(0.2)
    tracked = session.shot("after-weiter")
    check_trails(tracked, first)
    # erasing by drawing again leaves no smear: the discs cover about as much red as at Start
    red, red0 = (s.count(is_red, 0, 0, *FIELD) for s in (tracked, stopped))
    check(red0 / 2 <= red <= red0 * 3 / 2, f"{red} red pixels after the run, {red0} at Start")

    # Start again: a fresh field, the tracks gone, the balls back at their start values.
    session.click(START, STOP)
    time.sleep(0.3)
    again = session.shot("restarted")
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


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    shot_dir = sys.argv[2] if len(sys.argv) == 3 else None
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda *_: sys.exit(1))
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-e2e-") as workdir:
        session = Session(program, workdir)
        try:
            session.start_x()
            session.start_program()
            run(session)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            for log in ("xvfb.log", "program.log"):
                path = os.path.join(workdir, log)
                text = open(path, errors="replace").read().strip() if os.path.exists(path) else ""
                if text:
                    print(f"--- {log}:\n{text}", file=sys.stderr)
            if shot_dir:
                os.makedirs(shot_dir, exist_ok=True)
                for old in os.listdir(shot_dir):
                    if old.endswith(".ppm"):
                        os.remove(os.path.join(shot_dir, old))
                for i, shot in enumerate(session.shots.values()):
                    with open(os.path.join(shot_dir, f"{i:02}-{shot.name}.ppm"), "wb") as f:
                        f.write(shot.ppm)
                print(f"screenshots in {shot_dir}", file=sys.stderr)
            return 1
        finally:
            session.close()
    print(f"end-to-end run passed in {time.monotonic() - began:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
