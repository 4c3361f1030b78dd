#!/usr/bin/env python3
"""The package as a new user gets it: `apt-get install ./PACKAGE.deb` on a pristine Debian 12
root, then the installed program started there, on X11 under an Xvfb and on Wayland under a
headless weston, both outside the root.

usage: installed_run.py PACKAGE.deb SHOT_DIR

The root is a copy of scripts/pristine-root.sh's (made on the first run) with proc, dev and a
tmpfs on /tmp mounted inside (tests/support/debian_root.py); every mount is undone however the test
ends. Downloaded packages are kept beside the pristine root, so later runs fetch nothing. On X11 the installed
program goes through the end-to-end run of tests/e2e (idle field, Start, Stop, weiter, tracks,
Start again); its screenshots are saved as PNG files in SHOT_DIR. On Wayland it must ask for
the app id of its desktop entry and show a frame.
"""

import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

from e2e import simulation_run as e2e
from support.checks import Failure, check
from support.debian_root import Root
from support.installed import DESKTOP_ID, check_desktop_entry, screenshots_kept
from support.processes import die_with_parent, exit_on_signals, stop
from support.sessions import XSession

PROGRAM = "/usr/bin/simulationsfeld"
SKIP = 77


def install(root, deb):
    inside = "/tmp/" + os.path.basename(deb)
    shutil.copy(deb, root.inside(inside))
    os.chmod(root.inside(inside), 0o644)
    began = time.monotonic()
    out = root.chroot(
        "apt-get", "install", "-y", "-q", "-o", "Dpkg::Use-Pty=0", inside,
        apt=True, capture_output=True, text=True, timeout=1500,
    ).stdout
    seconds = time.monotonic() - began
    summary = [line for line in out.splitlines()
               if re.match(r"(\d+ upgraded|Need to get|After this operation)", line)]
    print(f"apt-get install ./{os.path.basename(deb)} in {seconds:.0f} s: " + "; ".join(summary))
    status = root.chroot(
        "dpkg-query", "-W", "-f", "${Package} ${db:Status-Abbrev}\n",
        "simulationsfeld", "qt6-qpa-plugins", "qt6-wayland",
        capture_output=True, text=True,
    ).stdout
    for line in status.splitlines():
        name, state = line.split()[:2]
        check(state == "ii", f"{name} is not installed on the root: {state}")
    check(os.access(root.inside(PROGRAM), os.X_OK), f"{PROGRAM} is not installed")


def german_help(root):
    """--help of the installed program under a German locale: the program's lines from its
    built-in translation, Qt's from qt6-translations-l10n, which apt installed as recommended."""
    status = root.chroot("dpkg-query", "-W", "-f", "${db:Status-Abbrev}",
                         "qt6-translations-l10n", capture_output=True, text=True).stdout
    check(status.startswith("ii"), f"qt6-translations-l10n is not installed: {status!r}")
    out = root.chroot("/usr/bin/env", "-i", "HOME=/root", "LANG=de_DE.UTF-8", PROGRAM,
                      "--help", capture_output=True, text=True, timeout=60).stdout
    # Qt wraps a description where the longest option leaves it too little room: the words
    # are looked for across line ends and indents.
    words = " ".join(out.split())
    for line in ("Aufruf: simulationsfeld [Optionen]", "Optionen:",
                 "Zeigt Hilfe zu den Kommandozeilenoptionen an.", "Startwerte der Kugel 1"):
        check(line in words, f"the installed program's German --help lacks {line!r}:\n{out}")
    print("installed program: --help in German, Qt's lines included")


def x11_run(root, workdir, shot_dir):
    """The end-to-end run of tests/e2e with the installed program, run in the root."""
    with XSession(workdir) as session, screenshots_kept(session, shot_dir):
        try:
            session.start_x()
            # The X server's socket, where the program inside looks for it.
            root.mount(["--bind", "/tmp/.X11-unix"], "tmp/.X11-unix")
            # Only what a desktop session gives a program: the display and a home.
            session.start_program("chroot", [
                root.path, "/usr/bin/env", "-i", f"DISPLAY={session.env['DISPLAY']}",
                "HOME=/root", "LANG=C.UTF-8", PROGRAM,
            ])
            check_desktop_entry(session)
            e2e.run(session)
        except Failure:
            text = session.log_text("program.log")
            if text:
                print("--- program.log:\n" + text, file=sys.stderr)
            raise


