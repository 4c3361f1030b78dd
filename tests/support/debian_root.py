"""A throw-away copy of the pristine Debian 12 root (scripts/pristine-root.sh), with proc,
dev and a tmpfs on /tmp mounted inside, for install tests and measurements. Every mount is
undone by close(), and the copy is removed only when nothing is mounted in it any more.
Downloaded packages are kept beside the pristine root and shared by every copy."""

import os
import shutil
import subprocess
import sys
import time

PRISTINE_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                             "pristine-root.sh")


def run(argv, timeout=600, **kwargs):
    return subprocess.run(argv, check=True, timeout=timeout, **kwargs)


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
        mounted = [line.split()[4] for line in open("/proc/self/mountinfo")]
        left = [m for m in mounted if m == self.path or m.startswith(self.path + "/")]
        if left:
            # Never delete through a mount: /dev is the host's.
            print(f"still mounted, not removed: {left}", file=sys.stderr)
            return False
        subprocess.run(["rm", "-rf", "--one-file-system", self.path])
        return True
