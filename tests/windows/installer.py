#!/usr/bin/env python3
"""The Windows installer under Wine, as a user meets it: a silent install (/S) puts the
program in Program Files with a Start menu entry and an "Apps & features" entry; the program
started from that entry shows its window, painted; a silent uninstall leaves nothing of it.

usage: installer.py WINE64 SETUP.exe VERSION SCREENSHOT.png

Runs in the WINEPREFIX of the environment, with an Xvfb of its own. The screenshot of the
installed program's window is written to SCREENSHOT.png. Only the Python standard library is
used.
"""

import functools
import os
import pwd
import subprocess
import sys
import time

from support.checks import check
from support.layout import BUTTON_SIZE, CLIENT, FIELD, START, STOP, WEITER
from support.screenshots import is_black, is_white
from support.sessions import XSession, run_script

PRODUCT = "Simulationsfeld"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Simulationsfeld"
INSTALL_DIR = r"C:\Program Files\Simulationsfeld"
SHORTCUT = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Simulationsfeld.lnk"
# What the folder must hold for the program to start: the .exe, Qt and its two plugins, the
# MinGW runtime, the uninstaller.
INSTALLED = ["simulationsfeld.exe", "uninstall.exe", "Qt6Core.dll", "Qt6Gui.dll",
             "Qt6Widgets.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
             r"platforms\qwindows.dll", r"styles\qwindowsvistastyle.dll", "LICENSES.txt"]


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unix_path(path):
    """Where a C: path of the prefix is on Linux."""
    return os.path.join(os.environ["WINEPREFIX"], "drive_c",
                        *path.split("\\")[1:])


def tree(top):
    """Every file and folder under top, relative to it."""
    found = set()
    for folder, dirs, files in os.walk(top):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(folder, name), top))
    return found


class Installer:
    def __init__(self, session, wine):
        self.session = session
        self.wine = wine

    def run(self, *argv, timeout=180):
        """A Windows program in the session, to its end; returns its status and output."""
        result = subprocess.run([self.wine, *argv], env=self.session.env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        return result.returncode, (result.stdout + result.stderr).decode(errors="replace")

    def registry(self):
        """The values of the uninstall entry, or None when there is none."""
        status, out = self.run("reg", "query", UNINSTALL_KEY)
        if status != 0:
            return None
        values = {}
        for line in out.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def settle(self):
        """Waits until every process in the prefix has ended (its wineserver ends then)."""
        subprocess.run([os.environ["SIMULATIONSFELD_WINESERVER"], "--wait"],
                       env=self.session.env, timeout=180, check=True)


def painted(shot):
    """The window as a person first sees it: the white field in its black frame, and each
    button's caption drawn."""
    w, h = FIELD
    if (shot.width, shot.height) != CLIENT:
        return False
    if not (is_black(shot.pixel(1, h // 2)) and is_white(shot.pixel(w // 2, h // 2))):
        return False
    for x, y in (START, WEITER, STOP):
        bw, bh = BUTTON_SIZE
        dark = shot.count(lambda p: max(p) < 200, x - bw // 2 + 4, y - bh // 2 + 4,
                          x + bw // 2 - 4, y + bh // 2 - 4)
        if dark < 15:
            return False
    return True


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    wine, setup, version, screenshot = sys.argv[1], *sys.argv[2:]
    if not os.path.exists(setup):
        print(f"FAILED: no installer {setup}: make package-windows makes it", file=sys.stderr)
        return 1
    drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")

    def body(session):
        session.start_x()
        installer = Installer(session, wine)
        if installer.registry() is not None:
            # An earlier run in this tree failed before its uninstall: that one goes first.
            installer.run(unix_path(INSTALL_DIR + "\\uninstall.exe"), "/S")
            installer.settle()
        check(installer.registry() is None, f"{UNINSTALL_KEY} is there before the install")
        before = tree(drive_c)

        status, out = installer.run(windows_path(setup), "/S")
        check(status == 0, f"setup.exe /S ended with status {status}:\n{out[-2000:]}")
        for name in INSTALLED:
            check(os.path.isfile(unix_path(INSTALL_DIR + "\\" + name)),
                  f"the install has no {INSTALL_DIR}\\{name}")
        check(os.path.isfile(unix_path(SHORTCUT)), f"no Start menu entry {SHORTCUT}")
        # The version resource, which Explorer shows: its keys and values are UTF-16 strings,
        # each value after its key.
        with open(unix_path(INSTALL_DIR + "\\simulationsfeld.exe"), "rb") as f:
            exe = f.read()
        for key, value in (("ProductName", PRODUCT), ("ProductVersion", version),
                           ("FileDescription", PRODUCT + ": ")):
            at = exe.find(key.encode("utf-16-le"))
            check(at >= 0 and exe.find(value.encode("utf-16-le"), at) in range(at, at + 80),
                  f"the program's version resource has no {key} {value!r}")
        values = installer.registry()
        check(values is not None, f"no Apps & features entry {UNINSTALL_KEY}")
        expected = {
            "DisplayName": PRODUCT,
            "DisplayVersion": version,
            "InstallLocation": INSTALL_DIR,
            "UninstallString": f'"{INSTALL_DIR}\\uninstall.exe"',
            "QuietUninstallString": f'"{INSTALL_DIR}\\uninstall.exe" /S',
        }
        for name, value in expected.items():
            check(values.get(name) == value,
                  f"Apps & features: {name} is {values.get(name)!r}, expected {value!r}")
        check(values.get("Publisher"), "Apps & features: no Publisher")
        size = int(values.get("EstimatedSize", "0"), 0)
        check(size > 10_000, f"Apps & features: EstimatedSize {size} KB, the install is larger")

        # The Start menu entry starts the installed program (its target, in the shortcut's
        # link information and its UTF-16 relative path), which paints its window.
        with open(unix_path(SHORTCUT), "rb") as f:
            link = f.read()
        target = INSTALL_DIR + "\\simulationsfeld.exe"
        check(target.encode("mbcs" if os.name == "nt" else "latin-1") in link,
              f"the Start menu entry does not start {target}")
        session.start_program(target, log_name="program.log")
        shot = session.wait_for("installed", painted, 30)
        check(painted(shot), "the installed program's window was not painted within 30 s "
              "(a white field in a black frame, and the captions of Start, weiter and Stop)")
        shot.save_png(screenshot)
        session.stop(session.app)
        subprocess.run([os.environ["SIMULATIONSFELD_WINESERVER"], "--kill"],
                       env=session.env, timeout=60)
        installer.settle()

        # The uninstaller copies itself to the temporary folder and runs from there: the
        # prefix's processes have all ended once it is done.
        status, out = installer.run(unix_path(INSTALL_DIR + "\\uninstall.exe"), "/S")
        check(status == 0, f"uninstall.exe /S ended with status {status}:\n{out[-2000:]}")
        installer.settle()
        check(installer.registry() is None, f"{UNINSTALL_KEY} is left after the uninstall")
        # NSIS's uninstaller runs from a copy of itself in the user's temporary folder and
        # leaves that copy's empty folder (~nsuN.tmp) there: it is not counted.
        temp = os.path.join("users", pwd.getpwuid(os.getuid()).pw_name, "Temp", "~nsu")
        left = sorted(p for p in tree(drive_c) - before if not p.startswith(temp))
        check(not left, f"the uninstall left {left[:20]}")

    session_class = functools.partial(XSession, launcher=[wine])
    return run_script("the installer", session_class, body, ("xvfb.log", "program.log"))


if __name__ == "__main__":
    sys.exit(main())
