"""A throw-away copy of the pristine Debian 12 root (scripts/pristine-root.sh), with proc,
dev and a tmpfs on /tmp mounted inside, for install tests and measurements. Every mount is
undone by close(), and the copy is removed only when nothing is mounted in it any more.
The mounts are made in a mount namespace of the process's own, so that they reach no other
process and are gone with it even when it is killed before close(). Downloaded packages are
kept beside the pristine root and shared by every copy."""

import ctypes
import os
import re
import shutil
import subprocess
import sys
import time

PRISTINE_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                             "pristine-root.sh")


CLONE_NEWNS = 0x00020000


def run(argv, timeout=600, **kwargs):
    return subprocess.run(argv, check=True, timeout=timeout, **kwargs)


def mount_points():
    """The mount points this process sees, as /proc/self/mountinfo names them."""
    with open("/proc/self/mountinfo", encoding="utf-8", errors="surrogateescape") as mounts:
        return [re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), line.split()[4])
                for line in mounts]


def own_mount_namespace():
    """Moves this process (and what it starts from now on) into a mount namespace of its own
    whose mounts do not reach the one it came from: `unshare --mount --propagation private`,
    as scripts/mount-namespace.sh makes it. Where / is no mount point (a chroot), its
    propagation cannot be changed: each mount the process sees is made private instead, and
    what is mounted on the file system of / itself is undone by close() alone."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(CLONE_NEWNS) != 0:
        error = ctypes.get_errno()
        raise OSError(error, f"unshare(CLONE_NEWNS): {os.strerror(error)}")
    points = mount_points()
    for point in ["/"] if "/" in points else points:
        run(["mount", "--make-rprivate", point], timeout=30)


class Root:
    """A throw-away copy of the pristine root in workdir/root, with its mounts."""

    def __init__(self, workdir):
        self.mounts = []
        self.path = os.path.join(workdir, "root")
        self.cache = None

    def make(self):
        pristine = run(
            [PRISTINE_ROOT],
            timeout=1200, capture_output=True, text=True,
        ).stdout.strip()
        self.cache = os.path.join(os.path.dirname(pristine), "archives")
        os.makedirs(os.path.join(self.cache, "partial"), exist_ok=True)
        own_mount_namespace()
        began = time.monotonic()
        run(["cp", "-a", pristine, self.path])
        print(f"copied the pristine root in {time.monotonic() - began:.1f} s")
        shutil.copy("/etc/resolv.conf", os.path.join(self.path, "etc", "resolv.conf"))
        self.mount(["-t", "proc", "proc"], "proc")
        self.mount(["--bind", "/dev"], "dev")
        self.mount(["-t", "tmpfs", "-o", "mode=1777", "tmpfs"], "tmp")
        self.mount(["--bind", self.cache], "var/cache/apt/archives")

    def inside(self, path):
        return os.path.join(self.path, path.lstrip("/"))

    def mount(self, args, target):
        where = self.inside(target)
        os.makedirs(where, exist_ok=True)
        run(["mount", *args, where], timeout=30)
        self.mounts.append(where)

    def chroot(self, *argv, apt=False, **kwargs):
        """Runs argv in the root. apt=True: it installs packages, so it waits for any other
        copy's apt, which shares the download folder and its lock."""
        env = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "LANG": "C.UTF-8",
               "DEBIAN_FRONTEND": "noninteractive", "HOME": "/root"}
        lock = ["flock", os.path.join(self.cache, ".apt-lock")] if apt else []
        return run([*lock, "chroot", self.path, *argv], env=env, **kwargs)

    def close(self):
        for where in reversed(self.mounts):
            if subprocess.run(["umount", where]).returncode != 0:
                subprocess.run(["umount", "--lazy", where])
        self.mounts = []
        left = [m for m in mount_points() if m == self.path or m.startswith(self.path + "/")]
        if left:
            # Never delete through a mount: /dev is the host's.
            print(f"still mounted, not removed: {left}", file=sys.stderr)
            return False
        subprocess.run(["rm", "-rf", "--one-file-system", self.path])
        return True
