#!/usr/bin/python3
"""The real program as a blind user hears it: Orca 43 (Debian's screen reader) on the
session's private buses, its speech captured as text, the program driven by key events
alone. Each step checks what Orca said: start-up, the Tab round, a value changed, Ctrl+A and
Shift+arrows, Start, "where am I", Stop, weiter, ten seconds of running, and a single step forward
and back while paused.
With --german the program and Orca run under a German locale (the caller sets LANG and
LANGUAGE) and the program's own texts are expected in German; Orca's role words come from
the system's locale data, which the test machine does not have for German.

usage: /usr/bin/python3 screen_reader_run.py PROGRAM [--transcript] [--german]

With --transcript it prints what Orca said at each step, and goes on past a step whose
speech did not come (noting the silence) instead of failing. Orca and pyatspi import only
into Debian's own /usr/bin/python3.
"""

import os
import sys
import time

from support.checks import Failure, check
from support.screen_reader import start_screen_reader
from support.sessions import XSession, run_script, start_accessibility


# What the program says, in English; GERMAN gives each text as a German user hears it.
IDLE = "Idle. No balls on the field"

# The Tab round from ball 1's x: what Orca says as each control gets the focus (the name,
# which begins with the caption, the value and role of a spin edit; name and role of a
# button), then its description. Each caption is heard once.
# "weiter" is disabled and skipped.
TAB_ROUND = [
    ("y, ball 1 y position 210 spin button", "0 to 477 pixels"),
    ("Vy, ball 1 y velocity 0 spin button", "-20 to 20 pixels per tick"),
    ("Vx, ball 1 x velocity 8 spin button", "-20 to 20 pixels per tick"),
    ("Vy, ball 2 y velocity 0 spin button", "-20 to 20 pixels per tick"),
    ("Vx, ball 2 x velocity -8 spin button", "-20 to 20 pixels per tick"),
    ("y, ball 2 y position 190 spin button", "0 to 477 pixels"),
    ("x, ball 2 x position 400 spin button", "0 to 521 pixels"),
    ("r, ball 1 radius 22 spin button", "1 to 100 pixels"),
    ("r, ball 2 radius 16 spin button", "1 to 100 pixels"),
    ("Start push button", ""),
    ("Stop push button", ""),
    ("x, ball 1 x position 100 spin button", "0 to 521 pixels"),
]

STARTED = ("Running. Ball 1 at 101, 210, moving 8, 0 per tick; ball 2 at 400, 190, moving -8, "
           "0 per tick")

GERMAN = {
    IDLE: "Bereit. Keine Kugeln auf dem Feld",
    "y, ball 1 y position 210 spin button": "y, Kugel 1, y-Position 210 spin button",
    "Vy, ball 1 y velocity 0 spin button": "Vy, Kugel 1, y-Geschwindigkeit 0 spin button",
    "Vx, ball 1 x velocity 8 spin button": "Vx, Kugel 1, x-Geschwindigkeit 8 spin button",
    "Vy, ball 2 y velocity 0 spin button": "Vy, Kugel 2, y-Geschwindigkeit 0 spin button",
    "Vx, ball 2 x velocity -8 spin button": "Vx, Kugel 2, x-Geschwindigkeit -8 spin button",
    "y, ball 2 y position 190 spin button": "y, Kugel 2, y-Position 190 spin button",
    "x, ball 2 x position 400 spin button": "x, Kugel 2, x-Position 400 spin button",
    "r, ball 1 radius 22 spin button": "r, Kugel 1, Radius 22 spin button",
    "r, ball 2 radius 16 spin button": "r, Kugel 2, Radius 16 spin button",
    "x, ball 1 x position 100 spin button": "x, Kugel 1, x-Position 100 spin button",
    "0 to 477 pixels": "0 bis 477 Pixel",
    "0 to 521 pixels": "0 bis 521 Pixel",
    "1 to 100 pixels": "1 bis 100 Pixel",
    "-20 to 20 pixels per tick": "-20 bis 20 Pixel pro Takt",
    STARTED: ("Läuft. Kugel 1 bei x 101, y 210, Geschwindigkeit x 8, y 0 Pixel pro Takt; "
              "Kugel 2 bei x 400, y 190, Geschwindigkeit x -8, y 0 Pixel pro Takt"),
    "Running. Ball 1 at ": "Läuft. Kugel 1 bei ",
    "; ball 2 at ": "; Kugel 2 bei ",
    " per tick.": " Pixel pro Takt.",
    "Ball 1 at ": "Kugel 1 bei ",
    "Tick ": "Takt ",
    "Paused": "Angehalten",
    "Running": "Läuft",
    "weiter (continue) push button": "weiter push button",
    # Orca's own words for a selection
    "selected": "ausgewählt",
    "unselected": "nicht ausgewählt",
}
german = False