def wayland_run(root, workdir):
    runtime = os.path.join(workdir, "wayland-runtime")
    os.mkdir(runtime, 0o700)
    socket = "simulationsfeld-package"
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": runtime}
    log = open(os.path.join(workdir, "weston.log"), "wb")
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", f"--socket={socket}", "--idle-time=0"],
        env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
        preexec_fn=die_with_parent,
    )
    program = None
    try:
        deadline = time.monotonic() + 20
        while not os.path.exists(os.path.join(runtime, socket)):
            check(weston.poll() is None, f"weston ended: {open(log.name).read()}")
            check(time.monotonic() < deadline, "weston made no socket within 20 s")
            time.sleep(0.1)
        root.mount(["--bind", runtime], "tmp/wayland-runtime")
        # A Wayland desktop's session: no X display at all.
        program = subprocess.Popen(
            ["chroot", root.path, "/usr/bin/env", "-i", "HOME=/root", "LANG=C.UTF-8",
             "XDG_RUNTIME_DIR=/tmp/wayland-runtime", f"WAYLAND_DISPLAY={socket}",
             "XDG_SESSION_TYPE=wayland", "WAYLAND_DEBUG=1", PROGRAM],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            preexec_fn=die_with_parent,
        )
        seen = b""
        app_id = re.compile(rb"xdg_toplevel@\d+\.set_app_id\(\"([^\"]*)\"\)")
        deadline = time.monotonic() + 20

        def framed():
            attach = seen.find(b".attach(wl_buffer@")
            return attach >= 0 and seen.find(b".commit()", attach) >= 0

        while not (app_id.search(seen) and framed()):
            remaining = deadline - time.monotonic()
            check(remaining > 0, "no frame on Wayland within 20 s:\n"
                  + seen.decode(errors="replace")[-3000:])
            ready, _, _ = select.select([program.stderr], [], [], remaining)
            if not ready:
                continue
            chunk = os.read(program.stderr.fileno(), 65536)
            if not chunk:
                raise Failure(f"the program ended on Wayland (exit {program.wait()}):\n"
                              + seen.decode(errors="replace")[-3000:])
            seen += chunk
        got = app_id.search(seen).group(1).decode()
        check(got == DESKTOP_ID, f"Wayland app id '{got}', not the desktop entry's {DESKTOP_ID}")
        print(f"on Wayland: app id '{got}', a frame committed, natively (no X display)")
    finally:
        for proc in (program, weston):
            if proc:
                stop(proc)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    deb, shot_dir = (os.path.abspath(a) for a in sys.argv[1:])
    if os.geteuid() != 0:
        print("skipped: installing on a Debian root needs root (chroot, mount)")
        return SKIP
    check(os.path.isfile(deb), f"{deb} does not exist: run make package")
    exit_on_signals()
    began = time.monotonic()
    workdir = tempfile.mkdtemp(prefix="simulationsfeld-root-", dir="/var/tmp")
    root = Root(workdir)
    try:
        root.make()
        # The root's mounts are this test's alone: a kill before close() leaves none behind.
        with open(f"/proc/{os.getppid()}/mountinfo", encoding="utf-8") as mounts:
            seen = [line.split()[4] for line in mounts if root.path in line.split()[4]]
        check(not seen, f"the root's mounts reach the process that started the test: {seen}")
        install(root, deb)
        german_help(root)
        x11_run(root, workdir, shot_dir)
        wayland_run(root, workdir)
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as failure:
        detail = getattr(failure, "stderr", None) or getattr(failure, "stdout", None) or ""
        print(f"FAILED: {failure}\n{detail if isinstance(detail, str) else detail.decode()}",
              file=sys.stderr)
        return 1
    finally:
        if root.close():
            shutil.rmtree(workdir, ignore_errors=True)
    print(f"installed package ran on X11 and Wayland; {time.monotonic() - began:.0f} s in all")
    return 0


if __name__ == "__main__":
    sys.exit(main())
