#!/usr/bin/python3
"""The real program read and driven the way a screen reader reads it: through the desktop's
accessibility stack (AT-SPI over D-Bus) with pyatspi, in an X session of its own with a
private session bus, the AT-SPI bus launcher and the registry daemon.

usage: /usr/bin/python3 accessibility.py PROGRAM [LANG]

With LANG (de_DE.UTF-8) the program runs under that locale and speaks its language; without,
under C.UTF-8, in English.

pyatspi is Debian's (python3-pyatspi, gir1.2-atspi-2.0): it imports only into Debian's own
/usr/bin/python3, not into another python3 on PATH.
"""

import os
import sys
import time

from support.checks import check
from support.sessions import XSession, run_script, start_accessibility

MINUS = "-"  # as the spin edits show it, in their ranges and the field's state too

# Each spin edit: its name, its range's description, default, minimum, maximum, the label's
# caption; in the order the window builds them.
SPIN_EDITS = [
    ("x, ball 1 x position", "0 to 521 pixels", 100, 0, 521, "x:"),
    ("y, ball 1 y position", "0 to 477 pixels", 210, 0, 477, "y:"),
    ("Vx, ball 1 x velocity", f"{MINUS}20 to 20 pixels per tick", 8, -20, 20, "Vx:"),
    ("Vy, ball 1 y velocity", f"{MINUS}20 to 20 pixels per tick", 0, -20, 20, "Vy:"),
    ("r, ball 1 radius", "1 to 100 pixels", 22, 1, 100, "r:"),
    ("x, ball 2 x position", "0 to 521 pixels", 400, 0, 521, "x:"),
    ("y, ball 2 y position", "0 to 477 pixels", 190, 0, 477, "y:"),
    ("Vx, ball 2 x velocity", f"{MINUS}20 to 20 pixels per tick", -8, -20, 20, "Vx:"),
    ("Vy, ball 2 y velocity", f"{MINUS}20 to 20 pixels per tick", 0, -20, 20, "Vy:"),
    ("r, ball 2 radius", "1 to 100 pixels", 16, 1, 100, "r:"),
]
BUTTONS = ["Start", "Stop", "weiter (continue)"]
FIELD, PANEL = "Simulation field", "Start values and run control"
IDLE = "Idle. No balls on the field"
STARTED = (f"Running. Ball 1 at 101, 210, moving 8, 0 per tick; ball 2 at 521, 190, "
           f"moving {MINUS}8, 0 per tick")
RUNNING, PAUSED = "Running. Ball 1 at ", "Paused. Ball 1 at "

# The same in German; the captions ("x:", "Start", "weiter") stay as the window sets them.
GERMAN = {
    "x, ball 1 x position": "x, Kugel 1, x-Position", "y, ball 1 y position": "y, Kugel 1, y-Position",
    "Vx, ball 1 x velocity": "Vx, Kugel 1, x-Geschwindigkeit",
    "Vy, ball 1 y velocity": "Vy, Kugel 1, y-Geschwindigkeit", "r, ball 1 radius": "r, Kugel 1, Radius",
    "x, ball 2 x position": "x, Kugel 2, x-Position", "y, ball 2 y position": "y, Kugel 2, y-Position",
    "Vx, ball 2 x velocity": "Vx, Kugel 2, x-Geschwindigkeit",
    "Vy, ball 2 y velocity": "Vy, Kugel 2, y-Geschwindigkeit", "r, ball 2 radius": "r, Kugel 2, Radius",
    "0 to 521 pixels": "0 bis 521 Pixel", "0 to 477 pixels": "0 bis 477 Pixel",
    f"{MINUS}20 to 20 pixels per tick": f"{MINUS}20 bis 20 Pixel pro Takt",
    "1 to 100 pixels": "1 bis 100 Pixel",
    "Start": "Start", "Stop": "Stop", "weiter (continue)": "weiter",
    FIELD: "Simulationsfläche", PANEL: "Startwerte und Ablaufsteuerung",
    IDLE: "Bereit. Keine Kugeln auf dem Feld",
    STARTED: (f"Läuft. Kugel 1 bei x 101, y 210, Geschwindigkeit x 8, y 0 Pixel pro Takt; "
              f"Kugel 2 bei x 521, y 190, Geschwindigkeit x {MINUS}8, y 0 Pixel pro Takt"),
    RUNNING: "Läuft. Kugel 1 bei ", PAUSED: "Angehalten. Kugel 1 bei ",
}


