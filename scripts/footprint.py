#!/usr/bin/env python3
"""What the set-up costs a new user: on a copy of the pristine Debian 12 root, it counts the
packages that `scripts/setup.sh run`, `package` and `test` install one after the other (with
their download and disk sizes). In between it builds and starts the program with `make run`
with the run set alone (under an Xvfb outside the root), and makes and checks the package
with `make package` with the package set.

usage: PYTHONPATH=tests scripts/footprint.py [--run-only] [SCREENSHOT.png]
       (`make footprint`; root only; minutes)

With --run-only it stops after `make run`: the package test's check that the run set is
enough to build and start the program.

The sources are the work tree's files as they are now (tracked and untracked, without
ignored ones such as build/).
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

from support.debian_root import Root, run
from support.processes import exit_on_signals
from support.sessions import XSession


SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = re.compile(r"([\d.,]+) ([kMG]?B)")
UNITS = {"B": 1e-6, "kB": 1e-3, "MB": 1.0, "GB": 1e3}


def megabytes(text):
    number, unit = SIZE.match(text).groups()
    return float(number.replace(",", "")) * UNITS[unit]


def installed(root):
    out = root.chroot("dpkg-query", "-W", "-f", "${db:Status-Abbrev}\n",
                      capture_output=True, text=True).stdout
    return sum(1 for line in out.splitlines() if line.startswith("ii"))


def setup(root, set_name):
    """Runs setup.sh SET in the root: (packages added, MB to download, MB on disk, seconds)."""
    before = installed(root)
    began = time.monotonic()
    out = root.chroot("/tmp/src/scripts/setup.sh", set_name, apt=True, capture_output=True,
                      text=True, timeout=1800).stdout
    seconds = time.monotonic() - began
    download = sum(megabytes(m.group(1)) for m in re.finditer(
        r"Need to get (?:[\d.,]+ [kMG]?B/)?([\d.,]+ [kMG]?B) of archives", out))
    disk = sum(megabytes(m.group(1)) for m in re.finditer(
        r"After this operation, ([\d.,]+ [kMG]?B) of additional disk space", out))
    return installed(root) - before, download, disk, seconds


def copy_sources(root):
    files = subprocess.run(
        ["git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        check=True, capture_output=True,
    ).stdout.split(b"\0")
    dest = root.inside("/tmp/src")
    for name in filter(None, files):
        path = os.path.join(SOURCE.encode(), name)
        if not os.path.isfile(path):
            continue  # deleted in the work tree, not yet in the index
        target = os.path.join(dest.encode(), name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(path, "rb") as src, open(target, "wb") as out:
            out.write(src.read())
        os.chmod(target, os.stat(path).st_mode & 0o777)


def make_run(root, workdir, screenshot):
    """`make run` in the root, after `setup.sh run`: the window must appear."""
    session = XSession(workdir)
    make = None
    try:
        session.start_x()
        root.mount(["--bind", "/tmp/.X11-unix"], "tmp/.X11-unix")
        log = open(os.path.join(workdir, "make-run.log"), "wb")
        began = time.monotonic()
        make = subprocess.Popen(
            ["chroot", root.path, "/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=/root",
             "LANG=C.UTF-8", f"DISPLAY={session.env['DISPLAY']}",
             "sh", "-c", "cd /tmp/src && exec make run"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            start_new_session=True,
        )
        deadline = time.monotonic() + 1500
        wid = None
        while wid is None:
            if make.poll() is not None:
                sys.exit(f"make run ended (exit {make.returncode}):\n" + open(log.name).read())
            if time.monotonic() > deadline:
                sys.exit("no window from make run within 25 minutes")
            out = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Simulationsfeld$"],
                env=session.env, capture_output=True, text=True,
            ).stdout.split()
            wid = out[0] if out else None
            time.sleep(1)
        seconds = time.monotonic() - began
        time.sleep(1)
        run(["import", "-silent", "-window", wid, "-depth", "8", "-strip", "png24:" + screenshot],
            env=session.env, timeout=60)
        return seconds
    finally:
        if make and make.poll() is None:
            os.killpg(make.pid, signal.SIGTERM)
            make.wait(timeout=30)
        session.close()


def main():
    args = sys.argv[1:]
    run_only = "--run-only" in args
    args = [a for a in args if a != "--run-only"]
    if len(args) > 1 or any(a.startswith("-") for a in args):
        sys.exit(__doc__)
    if os.geteuid() != 0:
        print("footprint: skipped: chroot and mount need root")
        return 77
    screenshot = os.path.abspath(args[0] if args else "build/footprint-run.png")
    os.makedirs(os.path.dirname(screenshot), exist_ok=True)
    exit_on_signals()
    workdir = tempfile.mkdtemp(prefix="simulationsfeld-footprint-", dir="/var/tmp")
    root = Root(workdir)
    rows = []
    try:
        root.make()
        copy_sources(root)
        base = installed(root)
        rows.append(("setup.sh run", *setup(root, "run")))
        build_seconds = make_run(root, workdir, screenshot)
        if not run_only:
            rows.append(("setup.sh package", *setup(root, "package")))
            began = time.monotonic()
            package = root.chroot("sh", "-c", "cd /tmp/src && make package",
                                  capture_output=True, text=True, timeout=1800).stdout
            package_seconds = time.monotonic() - began
            check_line = [line for line in package.splitlines()
                          if line.startswith("check-package:")]
            rows.append(("setup.sh test", *setup(root, "test")))
    except subprocess.CalledProcessError as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        for text in (failure.stdout, failure.stderr):
            if text:
                print(text[-4000:] if isinstance(text, str) else text[-4000:].decode(),
                      file=sys.stderr)
        return 1
    finally:
        # Only a copy with nothing mounted in it any more is removed.
        if root.close():
            subprocess.run(["rm", "-rf", "--one-file-system", workdir])
    print(f"pristine root: {base} packages")
    total = [0, 0.0, 0.0]
    for name, count, download, disk, seconds in rows:
        total = [total[0] + count, total[1] + download, total[2] + disk]
        print(f"{name:17} +{count:3} packages, {download:6.1f} MB download, {disk:7.1f} MB disk "
              f"({seconds:.0f} s); from pristine: {total[0]} packages, {total[1]:.1f} MB, "
              f"{total[2]:.1f} MB")
    print(f"make run with the run set alone: window after {build_seconds:.0f} s; {screenshot}")
    if not run_only:
        print(f"make package with the package set: {package_seconds:.0f} s; {check_line[-1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
