#!/usr/bin/env python3
"""`make check` on a copy of the pristine Debian 12 root with the run set and GoogleTest
alone: it must build the debug tree, pass the unit tests and report the end-to-end tests,
whose programs are not there, as skipped. Prints the package count and the times.

usage: PYTHONPATH=tests scripts/check-run-set.py    (root only: chroot and mount; a few minutes)
"""

import os
import subprocess
import sys
import tempfile
import time

from footprint import copy_sources, installed
from support.debian_root import Root

SKIP = 77


def main():
    if len(sys.argv) != 1:
        sys.exit(__doc__)
    if os.geteuid() != 0:
        print("check-run-set: skipped: chroot and mount need root")
        return SKIP
    workdir = tempfile.mkdtemp(prefix="simulationsfeld-check-", dir="/var/tmp")
    root = Root(workdir)
    try:
        root.make()
        copy_sources(root)
        try:
            root.chroot("sh", "-c", "/tmp/src/scripts/setup.sh run && apt-get install -y -q "
                        "-o Dpkg::Use-Pty=0 --no-install-recommends libgtest-dev", apt=True,
                        timeout=1800, capture_output=True, text=True)
        except subprocess.CalledProcessError as failed:
            sys.exit(f"installing the run set and GoogleTest failed:\n{failed.stdout}{failed.stderr}")
        packages = installed(root)
        times = []
        for attempt in ("first", "again"):
            began = time.monotonic()
            done = subprocess.run(
                ["chroot", root.path, "/usr/bin/env", "-i", "PATH=/usr/bin:/bin",
                 "HOME=/root", "LANG=C.UTF-8", "sh", "-c", "cd /tmp/src && make check"],
                capture_output=True, text=True, timeout=1800)
            times.append(time.monotonic() - began)
            if done.returncode != 0:
                sys.exit(f"make check ({attempt}) failed:\n{done.stdout}{done.stderr}")
        summary = [line for line in done.stdout.splitlines() if "tests passed" in line]
        # Those with their programs at hand run (the command line needs only Python).
        listed = subprocess.run(["chroot", root.path, "sh", "-c",
                                 "cd /tmp/src && ctest --test-dir build/dev -L e2e"],
                                capture_output=True, text=True, timeout=600).stdout
        skipped = sum(1 for line in listed.splitlines() if line.rstrip().endswith("(Skipped)"))
        if not skipped:
            sys.exit("no end-to-end test reported skipped:\n" + listed)
        print(f"{packages} packages installed; make check: {times[0]:.0f} s, again "
              f"{times[1]:.0f} s; {summary[-1].strip()}; {skipped} end-to-end tests skipped")
        return 0
    finally:
        root.close()


if __name__ == "__main__":
    sys.exit(main())
