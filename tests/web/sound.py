"""The page's sound, heard: the page in a browser engine playing to a private PulseAudio server
with a null sink, whose monitor is recorded while tests/web/sound_run.js runs the page. The
sounds found in the recording are held against the record's event rows, each at the moment the
page's timer ran its tick: every event heard once, no later than the bound after its tick, and
no sound where no event is; a wall's bounce on its side of the stereo field; nothing while "m"
has switched the sound off (an "m" typed into a spin edit switches nothing), and nothing at all
without `sound` in the address.

usage: python3 sound.py NODE chromium|firefox   (SINGLE=file://.../simulationsfeld.html)
"""

import csv
import io
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

from support.checks import Failure, check
from support.sessions import XSession
from support.sound_server import SoundServer, onsets

HERE = pathlib.Path(__file__).resolve().parent
# A scene with an event every few ticks, far enough apart to be heard apart: in the first 50
# ticks bounces off the left wall and the right, one off the floor and the collision; as many
# events again in the 50 ticks the sound is off.
SCENE = "ball1=145,249,-20,-16,21&ball2=452,113,1,16,24"
TICKS = 50
FIELD_WIDTH = 560
# How late a sound may start after the moment its tick ran: one tick, as the median. The
# browser's own output latency is within it (measured here: about 35 ms in Chromium and in
# Firefox ESR), but on a loaded machine of two cores one sound in Firefox came 53 ms after its
# tick: a single sound may be late by up to 80 ms, the browser's output and its load.
BOUND = 0.050
SINGLE_BOUND = 0.080
EARLY = 0.005  # the clocks' granularity: a sound this much before its tick's time is its own


def run_page(node, engine, query, session, server, folder):
    """The run of sound_run.js, recorded: its result, the sounds at their monotonic times."""
    out = folder / "run.json"
    env = {**session.env, **server.env, "SINGLE": os.environ["SINGLE"]}
    wav = folder / ("sound.wav" if "sound" in query.split("&") else "silent.wav")
    with server.record(wav) as recording:
        # Date.now() in the page against time.monotonic() here.
        wall = time.time() - time.monotonic()
        done = subprocess.run([node, str(HERE / "sound_run.js"), engine, query, str(TICKS), str(out)],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=200)
        check(done.returncode == 0, f"sound_run.js {engine} {query}: {done.stdout.decode()[-2000:]}")
        recording.wait_for(time.monotonic())  # everything the page played, in the file
    result = json.loads(out.read_text())
    check(not result["console"], f"{engine} {query}: the console shows {result['console']}")
    check(not result["contextsBefore"], f"{engine} {query}: AudioContexts before the first "
          f"gesture: {result['contextsBefore']}")
    heard = [(recording.started + seconds, left, right) for seconds, left, right in onsets(wav)]
    # Each tick's moment, as time.monotonic() gives it.
    ticks = [ms / 1000 - wall for ms in result["ticks"]]
    rows = list(csv.reader(io.StringIO(result["record"].lstrip("\ufeff"))))
    header = rows[0]
    column = {name: header.index(name) for name in ("tick", "x1 (px)", "x2 (px)", "events")}
    events = []
    for row in rows[1:]:
        if row[column["events"]]:
            tick = int(row[column["tick"]])
            events.append({"tick": tick, "at": ticks[tick - 1], "what": row[column["events"]].split(),
                           "x": [float(row[column["x1 (px)"]]), float(row[column["x2 (px)"]])]})
    check(len(events) >= 3, f"{engine} {query}: only {len(events)} ticks with events")
    return result, heard, events, wall


def expected_pan(event):
    """Where in the stereo field (0 left, 1 right) the event's sound is, or None for one that
    mixes sounds from different places."""
    what = event["what"]
    if what == ["wall1"]:
        return event["x"][0] / FIELD_WIDTH
    if what == ["wall2"]:
        return event["x"][1] / FIELD_WIDTH
    if what == ["collision"]:
        return sum(event["x"]) / 2 / FIELD_WIDTH
    return None


def check_heard(engine, result, heard, events, wall):
    bound = SINGLE_BOUND
    off = (result["offFrom"] / 1000 - wall, result["offTo"] / 1000 - wall)
    check(result["contexts"] == ["running"],
          f"{engine}: the AudioContexts after Start are {result['contexts']}, not one running")
    check(result["announced"] == ["Sound off.", "Sound on.", "Sound on."],
          f"{engine}: \"m\" announced {result['announced']}")
    on_events = [e for e in events if e["at"] < off[0]]
    off_events = [e for e in events if off[0] <= e["at"] <= off[1]]
    check(on_events and off_events, f"{engine}: events on {len(on_events)}, off {len(off_events)}")
    delays = []
    matched = set()
    for event in on_events:
        near = [i for i, (at, _, _) in enumerate(heard) if -EARLY <= at - event["at"] <= bound]
        check(len(near) == 1, f"{engine}: tick {event['tick']} ({' '.join(event['what'])}): "
              f"{len(near)} sounds within {bound * 1000:.0f} ms, not one; heard "
              f"{[round((at - event['at']) * 1000) for at, _, _ in heard]} ms after it")
        at, left, right = heard[near[0]]
        matched.add(near[0])
        delays.append(at - event["at"])
        pan = expected_pan(event)
        if pan is not None and abs(pan - 0.5) > 0.2:
            louder = "left" if pan < 0.5 else "right"
            check((left > right) == (louder == "left"),
                  f"{engine}: tick {event['tick']} at {pan:.2f} of the width: left {left:.3f}, "
                  f"right {right:.3f}, not louder on the {louder}")
    stray = [round(at - off[0], 3) for i, (at, _, _) in enumerate(heard) if i not in matched]
    check(not stray, f"{engine}: sounds where no event is, at {stray} s from the sound's "
          f"switching off (events at {[round(e['at'] - off[0], 3) for e in events]})")
    check(statistics.median(delays) <= BOUND,
          f"{engine}: the median delay from a tick to its sound is "
          f"{statistics.median(delays) * 1000:.1f} ms, more than a tick; delays "
          f"{[round(d * 1000) for d in delays]} ms")
    print(f"{engine}: {len(delays)} events heard, tick to sound: median "
          f"{statistics.median(delays) * 1000:.1f} ms, max {max(delays) * 1000:.1f} ms; "
          f"{len(off_events)} events silent while off")


def main():
    node, engine = sys.argv[1:3]
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-sound-") as temp:
        folder = pathlib.Path(temp)
        with XSession(str(folder)) as session, SoundServer(folder / "pulse") as server:
            if engine == "firefox":
                session.start_x()  # Firefox plays nothing headless
            result, heard, events, wall = run_page(node, engine, f"{SCENE}&sound&record",
                                                   session, server, folder)
            check_heard(engine, result, heard, events, wall)
            result, heard, events, _ = run_page(node, engine, f"{SCENE}&record", session,
                                                server, folder)
            check(not heard, f"{engine}: without sound in the address, {len(heard)} sounds")
            check(not result["contexts"], f"{engine}: without sound, AudioContexts {result['contexts']}")
            print(f"{engine}: without sound, silence over {len(events)} ticks with events")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
