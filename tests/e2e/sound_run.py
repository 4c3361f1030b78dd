#!/usr/bin/env python3
"""The real program's sound, heard through a real PulseAudio server of the test's own: a null
sink whose monitor parecord records while the program runs with --record and --events.

Cases:
  heard         --sound: every event row of the record is heard within one tick (50 ms) of
                its --events line, no sound comes where no event is, and a bounce near the
                left wall is heard on the left, one near the right wall on the right; the
                delay from a tick to its sound is printed (median, max)
  silent        without --sound: nothing is heard, and no libpulse is in the process's maps
  key           the key M switches the sound on (heard, libpulse loaded) and off again
                (silence, the output's threads ended), while the run goes on
  no-server     --sound with no server: one line on standard error, the run goes on, status 0
  server-killed --sound, the server killed mid-run: one line, the run goes on, status 0

usage: sound_run.py CASE PROGRAM
"""

import os
import pathlib
import statistics
import sys
import threading
import time

from support.checks import check
from support.sessions import XSession, close_window, run_script
from support.sound_server import SoundServer, onsets

# Ball 1 bounces off the left wall (tick 10), ball 2 off the right (tick 28), they meet at
# tick 54, and later bounces come on both sides: events far enough apart to be told apart.
SCENE = ["--ball1", "100,150,-8,0,20", "--ball2", "400,160,5,0,20"]
TICKS = 150
TICK = 0.05  # seconds
LEFT, RIGHT = 200, 350  # x (pixels) nearer the left wall, nearer the right one


class EventLines:
    """The program's --events lines, each with the time.monotonic() it arrived at."""

    def __init__(self, pipe):
        self.lines = []
        self.thread = threading.Thread(target=self._read, args=(pipe,), daemon=True)
        self.thread.start()

    def _read(self, pipe):
        for line in iter(pipe.readline, b""):
            self.lines.append((time.monotonic(), line.decode("ascii").rstrip("\n")))

    def ticks(self):
        """{tick: arrival time}."""
        return {int(line.split()[1]): at for at, line in self.lines}


def start(session, server, args):
    """The program with the scene, --record and --events; returns it and its event lines."""
    env = {**session.env, **server.env}
    # Under the sanitizers: their summary of suppressed leaks is not the program's output.
    env["LSAN_OPTIONS"] = ":".join(filter(None, (env.get("LSAN_OPTIONS"),
                                                 "print_suppressions=0")))
    record = os.path.join(session.workdir, "run.csv")
    read_end, write_end = os.pipe()
    session.app = proc = session.spawn(
        [session.program, *SCENE, "--record", record, "--record-form", "international",
         "--events", "--start", *args], "program.log", env=env, stdout=write_end)
    os.close(write_end)
    events = EventLines(os.fdopen(read_end, "rb", buffering=0))
    session.wid = session.find_window()
    session.xdotool("mousemove", "--window", session.wid, "300", "100")
    session.xdotool("windowfocus", "--sync", session.wid)
    return proc, record, events


def rows(record):
    with open(record, "rb") as f:
        lines = f.read().decode("ascii").split("\r\n")[:-1]
    names = lines[0].split(",")
    return [dict(zip(names, line.split(","))) for line in lines[1:]]


def wait_rows(session, record, count, timeout=30):
    deadline = time.monotonic() + timeout
    while not os.path.exists(record) or len(rows(record)) < count + 1:
        session.alive()
        check(time.monotonic() < deadline, f"fewer than {count} rows after {timeout} s")
        time.sleep(0.02)


def pulse_loaded(pid):
    with open(f"/proc/{pid}/maps") as f:
        return "libpulse" in f.read()


def sound_threads(pid):
    """The names of the process's threads that play sound (the output's, which runs libpulse's
    main loop, and any of libpulse's own)."""
    names = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                names.append(f.read().strip())
        except FileNotFoundError:
            pass  # ended while listed
    return [name for name in names if name in ("sound output", "threaded-ml")]


def heard_at(wav, recording):
    """The sounds in the recording: (time.monotonic(), left peak, right peak)."""
    return [(recording.started + at, left, right) for at, left, right in onsets(wav)]


# How much earlier than its line a sound may be found: the recording's first frame is placed
# in time only to a few milliseconds, and the null sink keeps a clock of its own (the sounds
# are found about 5 ms before their lines, steadily).
EARLY = 0.02


def match(ticks, sounds, within=TICK):
    """Each tick's sound, the first that came from its line's arrival to `within` after it
    (or EARLY before), and the sounds matched to none."""
    matched, used = {}, set()
    for tick, at in sorted(ticks.items()):
        for i, sound in enumerate(sounds):
            if i not in used and at - EARLY <= sound[0] <= at + within:
                matched[tick] = sound
                used.add(i)
                break
    return matched, [s for i, s in enumerate(sounds) if i not in used]


