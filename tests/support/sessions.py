"""Sessions for the scripts, tests and benchmarks that run the real program: an X session
with its own Xvfb on a free display, the processes started in it, input through xdotool and
screenshots through ImageMagick's import.

    from support.layout import START
    from support.sessions import XSession
    with XSession(workdir) as session:
        session.start_x()
        session.start_program(program)
        session.click(START)
        shot = session.shot("started")

WaylandSession does the same with a headless weston, and start_accessibility() adds a
private D-Bus session bus and the accessibility bus to either, so that support.atspi.press()
can work the buttons where no input can be sent (weston's headless back end has no input
devices).

An X server takes the first free display (-displayfd), or, when SIMULATIONSFELD_TEST_DISPLAYS
names a range such as 200-299, a free one in that range: it is started on each number in turn
and moves on when the display is in use (X's own lock files, /tmp/.X<n>-lock, and sockets
tell it so), which keeps tests that run side by side apart. A Wayland session's socket lies in
its own XDG_RUNTIME_DIR and needs no range.

Every process a session starts dies with the script that started it (even when that is
killed outright), and close() stops them by their ids, the newest first. Nothing else on the
machine is touched.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from support.checks import Failure, check
from support.layout import WINDOW_TITLE
from support.processes import (
    children, die_with_parent, exit_on_signals, read_displayfd, start_time, stop,
)
from support.screenshots import Shot

# Names a range of X display numbers, "200-299" (both ends in it) or one number, "250".
DISPLAYS_VARIABLE = "SIMULATIONSFELD_TEST_DISPLAYS"
# What Xvfb says before it ends on a display that another server holds: the lock file of a
# live server, or the display's socket in use (by a server that keeps no lock file, or one
# that took the socket a moment earlier).
_DISPLAY_IN_USE = re.compile(r"Server is already active for display|server already running|"
                             r"Cannot establish any listening sockets|Could not create lock file")


def display_numbers(text):
    """The display numbers a range of SIMULATIONSFELD_TEST_DISPLAYS names, lowest first."""
    match = re.fullmatch(r"\s*(\d+)\s*(?:-\s*(\d+)\s*)?", text)
    check(match and int(match[1]) <= int(match[2] or match[1]),
          f"{DISPLAYS_VARIABLE}={text!r} is no range of X display numbers, such as 200-299")
    return range(int(match[1]), int(match[2] or match[1]) + 1)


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
            if start_time(pid) == started:  # still the same process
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
        self._xvfb_said = ""  # what the last Xvfb that found its display in use said
        self.wid = None  # the program's window
        self.shots = {}  # the last screenshot of each step, by name

    def start_x(self, *extra_args, reset=False):
        """Starts Xvfb on a free display (in the range of SIMULATIONSFELD_TEST_DISPLAYS, when
        set); sets DISPLAY in env and returns it. With reset, the server resets whenever its
        last client goes, as a kiosk's does (X's default); else it keeps its state."""
        displays = os.environ.get(DISPLAYS_VARIABLE, "")
        extra_args = (*extra_args, *(() if reset else ("-noreset",)))
        if not displays.strip():
            number = self._start_xvfb(None, extra_args)
        else:
            for number in display_numbers(displays):
                if self._start_xvfb(number, extra_args) is not None:
                    break
            else:
                raise Failure(f"no free X display in {DISPLAYS_VARIABLE}={displays}: each was "
                              f"in use; Xvfb said last: {self._xvfb_said[-300:]}")
        self.env["DISPLAY"] = f":{number}"
        return self.env["DISPLAY"]

    def _start_xvfb(self, number, extra_args):
        """Xvfb on display number (the first free one when None), ready; the number it took,
        or None when that display is in use."""
        log = self.log_path("xvfb.log")
        said_from = os.path.getsize(log) if os.path.exists(log) else 0
        read_end, write_end = os.pipe()
        self.xvfb = self.spawn(
            ["Xvfb", *([f":{number}"] if number is not None else []),
             "-displayfd", str(write_end), "-screen", "0", self.screen, "-dpi", "96",
             "-nolisten", "tcp", *extra_args],
            "xvfb.log",
            pass_fds=(write_end,),
        )
        os.close(write_end)
        try:
            return int(read_displayfd(read_end, self.xvfb, "Xvfb"))
        except Failure:
            if number is None or self.xvfb.poll() is None:
                raise
            with open(log, errors="replace") as f:
                f.seek(said_from)
                self._xvfb_said = f.read().strip()
            if not _DISPLAY_IN_USE.search(self._xvfb_said):
                raise
            self.procs.remove(self.xvfb)
            self.xvfb = None
            return None

    def start_openbox(self, timeout=10):
        """Starts openbox, a real window manager, and returns once it manages the display:
        once it has named itself on the root window."""
        self.spawn(["openbox", "--sm-disable"], "openbox.log")
        deadline = time.monotonic() + timeout
        while "_NET_SUPPORTING_WM_CHECK(WINDOW)" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                capture_output=True, text=True, timeout=20).stdout:
            check(time.monotonic() < deadline, f"openbox did not start managing within {timeout} s")
            time.sleep(0.05)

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
    session.grandchildren += [(pid, start_time(pid)) for pid in children(launcher.pid)]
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


def close_window(session, proc, within=10):
    """Closes the window as a person does and expects the program to end with status 0."""
    session.xdotool("windowactivate", "--sync", session.wid, "key", "alt+F4")
    try:
        code = proc.wait(timeout=within)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program did not end within {within} s of its window's closing")
    check(code == 0, f"exit status {code}, expected 0")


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
