#!/usr/bin/env python3
"""The Windows program's sound under Wine, heard through a sound server of the test's own: a
PulseAudio server with a null sink, to which Wine's winepulse.drv plays (PULSE_SERVER), and
its monitor recorded with parecord while the program runs with --sound, --record and
--events. The sounds found in the recording are held against the record's event rows and the
time each event's line came out: the events heard within one tick of their tick (the median;
each within 65 ms, for Wine's own latency), no sound where there is none, each bounce at its
ball's pitch and, with the collision, panned by x. Without --sound: silence, and nothing of Windows' audio stack loaded. With no server, and
with one that goes away during the run: the run goes on, and says so once, in one line.

usage: sound.py WINE64 PROGRAM.exe

Runs in the WINEPREFIX of the environment, with an Xvfb of its own. Wine's ALSA driver is
switched off for the program, so that the test's server is the one device it can find.
Only the Python standard library is used.
"""

import csv
import math
import os
import pathlib
import re
import subprocess
import sys
import threading
import time

from support.checks import check
from support.layout import FIELD
from support.sessions import XSession, run_script
from support.sound_server import RATE, SoundServer, onsets, samples

# Ball 1 bounces off the left wall only and ball 2 off the right one, with the collisions
# between them at different places: a wall1, wall2 or collision alone in its tick, the
# nearest two 7 ticks apart.
SCENE = ["--ball1", "60,230,-8,0,20", "--ball2", "470,230,6,0,20"]
TICKS = 190  # the run's length: ten events
TICK_S = 0.05
# A tick's sound is heard within one tick of it, as the median of a run; each one within a
# bound that leaves room for Wine's own path to the server (winmm's thread and its audio
# client, winepulse's stream): measured 32 to 47 ms, of which the program's buffers are 25.
HEARD_WITHIN_S = 0.065
# A sound may be found a little before its event's line is read: the line passes a pipe,
# the recording's start is known to a few milliseconds.
EARLY_S = 0.01
BOUNCE_HZ = {"wall1": 880.0, "wall2": 587.33}
LINE = re.compile(r"^tick (\d+) ([a-z0-9 ]+):")


def windows_path(path):
    """A Linux path as a Wine program sees it, on drive Z:."""
    return "Z:" + str(path).replace("/", "\\")


