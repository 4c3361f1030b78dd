"""Orca, Debian's screen reader, in a session of support.sessions, with its speech as text.

    from support.screen_reader import start_screen_reader
    session.start_x()
    bus = start_accessibility(session)
    speech = start_screen_reader(session, bus)
    session.start_program(program)
    speech.wait_for("the window announced", lambda u: u.startswith("Simulationsfeld"))

Orca runs headless on the session's own buses, with settings of its own (a private folder,
given by -u) that name speech/speech_to_file.py beside this file as its speech server: every
utterance lands in a file as a line of JSON, which Speech reads. No speech-dispatcher and
no sound are involved; braille is off. The process is one of the session's, so it is ended
with it, by its id.

Orca refuses to start while another process of this user is named exactly "orca" (it asks
pgrep -x orca), and names itself so: one Orca at a time per user, and no script may have
that name. start_screen_reader says so plainly instead of waiting for a voice that never
comes.
"""

import fcntl
import json
import os
import subprocess
import tempfile
import time

from support.checks import Failure, check

# Orca's speech server, the one module of its folder: Orca imports it from PYTHONPATH.
SPEECH_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "speech")
ORCA = "/usr/bin/orca"

# The desktop key layout: "where am I" is KP_Enter, the Orca modifier Insert.
SETTINGS = {
    "general": {
        "speechServerFactory": "speech_to_file",
        "speechFactoryModules": ["speech_to_file"],
        "enableSpeech": True,
        "enableBraille": False,
        "enableSound": False,
        "enableTutorialMessages": False,
        "keyboardLayout": 1,
    },
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {},
}


def other_orcas():
    """The ids of this user's processes named orca, as Orca itself looks for them."""
    result = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                            capture_output=True, text=True)
    return [int(pid) for pid in result.stdout.split()]


def take_orca_turn(timeout=600):
    """Waits for this user's turn to run Orca on this machine; returns the lock's file,
    which holds the turn while it is open."""
    path = os.path.join(tempfile.gettempdir(), f"simulationsfeld-orca-{os.getuid()}.lock")
    lock = open(path, "a")
    deadline = time.monotonic() + timeout
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return lock
        except BlockingIOError:
            check(time.monotonic() < deadline,
                  f"another test run held Orca's turn ({path}) for {timeout} s")
            time.sleep(0.2)


class Speech:
    """What Orca has said, read from its speech file: utterances in order, each with the
    time it was spoken (time.time()), its kind ("speak", "character" or "key", a key echo)
    and its text."""

    def __init__(self, path):
        self.path = path
        self.heard = []  # every utterance so far, as dicts
        self._offset = 0

    def read(self):
        """Takes in what was spoken since the last read; returns the new utterances."""
        with open(self.path, encoding="utf-8") as f:
            f.seek(self._offset)
            data = f.read()
        complete = data[: data.rfind("\n") + 1]  # a line being written waits for the next read
        self._offset += len(complete.encode("utf-8"))
        new = [json.loads(line) for line in complete.splitlines()]
        self.heard += new
        return new

    def mark(self):
        """A position in what was heard, for since()."""
        self.read()
        return len(self.heard)

    def since(self, mark, kinds=("speak",)):
        """The texts spoken since mark, of these kinds (key echoes left out by default)."""
        self.read()
        return [u["text"] for u in self.heard[mark:] if u["kind"] in kinds]

    def wait_for(self, what, test, mark=0, timeout=15):
        """Waits until an utterance since mark satisfies test(text); returns it (the dict).
        Fails with what was heard meanwhile."""
        deadline = time.monotonic() + timeout
        while True:
            self.read()
            for utterance in self.heard[mark:]:
                if utterance["kind"] == "speak" and test(utterance["text"]):
                    return utterance
            if time.monotonic() > deadline:
                raise Failure(f"Orca did not say {what} within {timeout} s; it said "
                              f"{self.since(mark)}")
            time.sleep(0.05)


def start_screen_reader(session, bus, timeout=30, debug=False):
    """Starts Orca in the session (after start_accessibility, whose bus address is bus);
    returns its Speech once it has said that it is on. With debug, Orca logs why it
    presents or drops each event to orca-debug.log in the session's folder."""
    # One Orca per user on the whole machine: the test runs of other build trees and clones
    # (which CTest's resource lock does not see) take turns through a lock of the user's
    # own, held until this process ends and its Orca with it.
    session.orca_lock = take_orca_turn()
    others = other_orcas()
    check(not others, f"another process named orca runs for this user ({others}): Orca "
          "would refuse to start")
    prefs = session.log_path("orca-settings")
    os.makedirs(prefs, exist_ok=True)
    with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
        json.dump(SETTINGS, f, indent=1)
    path = session.log_path("speech.jsonl")
    open(path, "w").close()

    env = dict(session.env)
    env["AT_SPI_BUS_ADDRESS"] = bus
    env["PYTHONPATH"] = SPEECH_SERVER + (":" + env["PYTHONPATH"] if env.get("PYTHONPATH") else "")
    env["SIMULATIONSFELD_SPEECH_FILE"] = path
    env["NO_AT_BRIDGE"] = "1"  # Orca's own GTK widgets stay off the bus
    for name in ("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        env.pop(name, None)
    argv = [ORCA, "-u", prefs]
    if debug:
        argv += ["--debug-file", session.log_path("orca-debug.log")]
    proc = session.spawn(argv, "orca.log", env=env)
    speech = Speech(path)
    deadline = time.monotonic() + timeout
    while not speech.since(0):
        code = proc.poll()
        if code is not None:
            raise Failure(f"Orca ended before it spoke (exit {code}): "
                          f"{session.log_text('orca.log')[-1000:]}")
        check(time.monotonic() < deadline, f"Orca said nothing within {timeout} s")
        time.sleep(0.05)
    speech.process = proc
    return speech