def t(text):
    """text as the program (or Orca, for its selection words) says it in the run's language."""
    return GERMAN.get(text, text) if german else text


def described(own):
    """A control's description as spoken: its own, then the field's state."""
    return f"{t(own)}. {t(IDLE)}" if own else t(IDLE)


def said(text):
    """Orca ends what it presents with a full stop."""
    return lambda u: u.rstrip(".") == text


class Steps:
    """The steps of the run; each key's speech goes to the transcript under the step."""

    def __init__(self, session, speech, transcript):
        self.session = session
        self.speech = speech
        self.transcript = transcript
        self.lines = []
        self.step = None
        self.mark = 0

    def begin(self, step):
        self.end()
        self.step = step
        self.mark = self.speech.mark()

    def end(self):
        if self.step is not None:
            time.sleep(0.3)  # what follows the last awaited utterance belongs here too
            heard = self.speech.since(self.mark, kinds=("speak", "key", "character"))
            self.lines.append((self.step, heard))
            self.step = None

    def key(self, *keys):
        """Sends the keys; returns the time they went, and a mark in the speech."""
        mark = self.speech.mark()
        sent = time.time()
        self.session.xdotool("key", "--delay", "150", *keys)
        return sent, mark

    def expect(self, what, test, mark, timeout=15):
        if self.transcript:
            timeout = min(timeout, 4)  # what does not come in 4 s is silence here
        try:
            return self.speech.wait_for(what, test, mark, timeout)
        except Failure as failure:
            if not self.transcript:
                raise
            self.lines.append((f"  (no {what}: {failure})", []))
            return None

    def check(self, condition, message):
        if self.transcript and not condition:
            self.lines.append((f"  (failed: {message})", []))
            return
        check(condition, message)

    def report(self):
        self.end()
        for step, heard in self.lines:
            print(step)
            for text in heard:
                print(f"    {text!r}")