def use_german():
    """Puts every expected text above into German."""
    global SPIN_EDITS, BUTTONS, FIELD, PANEL, IDLE, STARTED, RUNNING, PAUSED
    SPIN_EDITS = [(GERMAN[name], GERMAN[description], *rest)
                  for name, description, *rest in SPIN_EDITS]
    BUTTONS = [GERMAN[name] for name in BUTTONS]
    FIELD, PANEL, IDLE, STARTED, RUNNING, PAUSED = (
        GERMAN[text] for text in (FIELD, PANEL, IDLE, STARTED, RUNNING, PAUSED))


class Reader:
    """What a screen reader does: finds the program on the bus, reads its objects, listens to
    its events and pumps them in, and acts through Action, Value and EditableText."""

    def __init__(self, pyatspi, glib):
        self.pyatspi = pyatspi
        self.context = glib.MainContext.default()
        self.events = []
        # One listener for all: pyatspi keeps one registration per callback.
        pyatspi.Registry.registerEventListener(
            self.events.append, "object:property-change:accessible-description",
            "object:property-change:accessible-value", "object:text-changed")

    def pump(self, seconds=0.0):
        deadline = time.monotonic() + seconds
        while True:
            while self.context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.01)

    def wait(self, what, test, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            result = test()
            if result or time.monotonic() > deadline:
                check(result, f"{what}: not within {timeout} s")
                return result
            time.sleep(0.02)

    def application(self, name):
        def find():
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == name:
                    return app
            return None
        return self.wait(f"application {name} on the accessibility bus", find, 20)

    def take_events(self, kind, source=None):
        taken = [e for e in self.events
                 if e.type.startswith(kind) and (source is None or e.source == source)]
        self.events[:] = [e for e in self.events if e not in taken]  # the listener's list
        return taken

    @staticmethod
    def description(acc):
        acc.clear_cache()  # the value as the program has it now, not as the client cached it
        return acc.description

    @staticmethod
    def text(acc):
        acc.clear_cache()
        return acc.queryText().getText(0, -1)

    @staticmethod
    def value(acc):
        return acc.queryValue().currentValue

    def act(self, acc, action):
        actions = acc.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        check(action in names, f"{acc.name}: no action {action} among {names}")
        check(actions.doAction(names.index(action)), f"{acc.name}: {action} failed")

    def has(self, acc, state):
        acc.clear_cache()
        return acc.getState().contains(state)

    def relation_targets(self, acc, relation):
        return [r.getTarget(i) for r in acc.getRelationSet() if r.getRelationType() == relation
                for i in range(r.getNTargets())]


def check_tree(reader, app):
    """Roles, names, descriptions, values, ranges and relations, as a screen reader reads
    them; returns the objects by name."""
    p = reader.pyatspi
    check(app.childCount == 1, f"{app.childCount} top-level objects, expected the window")
    window = app[0]
    check((window.getRole(), window.name) == (p.ROLE_FRAME, "Simulationsfeld"),
          f"the window reads as {window.getRoleName()} {window.name!r}, expected a frame "
          "named Simulationsfeld")
    # Beside the field and the panel, the notification that announces the run, nameless
    # until the first Start.
    children = {c.name: c for c in window}
    check(sorted(children) == sorted(["", FIELD, PANEL]), f"the window holds {sorted(children)}")
    field, panel = children[FIELD], children[PANEL]
    check(children[""].getRole() == p.ROLE_NOTIFICATION,
          f"the nameless child reads as {children[''].getRoleName()}")
    check(field.getRole() == p.ROLE_IMAGE, f"the field reads as {field.getRoleName()}")
    check(reader.description(field) == IDLE, f"the idle field says {field.description!r}")
    check(panel.getRole() == p.ROLE_PANEL, f"the panel reads as {panel.getRoleName()}")

    kids = list(panel)
    spins = [k for k in kids if k.getRole() == p.ROLE_SPIN_BUTTON]
    labels = [k for k in kids if k.getRole() == p.ROLE_LABEL]
    buttons = [k for k in kids if k.getRole() == p.ROLE_PUSH_BUTTON]
    check(len(kids) == len(spins) + len(labels) + len(buttons),
          f"the panel holds something else: {[k.getRoleName() for k in kids]}")
    check([s.name for s in spins] == [row[0] for row in SPIN_EDITS],
          f"spin buttons {[s.name for s in spins]}")
    check([b.name for b in buttons] == BUTTONS, f"buttons {[b.name for b in buttons]}")
    check(sorted(label.name for label in labels) == sorted(row[5] for row in SPIN_EDITS),
          f"labels {[label.name for label in labels]}")
    for label in labels:
        label_for = reader.relation_targets(label, p.RELATION_LABEL_FOR)
        check(label_for == [], f"the label {label.name!r} is the label of "
              f"{[t.name for t in label_for]}")
    for spin, (name, description, default, low, high, caption) in zip(spins, SPIN_EDITS):
        check(spin.description == f"{description}. {IDLE}", f"{name} says {spin.description!r}")
        value = spin.queryValue()
        got = (value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement)
        check(got == (default, low, high, 1),
              f"{name}: value {got}, expected {(default, low, high, 1)}")
        check(reader.text(spin) == str(default).replace("-", "-"),
              f"{name} shows {reader.text(spin)!r}")
        # Label in name: the name begins with the caption as it reads. No relation ties the
        # label to it, or Orca would say the caption before the name, twice.
        check(name.startswith(caption[:-1] + ", "), f"{name} does not begin with {caption!r}")
        by = reader.relation_targets(spin, p.RELATION_LABELLED_BY)
        check(by == [], f"{name} is labelled by {[t.name for t in by]}")
    named = {s.name: s for s in spins}
    named.update({b.name: b for b in buttons})
    named["field"] = field
    named["announcement"] = children[""]
    return named


def run(reader, app, session):
    p = reader.pyatspi
    ui = check_tree(reader, app)
    x1, radius1, x2 = ui[SPIN_EDITS[0][0]], ui[SPIN_EDITS[4][0]], ui[SPIN_EDITS[5][0]]
    start, stop, weiter = (ui[name] for name in BUTTONS)
    field = ui["field"]

    # At start-up the focus is in ball 1's x, its text selected, so that typing replaces it.
    reader.wait("the focus in ball 1's x", lambda: reader.has(x1, p.STATE_FOCUSED))
    text = x1.queryText()
    check(text.getNSelections() == 1 and tuple(text.getSelection(0)) == (0, 3),
          f"ball 1's x opens with selection {[tuple(text.getSelection(i)) for i in range(text.getNSelections())]}")
    check(not reader.has(weiter, p.STATE_SENSITIVE), "weiter is enabled at start-up")

    # Value: written with the clamping of typing and leaving; Increase and Decrease step by 1.
    reader.pump(0.3)  # the program has heard of the listeners
    reader.take_events("")
    value = radius1.queryValue()
    for written, shown in ((900.0, 100), (-5.0, 1), (37.0, 37)):
        value.currentValue = written
        reader.wait(f"ball 1's radius set to {written}", lambda: reader.text(radius1) == str(shown))
        check(reader.value(radius1) == shown, f"radius reads {reader.value(radius1)}")
    for action, shown in (("Increase", 38), ("Decrease", 37), ("Decrease", 36)):
        reader.act(radius1, action)
        reader.wait(f"{action} on ball 1's radius", lambda: reader.text(radius1) == str(shown))
    reader.act(x1, "Increase")
    reader.wait("Increase on ball 1's x", lambda: reader.text(x1) == "101")
    reader.pump(0.2)
    check(reader.take_events("object:property-change:accessible-value", radius1),
          "no value-change event for the radius")
    check(reader.take_events("object:text-changed", radius1),
          "no text-changed event for the radius")
    # A new text that holds the same integer is news to the text, not to the value: a screen
    # reader that hears of a new value says the number again.
    radius1.queryEditableText().setTextContents(" 036")
    reader.wait("' 036' in ball 1's radius", lambda: reader.text(radius1) == " 036")
    reader.pump(0.2)
    check(reader.take_events("object:text-changed", radius1),
          "no text-changed event for ' 036' in the radius")
    same = reader.take_events("object:property-change:accessible-value", radius1)
    check(not same, f"{len(same)} value-change events for ' 036' in a radius of 36")

    # An assistive tool writes 900 into ball 2's x, which never had the focus: Start uses 521,
    # the box shows it, and the field says where the balls are.
    check(not reader.has(x2, p.STATE_FOCUSED), "ball 2's x has the focus")
    x2.queryEditableText().setTextContents("900")
    reader.wait("900 in ball 2's x", lambda: reader.text(x2) == "900")
    check(reader.value(x2) == 900, f"ball 2's x reads {reader.value(x2)} with 900 in it")
    reader.take_events("")
    reader.act(start, "Press")
    pressed = time.monotonic()
    started = STARTED
    # The field's state, then the numbers pupils compare (tested in the unit tests).
    state = lambda: reader.description(field).split(". m1 (")[0]
    reader.wait("the field described at Start", lambda: state() == started)
    check(". m1 (" in reader.description(field), "no numbers after the field's state")
    announcement = ui["announcement"]
    announcement.clear_cache()
    check(announcement.name == started and reader.has(announcement, p.STATE_SHOWING),
          f"Start announced {announcement.name!r}, expected {started!r}, shown")
    check(reader.description(start) == started, f"Start says {start.description!r}")
    check(reader.text(x2) == "521", f"ball 2's x shows {reader.text(x2)!r} after Start")
    reader.pump(0.1)
    # The event names the object that changed; the screen reader then reads it. On a slow
    # machine the first description while running may already have followed (read after the
    # events were taken, so that its own event can only be among them if it came first).
    changes = reader.take_events("object:property-change:accessible-description", field)
    moved_on = state() != started
    check(len(changes) == 1 or (moved_on and len(changes) == 2),
          f"Start raised {len(changes)} description events"
          + (", the field described once more since" if moved_on else ""))

    # Running: described again at most once a second (every two seconds while a control has
    # the focus, which takes its turn), never at the 20 ticks a second.
    reader.wait("a new description while running", lambda: state() != started, 5)
    reader.pump(max(0.0, pressed + 2.5 - time.monotonic()))
    running = time.monotonic() - pressed
    changes = reader.take_events("object:property-change:accessible-description", field)
    check(1 <= len(changes) <= running + 1,
          f"{len(changes)} description events in {running:.1f} s of running, expected about "
          "one a second")
    check(reader.description(field).startswith(RUNNING),
          f"the running field says {field.description!r}")

    # Stop: paused, and said so at once.
    reader.act(stop, "Press")
    reader.wait("the field described at Stop",
                lambda: reader.description(field).startswith(PAUSED))
    reader.wait("weiter enabled", lambda: reader.has(weiter, p.STATE_SENSITIVE))

    # weiter by the keyboard alone: Tab from Stop, Space. It disables itself and hands the
    # focus to Stop, the next thing to do.
    reader.wait("the focus on Stop", lambda: reader.has(stop, p.STATE_FOCUSED))
    session.xdotool("key", "Tab")
    reader.wait("the focus on weiter", lambda: reader.has(weiter, p.STATE_FOCUSED))
    session.xdotool("key", "space")
    reader.wait("the field described at weiter",
                lambda: reader.description(field).startswith(RUNNING))
    reader.wait("the focus on Stop after weiter", lambda: reader.has(stop, p.STATE_FOCUSED))
    check(not reader.has(weiter, p.STATE_SENSITIVE), "weiter stayed enabled")
    check(not reader.has(x1, p.STATE_FOCUSED), "the focus went to ball 1's x")
    reader.act(stop, "Press")
    reader.wait("paused again", lambda: reader.description(field).startswith(PAUSED))
    session.alive()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    lang = sys.argv[2] if len(sys.argv) == 3 else "C.UTF-8"
    if lang.startswith("de"):
        use_german()

    def body(session):
        session.start_x()
        bus = start_accessibility(session)
        # pyatspi finds the buses through the environment when it is imported.
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                     "GSETTINGS_BACKEND"):
            os.environ[name] = session.env[name]
        os.environ["AT_SPI_BUS_ADDRESS"] = bus
        import pyatspi
        from gi.repository import GLib

        reader = Reader(pyatspi, GLib)
        # The locale alone, whatever the caller's is.
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            session.env.pop(name, None)
        session.env["LANG"] = lang
        session.start_program(program)
        run(reader, reader.application(os.path.basename(program)), session)

    return run_script(f"accessibility run under LANG={lang}", XSession, body,
                      ("program.log", "atspi.log", "dbus.log"))


if __name__ == "__main__":
    sys.exit(main())