class Run:
    """The program started with the scene, a record and --events; each event line with the
    time.monotonic() it was read."""

    def __init__(self, session, exe, name, args=(), env=None):
        self.record = pathlib.Path(session.log_path(f"{name}.csv"))
        self.stderr = pathlib.Path(session.log_path(f"{name}.stderr"))
        self.lines = []
        with open(self.stderr, "wb") as err:
            self.proc = subprocess.Popen(
                [*session.launcher, exe, *SCENE, "--start", "--record",
                 windows_path(self.record), "--record-form", "international", "--events",
                 *args],
                env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=err)
        session.procs.append(self.proc)
        # Wine's own programs, started with the first, hold the pipe open after the program
        # ends: it is read in a thread of its own, never to its end.
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append((time.monotonic(), line.decode(errors="replace").strip()))

    def rows(self):
        if not self.record.exists():
            return []
        with open(self.record, newline="") as f:
            return list(csv.DictReader(f))

    def wait_for_ticks(self, ticks, timeout):
        deadline = time.monotonic() + timeout
        while len(self.rows()) <= ticks:
            check(self.proc.poll() is None, f"the program ended (exit {self.proc.returncode})")
            check(time.monotonic() < deadline,
                  f"{len(self.rows())} rows in the record after {timeout} s, expected {ticks}")
            time.sleep(0.05)

    def alive_and_running(self):
        """The program still runs and its record still grows."""
        before = len(self.rows())
        time.sleep(0.5)
        check(self.proc.poll() is None, f"the program ended (exit {self.proc.returncode})")
        check(len(self.rows()) > before, f"the record stopped growing at {before} rows")

    def messages(self):
        """The program's own lines on standard error."""
        text = self.stderr.read_text(errors="replace")
        return [line for line in text.splitlines() if line.startswith("simulationsfeld:")]

    def end(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def program_env(session, server=None, **extra):
    env = dict(session.env)
    # Disabled for the program: Wine's ALSA driver, so that no other device can be found.
    overrides = env.get("WINEDLLOVERRIDES", "")
    env["WINEDLLOVERRIDES"] = ";".join(x for x in (overrides, "winealsa.drv=") if x)
    if server is not None:
        env.update(server.env)
    env.update(extra)
    return env


def event_ticks(run):
    """{tick: events} from the record's rows, and the time each tick's line was read."""
    recorded = {int(row["tick"]): row["events"].split() for row in run.rows() if row["events"]}
    said = {}
    for when, line in run.lines:
        match = LINE.match(line)
        if match:
            said[int(match[1])] = (when, match[2].split())
    for tick, events in recorded.items():
        check(tick in said and said[tick][1] == events,
              f"tick {tick}: the record has {events}, --events said {said.get(tick)}")
    return recorded, {tick: when for tick, (when, _) in said.items() if tick in recorded}


def pitch(wav, at, loud_right):
    """The frequency of the sound at `at` seconds, from its zero crossings over 30 ms of the
    louder channel of the recording."""
    start = int(at * RATE)
    window = samples(wav)[start:start + int(0.03 * RATE)]
    channel = [right if loud_right else left for left, right in window]
    crossings = sum(1 for a, b in zip(channel, channel[1:]) if (a < 0) != (b < 0))
    return crossings / 2 / 0.03


def check_heard(session, exe):
    """Every event heard within a tick, no sound without one, pitch and pan; the delays."""
    wav = pathlib.Path(session.log_path("heard.wav"))
    with SoundServer(pathlib.Path(session.log_path("pulse"))) as server:
        with server.record(wav) as recording:
            run = Run(session, exe, "heard", ["--sound"], program_env(session, server))
            run.wait_for_ticks(TICKS, 60)
            recording.wait_for(time.monotonic() + 0.3)  # the last sound's tail, in the file
            run.end()
    recorded, said = event_ticks(run)
    check(len(recorded) >= 10, f"{len(recorded)} event ticks in {TICKS}: {recorded}")
    sounds = onsets(wav)
    events = sorted((said[tick] - recording.started, tick) for tick in recorded)
    delays = []
    for at, tick in events:
        heard = [s for s in sounds if at - EARLY_S <= s[0] <= at + HEARD_WITHIN_S]
        check(heard, f"tick {tick} ({' '.join(recorded[tick])}) at {at:.3f} s: no sound "
              f"within {HEARD_WITHIN_S * 1000:.0f} ms; sounds at "
              f"{[round(s[0], 3) for s in sounds if abs(s[0] - at) < 1]}")
        start, left, right = heard[0]
        delays.append(start - at)
        kinds = recorded[tick]
        if len(kinds) == 1:
            # The pan by x: ball 1 at the left wall, ball 2 at the right, the collision where
            # the balls meet.
            row = next(r for r in run.rows() if int(r["tick"]) == tick)
            x1, x2 = float(row["x1 (px)"]), float(row["x2 (px)"])
            x = {"wall1": x1, "wall2": x2, "collision": (x1 + x2) / 2}[kinds[0]]
            pan = math.atan2(right, left) / (math.pi / 2)
            check(abs(pan - x / FIELD[0]) < 0.1,
                  f"tick {tick} ({kinds[0]} at x {x}): heard at pan {pan:.2f} (left "
                  f"{left:.3f}, right {right:.3f}), expected {x / FIELD[0]:.2f}")
            if kinds[0] in BOUNCE_HZ:
                hz = pitch(wav, start + 0.003, right > left)
                check(abs(hz - BOUNCE_HZ[kinds[0]]) < 60,
                      f"tick {tick} ({kinds[0]}): heard at {hz:.0f} Hz, expected "
                      f"{BOUNCE_HZ[kinds[0]]:.0f}")
    # No sound where no event is: each is an event's, or the tail of one just before it.
    for start, _, _ in sounds:
        check(any(at - EARLY_S <= start <= at + HEARD_WITHIN_S + 0.1 for at, _ in events),
              f"a sound at {start:.3f} s with no event in the tick before it; events at "
              f"{[round(at, 3) for at, _ in events]}")
    check(run.messages() == [], f"the program said {run.messages()}")
    delays.sort()
    check(delays[len(delays) // 2] <= TICK_S,
          f"the median delay from a tick to its sound is {delays[len(delays) // 2] * 1000:.0f} "
          f"ms, more than a tick; delays {[round(d * 1000) for d in delays]} ms")
    print(f"{len(delays)} event ticks heard; delay from the tick's line to its sound: median "
          f"{delays[len(delays) // 2] * 1000:.0f} ms, max {delays[-1] * 1000:.0f} ms")


def check_silent(session, exe):
    """Without --sound: nothing heard, and neither Windows' audio devices (mmdevapi) nor
    Wine's driver loaded."""
    wav = pathlib.Path(session.log_path("silent.wav"))
    with SoundServer(pathlib.Path(session.log_path("pulse-silent"))) as server:
        with server.record(wav):
            env = program_env(session, server, WINEDEBUG="+loaddll")
            run = Run(session, exe, "silent", (), env)
            run.wait_for_ticks(60, 60)
            run.end()
    sounds = onsets(wav)
    check(sounds == [], f"without --sound, sounds at {[round(s[0], 3) for s in sounds]}")
    loaded = re.findall(r'Loaded L"[^"]*\\([^"\\]+)"', run.stderr.read_text(errors="replace"))
    check(loaded, "WINEDEBUG=+loaddll named no DLL")
    audio = sorted({name for name in loaded if name.lower() in
                    ("mmdevapi.dll", "winepulse.drv", "winealsa.drv", "dsound.dll")})
    check(audio == [], f"without --sound the program loaded {audio}")


def check_no_server(session, exe):
    """No server to play to: the run goes on, and says so once."""
    env = program_env(session, PULSE_SERVER=f"unix:{session.log_path('no-such-socket')}")
    run = Run(session, exe, "no-server", ["--sound"], env)
    run.wait_for_ticks(60, 60)  # past the collision and four bounces
    run.alive_and_running()
    messages = run.messages()
    run.end()
    check(len(messages) == 1 and "cannot play sound" in messages[0],
          f"with no sound server the program said {messages}, expected one line")


def check_server_gone(session, exe):
    """The server goes away during the run: it goes on, silent, and says so once."""
    with SoundServer(pathlib.Path(session.log_path("pulse-gone"))) as server:
        run = Run(session, exe, "server-gone", ["--sound"], program_env(session, server))
        run.wait_for_ticks(20, 60)
    # Gone; the bounce at tick 65 and what follows find no server.
    run.wait_for_ticks(100, 60)
    run.alive_and_running()
    messages = run.messages()
    run.end()
    check(len(messages) == 1 and "cannot play sound" in messages[0],
          f"with the server gone the program said {messages}, expected one line")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    wine, exe = sys.argv[1], os.path.abspath(sys.argv[2])

    def body(session):
        session.start_x()
        check_heard(session, exe)
        check_silent(session, exe)
        check_no_server(session, exe)
        check_server_gone(session, exe)

    logs = ("xvfb.log", "heard.stderr", "silent.stderr", "no-server.stderr",
            "server-gone.stderr", "pulse/pulseaudio.log")
    return run_script("sound under Wine", lambda workdir: XSession(workdir, launcher=[wine]),
                      body, logs)


if __name__ == "__main__":
    sys.exit(main())
