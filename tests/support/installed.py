"""What the tests of an installed program check beside the end-to-end run: that its window
names the package's desktop entry, and its screenshots, kept as PNG files.
"""

import contextlib
import os
import subprocess

from support.checks import check

DESKTOP_ID = "simulationsfeld"  # the desktop entry is simulationsfeld.desktop


def check_desktop_entry(session):
    """The program's window names the desktop entry in its WM_CLASS, so that a desktop finds
    the entry's name and icon for it."""
    wm_class = subprocess.run(
        ["xprop", "-id", session.wid, "WM_CLASS"],
        env=session.env, capture_output=True, text=True, timeout=20, check=True,
    ).stdout.strip()
    print(wm_class)
    check(f'"{DESKTOP_ID}"' in wm_class.lower(),
          f"WM_CLASS does not name the desktop entry {DESKTOP_ID}.desktop: {wm_class}")


@contextlib.contextmanager
def screenshots_kept(session, shot_dir):
    """Saves the session's screenshots in shot_dir as PNG files when the block ends, however
    it ends."""
    try:
        yield
    finally:
        os.makedirs(shot_dir, exist_ok=True)
        for i, shot in enumerate(session.shots.values()):
            shot.save_png(os.path.join(shot_dir, f"installed-{i:02}-{shot.name}.png"))
        print(f"screenshots of the installed program in {shot_dir}")