def heard(session, server):
    wav = pathlib.Path(session.workdir, "heard.wav")
    with server.record(wav) as recording:
        proc, record, events = start(session, server, ["--sound"])
        wait_rows(session, record, TICKS)
        ended = time.monotonic()
        recording.wait_for(ended + 0.3)  # the last sound played out, in the file
        close_window(session, proc)
    table = rows(record)[:TICKS + 1]
    with_events = {int(row["tick"]): row for row in table if row["events"]}
    ticks = {tick: at for tick, at in events.ticks().items() if tick in with_events}
    check(sorted(ticks) == sorted(with_events) and len(ticks) >= 5,
          f"event lines for ticks {sorted(ticks)}, the record's events at {sorted(with_events)}")
    sounds = [s for s in heard_at(wav, recording) if s[0] <= ended]
    matched, stray = match(ticks, sounds)
    missing = sorted(set(ticks) - set(matched))
    check(not missing, f"no sound within one tick of ticks {missing} "
          f"({[with_events[t]['events'] for t in missing]}); sounds at "
          f"{[round(s[0] - ticks[min(ticks)], 3) for s in sounds]} s after the first event")
    check(not stray, f"sounds where no event is: {[round(s[0] - ticks[min(ticks)], 3) for s in stray]}"
          " s after the first event")
    sides = 0
    for tick, (_, left, right) in matched.items():
        row = with_events[tick]
        words = row["events"].split()
        if words == ["wall1"] or words == ["wall2"]:
            x = float(row["x1 (px)" if words == ["wall1"] else "x2 (px)"])
            if x < LEFT:
                check(left > 2 * right, f"tick {tick}: a bounce at x {x} heard left {left:.3f}, "
                      f"right {right:.3f}")
                sides |= 1
            elif x > RIGHT:
                check(right > 2 * left, f"tick {tick}: a bounce at x {x} heard left {left:.3f}, "
                      f"right {right:.3f}")
                sides |= 2
    check(sides == 3, "no bounce heard on each side")
    delays = [(matched[t][0] - ticks[t]) * 1000 for t in matched]
    print(f"heard: {len(matched)} events, each within one tick; delay from the tick to its "
          f"sound: min {min(delays):.1f} ms, median {statistics.median(delays):.1f} ms, "
          f"max {max(delays):.1f} ms")


def silent(session, server):
    wav = pathlib.Path(session.workdir, "silent.wav")
    with server.record(wav) as recording:
        proc, record, events = start(session, server, [])
        wait_rows(session, record, 60)
        check(not pulse_loaded(proc.pid) and not sound_threads(proc.pid),
          "libpulse is loaded with the sound off")
        close_window(session, proc)
    check(len(events.ticks()) >= 3, "too few events to listen for")
    sounds = heard_at(wav, recording)
    check(not sounds, f"{len(sounds)} sounds without --sound")
    print(f"silent: {len(events.ticks())} events, nothing heard, no libpulse loaded")


def key(session, server):
    wav = pathlib.Path(session.workdir, "key.wav")
    with server.record(wav) as recording:
        proc, record, events = start(session, server, [])
        wait_rows(session, record, 15)  # past the first bounce (tick 10), unheard
        check(not pulse_loaded(proc.pid), "libpulse is loaded before the key M")
        session.xdotool("key", "m")
        on = time.monotonic()
        wait_rows(session, record, 60)
        check(pulse_loaded(proc.pid), "no libpulse loaded after the key M")
        check(sound_threads(proc.pid) == ["sound output"],
              f"threads {sound_threads(proc.pid)} after M")
        session.xdotool("key", "m")
        off = time.monotonic()
        deadline = time.monotonic() + 5
        while sound_threads(proc.pid):
            check(time.monotonic() < deadline, f"threads {sound_threads(proc.pid)} still "
                  "there after the second M")
            time.sleep(0.05)
        wait_rows(session, record, 100)
        recording.wait_for(time.monotonic() + 0.2)  # a sound after the last row, in the file
        close_window(session, proc)
    ticks = events.ticks()
    sounds = heard_at(wav, recording)
    before = [t for t, at in ticks.items() if at < on]
    while_on = {t: at for t, at in ticks.items() if on + 0.3 < at < off - TICK}
    after = [t for t, at in ticks.items() if at > off + TICK]
    check(before and while_on and after, f"events before {before}, while on {sorted(while_on)}"
          f", after {after}: move the key presses")
    matched, _ = match(while_on, sounds)
    check(sorted(matched) == sorted(while_on), f"while on, ticks {sorted(while_on)} heard: "
          f"{sorted(matched)}")
    check(all(on <= s[0] <= off + TICK for s in sounds),
          "a sound before the first M or after the second")
    print(f"key: silent before M, {len(matched)} events heard after it, silent after the next M")


def one_line(session):
    lines = session.log_text("program.log").splitlines()
    check(len(lines) == 1 and lines[0].startswith("simulationsfeld: cannot play sound: "),
          f"standard error: {lines}")
    return lines[0]


def no_server(session, server):
    server.__exit__()
    proc, record, _ = start(session, server, ["--sound"])
    wait_rows(session, record, 80)  # over two events and the collision: the run goes on
    close_window(session, proc)
    print(f"no-server: {one_line(session)!r}, the run went on, status 0")


def server_killed(session, server):
    proc, record, events = start(session, server, ["--sound"])
    wait_rows(session, record, 30)
    check(pulse_loaded(proc.pid), "no libpulse loaded with --sound")
    server.kill()
    wait_rows(session, record, 100)  # events after the kill: the run goes on
    check(len(events.ticks()) >= 4, "too few events after the kill")
    close_window(session, proc)
    print(f"server-killed: {one_line(session)!r}, the run went on, status 0")


CASES = {"heard": heard, "silent": silent, "key": key, "no-server": no_server,
         "server-killed": server_killed}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        sys.exit(__doc__)
    case, program = sys.argv[1], os.path.abspath(sys.argv[2])

    def body(session):
        session.program = program
        session.start_x()
        session.start_openbox()  # closes the window as a person does
        with SoundServer(pathlib.Path(session.workdir, "sound")) as server:
            CASES[case](session, server)

    return run_script(f"sound run ({case})", XSession, body, ("program.log",))


if __name__ == "__main__":
    sys.exit(main())