def run(session, speech, steps):
    # Start-up: the window, the panel, and the focused spin edit with its range and the
    # field's state.
    steps.begin("start-up")
    first = steps.expect("ball 1's x", said(t("x, ball 1 x position 100 spin button")), 0, 30)
    if first:
        steps.expect("its description", said(described("0 to 521 pixels")), 0)
    spoken = speech.since(0)
    steps.check(any(u.startswith("Simulationsfeld frame") for u in spoken),
          f"the window was not announced at start-up: {spoken}")

    # The Tab round: every control in tab order, each once, back to ball 1's x. A negative
    # number sounds the same in a value as in a range: one sign for both.
    steps.begin("Tab round")
    for focus, own in TAB_ROUND:
        _, mark = steps.key("Tab")
        steps.expect(f"'{t(focus)}' after Tab", said(t(focus)), mark)
        steps.expect(f"the description of '{t(focus)}'", said(described(own)), mark)
    round_speech = speech.since(steps.mark)
    steps.check(not any("\u2212" in u for u in round_speech),
          f"a second minus sign in the Tab round: {round_speech}")

    steps.begin("Up: a value changed")
    _, mark = steps.key("Up")
    steps.expect("the new value 101", said("101"), mark)

    # Selection: heard from the spin edit itself. The spin box puts the caret at the start
    # of a selection it makes, so Shift+Right gives back a character and Shift+Left takes it.
    steps.begin("Ctrl+A, Shift+Right, Shift+Left: the selection")
    _, mark = steps.key("ctrl+a")
    steps.expect("that the text is selected", lambda u: u.endswith(t("selected"))
                 and not u.lower().startswith((t("unselected"), "text unselected")), mark)
    _, mark = steps.key("shift+Right")
    steps.expect("that '1' was unselected", said(t("unselected")), mark)
    steps.check(speech.since(mark)[:1] == ["1"], f"Shift+Right said {speech.since(mark)}, expected "
          "the character, then 'unselected'")
    _, mark = steps.key("shift+Left")
    steps.expect("that '1' was selected", said(t("selected")), mark)

    # Start: announced without the focus moving, with the start positions. How soon is
    # printed, not checked: a measurement, which a loaded machine would make fail.
    steps.begin("Shift+Tab twice to Start, Space: Start")
    _, mark = steps.key("shift+Tab")
    steps.expect("Stop after Shift+Tab", said("Stop push button"), mark)
    _, mark = steps.key("shift+Tab")
    steps.expect("Start after Shift+Tab", said("Start push button"), mark)
    pressed, mark = steps.key("space")
    started = steps.expect("the run's start", said(f"notification {t(STARTED)}"), mark)
    if started:
        print(f"Start announced {started['t'] - pressed:.2f} s after the key")

    # "Where am I" (KP_Enter, desktop layout) on Start: the button, then the field.
    steps.begin("KP_Enter: where am I")
    _, mark = steps.key("KP_Enter")
    steps.expect("where am I with the running field",
                 lambda u: u.startswith("Start push button " + t("Running. Ball 1 at "))
                 and t("; ball 2 at ") in u and u.endswith(t(" per tick.")), mark)

    steps.begin("Tab, Space: Stop")
    _, mark = steps.key("Tab")
    steps.expect("Stop after Tab", said("Stop push button"), mark)
    pressed, mark = steps.key("space")
    paused = steps.expect("the pause", said("notification " + t("Paused")), mark)
    if paused:
        print(f"Stop announced {paused['t'] - pressed:.2f} s after the key")

    # weiter: announced, and the focus it hands to Stop is heard.
    steps.begin("Tab, Space: weiter")
    _, mark = steps.key("Tab")
    steps.expect("weiter after Tab", said(t("weiter (continue) push button")), mark)
    pressed, mark = steps.key("space")
    resumed = steps.expect("the run going on", said("notification " + t("Running")), mark)
    steps.expect("the focus on Stop after weiter", said("Stop push button"), mark)
    if resumed:
        print(f"weiter announced {resumed['t'] - pressed:.2f} s after the key")

    # Running: nothing is said unless asked for.
    steps.begin("10 s of running")
    time.sleep(1.0)  # what weiter said has been said
    mark = speech.mark()
    time.sleep(10.0)
    flood = speech.since(mark, kinds=("speak", "key", "character"))
    steps.check(not flood, f"Orca spoke {len(flood)} times in 10 s of running: {flood[:10]}")
    session.alive()

    steps.begin("Space: Stop again")
    _, mark = steps.key("space")
    steps.expect("the pause", said("notification " + t("Paused")), mark)
    session.alive()

    # Single steps with the focus on a button: each heard with its tick and the balls as the
    # field's description gives them; "," back to the paused field says its balls exactly.
    steps.begin("KP_Enter, '.', ',': a step forward and back")
    _, mark = steps.key("KP_Enter")
    paused_state = f" {t('Paused')}. "
    where = steps.expect("where am I with the paused field",
                         lambda u: paused_state in u and u.endswith(t(" per tick.")), mark)
    _, mark = steps.key("period")
    forward = steps.expect("the step forward", lambda u: u.startswith(
        "notification " + t("Tick ")) and t("; ball 2 at ") in u, mark)
    _, mark = steps.key("comma")
    back = steps.expect("the step back", lambda u: u.startswith(
        "notification " + t("Tick ")) and t("; ball 2 at ") in u, mark)
    if where and forward and back:
        balls = where["text"].split(paused_state, 1)[1].rstrip(".")
        tick, _, stepped = forward["text"].removeprefix("notification " + t("Tick ")).partition(": ")
        steps.check(tick.isdigit() and stepped.startswith(t("Ball 1 at ")) and stepped != balls,
                    f"the step forward said {forward['text']!r}, from the paused {balls!r}")
        expected = f"notification {t('Tick ')}{int(tick) - 1 if tick.isdigit() else '?'}: {balls}"
        steps.check(back["text"].rstrip(".") == expected,
                    f"the step back said {back['text']!r}, expected {expected!r}")
    session.alive()


def main():
    global german
    args = [a for a in sys.argv[1:] if a not in ("--transcript", "--german")]
    german = "--german" in sys.argv
    if len(args) != 1:
        sys.exit(__doc__)
    program = os.path.abspath(args[0])
    transcript = "--transcript" in sys.argv

    def body(session):
        session.start_x()
        bus = start_accessibility(session)
        speech = start_screen_reader(session, bus, debug=transcript)
        steps = Steps(session, speech, transcript)
        session.start_program(program)
        try:
            run(session, speech, steps)
        finally:
            if transcript:
                steps.report()

    return run_script("screen reader run", XSession, body,
                      ("program.log", "orca.log", "atspi.log"))


if __name__ == "__main__":
    sys.exit(main())
