"""One X session for the scripts, tests and benchmarks that run the real program: its own
Xvfb on a free display, the processes started in it, input through xdotool and screenshots
through ImageMagick's import. Also the window's layout, in one place.

    from xsession import XSession, START, STOP
    with XSession(workdir) as session:
        session.start_x()
        session.start_program(program)
        session.click(START)
        shot = session.shot("started")

WaylandSession does the same with a headless weston, and start_accessibility() adds a
private accessibility bus to either, so that press() can work the buttons where no input
can be sent (weston's headless back end has no input devices).

Every process a session starts dies with the script that started it (even when that is
killed outright), and close() stops them by their ids, the newest first. Nothing else on the
machine is touched. Only the Python standard library is used (press() runs Debian's
/usr/bin/python3, where pyatspi lives).
"""

import ctypes
import os
import re
import select
import signal
import shutil
import subprocess
import sys
import tempfile
import time

# --- the window, in client coordinates -----------------------------------------------------------
# There is no window manager under Xvfb: the X window is the client area.

CLIENT = (675, 465)
FIELD = (560, 465)
BUTTON_LEFT, BUTTON_SIZE = 576, (75, 25)  # the buttons' left edge in the client area, and size


def _button_middle(top):
    return (BUTTON_LEFT + BUTTON_SIZE[0] // 2, top + BUTTON_SIZE[1] // 2)


START = _button_middle(324)
WEITER = _button_middle(368)
STOP = _button_middle(412)
WINDOW_TITLE = "Simulationsfeld"


class Failure(Exception):
    """A check that failed, or a session that could not be set up."""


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


def captions_painted(shot, panel_left=BUTTON_LEFT):
    """Whether Start, weiter and Stop are drawn whole, with their captions: some dark text
    inside each button on its light face (a window not yet painted is black all over), the
    buttons' left edge at panel_left in the client area."""
    w, h = BUTTON_SIZE
    for x, y in (START, WEITER, STOP):
        x += panel_left - BUTTON_LEFT
        if x + w // 2 >= shot.width or y + h // 2 >= shot.height:
            return False
        box = (x - w // 2 + 4, y - h // 2 + 4, x + w // 2 - 4, y + h // 2 - 4)
        text = shot.count(lambda p: max(p) < 200, *box)
        if not 15 <= text <= (box[2] - box[0]) * (box[3] - box[1]) // 2:
            return False
    return True


def field_painted(shot, field=FIELD):
    """Whether the field is drawn: its black frame at the left and top edges and white
    inside it (the middle, and a quarter in from the right and bottom edges)."""
    w, h = field
    if shot.width < w or shot.height < h:
        return False
    return (is_black(shot.pixel(1, h // 2)) and is_black(shot.pixel(w // 2, 1))
            and all(is_white(shot.pixel(x, y)) for x, y in
                    ((w // 2, h // 2), (w - 20, h // 4), (w // 4, h - 20))))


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
            while end < len(ppm) and not ppm[end : end + 1].isspace():
                end += 1
            check(end > pos, f"{name}: not a PPM picture")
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

    def region_bytes(self, width, height):
        """The samples of the top-left width x height pixels, row by row."""
        row = 3 * width
        return b"".join(
            self.data[3 * y * self.width : 3 * y * self.width + row] for y in range(height)
        )

    def field_bytes(self):
        return self.region_bytes(*FIELD)

    def count(self, test, x0, y0, x1, y1):
        """Pixels in [x0, x1) x [y0, y1) for which test holds."""
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(self.pixel(x, y)))

    def red_blobs(self, width=None, height=None):
        """The red areas of the top-left width x height pixels (the designed field unless
        given), as (pixel count, left, right, top, bottom), inclusive."""
        w = min(width or FIELD[0], self.width)
        h = min(height or FIELD[1], self.height)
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

    def save_png(self, path):
        """Writes the picture as an 8-bit PNG without dates (ImageMagick's convert)."""
        subprocess.run(
            ["convert", "ppm:-", "-depth", "8", "-strip", f"png24:{path}"],
            input=self.ppm, check=True, timeout=20,
        )


# --- processes ----------------------------------------------------------------------------------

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


def _children(pid):
    """The ids of a process's children, from /proc."""
    kids = []
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/children") as f:
            kids += [int(kid) for kid in f.read().split()]
    return kids


def _start_time(pid):
    """When a process started, in clock ticks after boot (None when it is gone): with the
    id, it tells the process from a later one that got the same id."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[19])  # field 22 of proc(5)
    except (FileNotFoundError, ProcessLookupError):
        return None


def read_displayfd(read_end, proc, what, timeout=20):
    """Reads the number that a server started with -displayfd writes once it is ready."""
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


# The session's own environment: nothing of the caller's display, scaling or authority.
_DROPPED = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR",
            "QT_SCREEN_SCALE_FACTORS", "QT_QPA_PLATFORM")


class Session:
    """Processes started with their own environment and logs in workdir."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.procs = []
        self.grandchildren = []  # (pid, start time) of processes that our processes started
        self.env = {k: v for k, v in os.environ.items() if k not in _DROPPED}
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        os.chmod(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.app = None  # the program, once started

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def log_path(self, name):
        return os.path.join(self.workdir, name)

    def log_text(self, name):
        path = self.log_path(name)
        return open(path, errors="replace").read().strip() if os.path.exists(path) else ""

    def spawn(self, argv, log_name, env=None, pass_fds=(), stdout=None):
        """Starts a process in the session; its output goes to the log log_name (stdout
        to the given pipe instead, when one is given)."""
        log = open(self.log_path(log_name), "ab")
        proc = subprocess.Popen(
            argv,
            env=self.env if env is None else env,
            stdin=subprocess.DEVNULL,
            stdout=log if stdout is None else stdout,
            stderr=log if stdout is not None else subprocess.STDOUT,
            preexec_fn=die_with_parent,
            pass_fds=pass_fds,
        )
        log.close()
        self.procs.append(proc)
        return proc

    def alive(self):
        code = self.app.poll()
        check(code is None, f"the program ended on its own (exit {code})")

    def stop(self, proc, timeout=5):
        return stop(proc, timeout)

    def save_shots(self, shot_dir):
        """Leaves this run's pictures in shot_dir, for a failure: the PNG files in workdir."""
        os.makedirs(shot_dir, exist_ok=True)
        for name in os.listdir(self.workdir):
            if name.endswith(".png"):
                shutil.copy(os.path.join(self.workdir, name), shot_dir)

    def close(self):
        for proc in reversed(self.procs):
            stop(proc)
        self.procs = []
        for pid, started in self.grandchildren:
            if _start_time(pid) == started:  # still the same process
                os.kill(pid, signal.SIGTERM)
        self.grandchildren = []


class XSession(Session):
    """Xvfb on a free display and the processes started in it, with logs in workdir."""

    def __init__(self, workdir, screen="1280x1024x24", launcher=()):
        super().__init__(workdir)
        self.screen = screen
        # The command that runs a program, before its path: empty for a Linux program, the
        # wine64 loader for a Windows one (which has its own Qt platform, not xcb).
        self.launcher = list(launcher)
        if not self.launcher:
            self.env["QT_QPA_PLATFORM"] = "xcb"
        self.xvfb = None
        self.wid = None  # the program's window
        self.shots = {}  # the last screenshot of each step, by name

    def start_x(self, *extra_args):
        """Starts Xvfb on the first free display; sets DISPLAY in env and returns it."""
        read_end, write_end = os.pipe()
        self.xvfb = self.spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-dpi", "96",
             "-nolisten", "tcp", "-noreset", *extra_args],
            "xvfb.log",
            pass_fds=(write_end,),
        )
        os.close(write_end)
        self.env["DISPLAY"] = ":" + read_displayfd(read_end, self.xvfb, "Xvfb")
        return self.env["DISPLAY"]

    def find_window(self, name=WINDOW_TITLE, timeout=20):
        """The id of the first visible window whose title is exactly name."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            try:
                result = subprocess.run(
                    ["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{name}$"],
                    env=self.env, capture_output=True, timeout=max(left, 0.1),
                )
            except subprocess.TimeoutExpired:
                raise Failure(f"no visible window named {name} within {timeout} s")
            out = result.stdout.split()
            # A search fails when a window goes away while it is being looked at (Wine makes
            # and drops windows of its own while a program starts): search again.
            if result.returncode == 0 and out:
                return out[0].decode()
            check(time.monotonic() < deadline, f"no visible window named {name} within "
                  f"{timeout} s (xdotool: {result.stderr.decode(errors='replace').strip()})")
            time.sleep(0.05)

    def start_program(self, program, args=(), env=None, log_name="program.log",
                      title=WINDOW_TITLE):
        """Starts the program, waits for its window (titled title), keeps the pointer over
        it and gives it the focus (there is no window manager to do that)."""
        self.app = self.spawn([*self.launcher, program, *args], log_name, env=env)
        try:
            self.wid = self.find_window(title)
        except Failure as failure:
            code = self.app.poll()
            if code is not None:
                raise Failure(f"the program ended before its window appeared (exit {code})")
            raise failure
        self.xdotool("mousemove", "--window", self.wid, "300", "100")
        self.xdotool("windowfocus", "--sync", self.wid)
        return self.app

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=20)

    def click(self, *points):
        """Clicks the points one right after the other, in one xdotool call."""
        args = []
        for x, y in points:
            args += ["mousemove", "--window", self.wid, str(x), str(y), "click", "1"]
        self.xdotool(*args)

    def shot(self, name, window=None):
        """A screenshot of the program's window (or of another one)."""
        if window is None:
            self.alive()
        ppm = subprocess.run(
            ["import", "-silent", "-window", window or self.wid, "-depth", "8", "ppm:-"],
            env=self.env, capture_output=True, timeout=20, check=True,
        ).stdout
        shot = Shot(name, ppm)
        self.shots[name] = shot
        return shot

    def wait_for(self, name, test, timeout, waiting_for=None):
        """Screenshots until test holds; the last one. With waiting_for (what test looks
        for, in words), a timeout fails and says what it waited for."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot(name)
            if test(shot):
                return shot
            if time.monotonic() > deadline:
                check(waiting_for is None, f"{name}: waited {timeout} s for {waiting_for}")
                return shot
            time.sleep(0.05)

    def wait_still(self, name, test, waiting_for, timeout=10, gap=0.3):
        """Screenshots until test holds on two in a row, gap seconds (several ticks) apart,
        that show the same field: the run has stopped and the window shows where. The
        second one; a timeout fails and says what it waited for."""
        deadline = time.monotonic() + timeout
        previous = None
        while True:
            shot = self.shot(name)
            if not test(shot):
                previous = None
            elif previous is not None and shot.field_bytes() == previous.field_bytes():
                return shot
            else:
                previous = shot
            check(time.monotonic() < deadline,
                  f"{name}: waited {timeout} s for {waiting_for}, on a field that stays still")
            time.sleep(gap)

    def save_shots(self, shot_dir):
        """Leaves this run's screenshots in shot_dir (the old ones go), for a failure."""
        os.makedirs(shot_dir, exist_ok=True)
        for old in os.listdir(shot_dir):
            if old.endswith(".ppm"):
                os.remove(os.path.join(shot_dir, old))
        for i, shot in enumerate(self.shots.values()):
            with open(os.path.join(shot_dir, f"{i:02}-{shot.name}.ppm"), "wb") as f:
                f.write(shot.ppm)



class WaylandSession(Session):
    """A headless weston of its own (in the session's private XDG_RUNTIME_DIR) and the
    processes started in it, with logs in workdir."""

    SOCKET = "wayland-session"

    def __init__(self, workdir):
        super().__init__(workdir)
        self.env["QT_QPA_PLATFORM"] = "wayland"
        self.weston = None

    def start_compositor(self, *extra_args, timeout=20):
        """Starts weston; sets WAYLAND_DISPLAY in env once its socket is there."""
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], self.SOCKET)
        self.weston = self.spawn(
            ["weston", "--backend=headless-backend.so", f"--socket={self.SOCKET}",
             "--idle-time=0", *extra_args],
            "weston.log",
        )
        deadline = time.monotonic() + timeout
        while not os.path.exists(socket):
            code = self.weston.poll()
            check(code is None, f"weston ended before it was ready (exit {code})")
            check(time.monotonic() < deadline, f"weston made no socket within {timeout} s")
            time.sleep(0.02)
        self.env["WAYLAND_DISPLAY"] = self.SOCKET
        return self.SOCKET


# A frame a Wayland client sends, as WAYLAND_DEBUG logs the request.
_SURFACE_COMMIT = re.compile(r"-> wl_surface@\d+\.commit\(\)")


def surface_commits(log):
    """How many frames a client's WAYLAND_DEBUG log shows it sending."""
    return len(_SURFACE_COMMIT.findall(log))


def start_accessibility(session, timeout=20):
    """Gives the session the desktop's accessibility stack, as a screen reader finds it: a
    private D-Bus session bus, the AT-SPI bus launcher with its bus, and the registry daemon.
    Sets in the session's env what a client needs to find them and what a Qt program needs
    to expose its widgets there (Qt's bridge on, for the programs started after it); returns
    the accessibility bus's address. On X, call it after start_x: the launcher also
    publishes the bus on the root window."""
    session.env["GSETTINGS_BACKEND"] = "memory"  # no dconf: the launcher reads settings
    session.env.pop("AT_SPI_BUS_ADDRESS", None)
    # --nofork keeps the bus a child of this script, so that it goes with it.
    read_end, write_end = os.pipe()
    bus = session.spawn(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write_end}"],
        "dbus.log",
        pass_fds=(write_end,),
    )
    os.close(write_end)
    session.env["DBUS_SESSION_BUS_ADDRESS"] = read_displayfd(read_end, bus, "dbus-daemon", timeout)

    # Each daemon is started before anyone asks for its name, so that a bus does not start a
    # second one by activation.
    launcher = session.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                             "atspi.log")
    _wait_for_name(session, "--session", "org.a11y.Bus", timeout)
    reply = _dbus_send(session, "--session", "--dest=org.a11y.Bus", "/org/a11y/bus",
                       "org.a11y.Bus.GetAddress")
    address = reply.split('"')[1] if '"' in reply else ""
    check(address, f"the AT-SPI bus launcher gave no bus address: {reply!r}")
    # The launcher's own bus outlives a launcher that was killed: close() ends it too.
    session.grandchildren += [(pid, _start_time(pid)) for pid in _children(launcher.pid)]
    session.spawn(["/usr/libexec/at-spi2-registryd"], "atspi.log")
    _wait_for_name(session, f"--bus={address}", "org.a11y.atspi.Registry", timeout)
    session.env["QT_ACCESSIBILITY"] = "1"
    session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"  # no screen reader has asked
    return address


def _dbus_send(session, bus, *args):
    return subprocess.run(
        ["dbus-send", bus, "--print-reply", *args],
        env=session.env, capture_output=True, text=True, timeout=20, check=True,
    ).stdout


def _wait_for_name(session, bus, name, timeout):
    deadline = time.monotonic() + timeout
    while True:
        reply = _dbus_send(session, bus, "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.NameHasOwner", f"string:{name}")
        if "boolean true" in reply:
            return
        check(time.monotonic() < deadline, f"nobody took the D-Bus name {name} in {timeout} s")
        time.sleep(0.02)


# Run by Debian's python3: finds the application of a process on the accessibility bus and
# does the default action (a click) of each named push button in turn.
_PRESS = r"""
import sys, time, pyatspi
deadline, pid, names = time.monotonic() + float(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]

def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app

def button(node, name):
    if node.getRoleName() == "push button" and node.name == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = button(child, name) if child is not None else None
        if found is not None:
            return found

app = None
while True:
    app = application()
    found = [button(app, name) for name in names] if app is not None else []
    if app is not None and all(found):
        break
    if time.monotonic() > deadline:
        sys.exit(f"no application of process {pid} with the buttons {names} on the bus")
    time.sleep(0.05)
for node in found:
    node.queryAction().doAction(0)
"""


def press(session, pid, *names, timeout=20):
    """Clicks the program's push buttons of these accessible names, in turn, through the
    accessibility bus (start_accessibility before the program). With no names, waits until
    the program is on the bus."""
    result = subprocess.run(
        ["/usr/bin/python3", "-c", _PRESS, str(timeout), str(pid), *names],
        env=session.env, capture_output=True, text=True,
        timeout=timeout + 10,
    )
    check(result.returncode == 0, f"pressing {names}: {result.stderr.strip()}")


def run_script(what, session_class, body, logs, shot_dir=None, log_tail=3000):
    """The main of an end-to-end script: body(session) in a new session in a temporary
    folder. On a Failure it prints the failure and the end of each log there is, leaves the
    pictures in shot_dir (when given) and returns 1; else it says how long what took and
    returns 0."""
    exit_on_signals()
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-e2e-") as workdir:
        with session_class(workdir) as session:
            try:
                body(session)
            except Failure as failure:
                print(f"FAILED: {failure}", file=sys.stderr)
                for log in logs:
                    text = session.log_text(log)
                    if text:
                        print(f"--- {log}:\n{text[-log_tail:]}", file=sys.stderr)
                if shot_dir:
                    session.save_shots(shot_dir)
                    print(f"pictures in {shot_dir}", file=sys.stderr)
                return 1
    print(f"{what} passed in {time.monotonic() - began:.1f} s")
    return 0


def exit_on_signals():
    """Turns SIGTERM, SIGINT and SIGHUP into a normal exit, so that sessions are closed."""
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda *_: sys.exit(1))

