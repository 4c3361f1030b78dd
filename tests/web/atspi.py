#!/usr/bin/python3
"""The page as a screen reader on Linux reads it in Firefox ESR, WebKitGTK's MiniBrowser or
Chromium: through the desktop's accessibility stack (AT-SPI over D-Bus) with pyatspi, in an
X session of its own with a private session bus, the AT-SPI bus launcher and the registry
daemon (support.sessions). The browser opens the single-file page directly, in a fresh
profile that asks for the given language; the test reads the names, roles, descriptions,
values and ranges of the controls, follows the focus through the tab order, works Start,
Stop and weiter and reads the live region, and writes a start value the way an assistive
tool does, through the Value interface. The expected texts are those of every engine's test
(page_texts.json).

usage: SINGLE=file://... [SIMULATIONSFELD_FIREFOX=...] [SIMULATIONSFELD_MINIBROWSER=...]
       [SIMULATIONSFELD_CHROMIUM=...] /usr/bin/python3 atspi.py firefox|webkit|chromium en|de

pyatspi is Debian's (python3-pyatspi): it imports only into Debian's own /usr/bin/python3.
"""

import json
import os
import signal
import subprocess
import sys
import time
import traceback

from e2e.accessibility import Reader
from support.checks import Failure, check
from support.processes import children, start_time, stop
from support.sessions import XSession, run_script, start_accessibility

PAGE_TEXTS = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                         "page_texts.json"), encoding="utf-8"))
FIREFOX = os.environ.get("SIMULATIONSFELD_FIREFOX", "firefox-esr")
MINIBROWSER = os.environ.get("SIMULATIONSFELD_MINIBROWSER",
                             "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")
# The locale MiniBrowser runs under for each language: WebKitGTK takes the page's languages
# (navigator.languages) from the process's locale, and the machine need not have it, so the
# test compiles it into its own folder (LOCPATH).
WEBKIT_LOCALES = {"en": "en_GB", "de": "de_DE"}
# What an assistive tool writes into ball 1's x through the Value interface.
WRITTEN = 123

# Where each engine takes a number written through the Value interface of the page's spin
# button (an <input type=text role=spinbutton> with aria-valuenow/min/max): into a spin
# button with the focus, into one without, or neither. Where it takes it, it puts it into the
# field as text with an input event, as if typed; where not, the field, its attributes and
# the page's events stay as they were, and there is nothing the page could follow.
TAKES_VALUE = {"firefox": (), "webkit": ("focused",), "chromium": ("focused", "unfocused")}
# Whether the spin button offers the Text interface (WebKit's has neither Text nor
# EditableText: its text is not readable there, only its value).
HAS_TEXT = {"firefox": True, "webkit": False, "chromium": True}
# Whether the engine ties each <label> to its spin button (label-for and labelled-by), which
# Chromium and WebKit leave out of their AT-SPI trees.
LABEL_RELATIONS = {"firefox": True, "webkit": False, "chromium": False}
# Whether the engine gives the page's language (<html lang>) as its objects' locale and its
# texts' language attribute.
LANGUAGE_GIVEN = {"firefox": True, "webkit": False, "chromium": False}


def range_text(texts, low, high, per_tick):
    return (texts["range"].replace("{min}", str(low)).replace("{max}", str(high))
            .replace("{unit}", texts["units"][1 if per_tick else 0]))


def firefox_command(session, language, url):
    """A fresh profile that asks for the language and opens nothing but the page: no first-run
    pages, no updates or reports, no new tab made in the background."""
    profile = session.log_path("profile")
    os.makedirs(profile, exist_ok=True)
    prefs = {
        "intl.accept_languages": PAGE_TEXTS["browserLanguages"][language],
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.aboutwelcome.enabled": False,
        "browser.newtab.preload": False,
        "app.update.auto": False,
        "app.update.enabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "browser.translations.automaticallyPopup": False,
        # One content process for the one page, and no background fetches: less to start
        # on a busy machine.
        "fission.autostart": False,
        "dom.ipc.processCount": 1,
        "dom.ipc.processPrelaunch.enabled": False,
        "browser.safebrowsing.malware.enabled": False,
        "browser.safebrowsing.phishing.enabled": False,
        "browser.safebrowsing.downloads.enabled": False,
        "browser.safebrowsing.update.enabled": False,
        "extensions.update.enabled": False,
        "extensions.systemAddon.update.enabled": False,
        "app.normandy.enabled": False,
        "browser.region.update.enabled": False,
        "browser.search.update": False,
        "media.gmp-manager.updateEnabled": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        "toolkit.telemetry.enabled": False,
        "datareporting.healthreport.uploadEnabled": False,
    }
    with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
        for name, value in prefs.items():
            f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    return [FIREFOX, "--no-remote", "--profile", profile, "--kiosk", url]


def webkit_command(session, language, url):
    locale = WEBKIT_LOCALES[language]
    folder = session.log_path("locale")
    os.makedirs(folder, exist_ok=True)
    made = subprocess.run(["localedef", "-i", locale, "-f", "UTF-8",
                           os.path.join(folder, f"{locale}.UTF-8")],
                          capture_output=True, text=True, timeout=60)
    check(made.returncode == 0, f"localedef {locale}: {made.stderr.strip()}")
    session.env["LOCPATH"] = folder
    session.env["LANG"] = f"{locale}.UTF-8"
    return [MINIBROWSER, "--enable-write-console-messages-to-stdout=true", url]


def chromium_command(session, language, url):
    chromium = os.environ.get("SIMULATIONSFELD_CHROMIUM", "chromium")
    command = [chromium, "--force-renderer-accessibility", "--kiosk",
               f"--user-data-dir={session.log_path('chromium')}",
               f"--accept-lang={PAGE_TEXTS['browserLanguages'][language]}",
               "--no-first-run", "--no-default-browser-check", "--disable-gpu",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--disable-features=Translate,MediaRouter", "--password-store=basic"]
    if os.getuid() == 0:
        command.append("--no-sandbox")
    return [*command, url]


COMMANDS = {"firefox": firefox_command, "webkit": webkit_command, "chromium": chromium_command}


def screen_reader_on(session):
    """Says on the bus that a screen reader runs, as Orca does: the browsers then expose
    their pages."""
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:ScreenReaderEnabled",
                    "variant:boolean:true"],
                   env=session.env, check=True, capture_output=True, timeout=20)


def stop_browser(browser, timeout=10):
    """Ends the browser and the processes it started (its content, network and GPU
    processes), by their ids, and waits until they are gone, so that none still writes into
    the run's folder when it is removed."""
    started = []

    def collect(pid):
        try:
            kids = children(pid)
        except OSError:  # gone already
            return
        for kid in kids:
            started.append((kid, start_time(kid)))
            collect(kid)
    collect(browser.pid)
    stop(browser)
    deadline = time.monotonic() + timeout
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid, began in started:
            if began is not None and start_time(pid) == began:
                os.kill(pid, sig)
        while any(began is not None and start_time(pid) == began for pid, began in started):
            if time.monotonic() > deadline:
                break
            time.sleep(0.05)
        else:
            return


def descendants(node, depth=0):
    """The node and every object under it, in document order."""
    if node is None or depth > 60:
        return
    yield node
    for i in range(node.childCount):
        yield from descendants(node.getChildAtIndex(i), depth + 1)


def attributes(node):
    return dict(a.split(":", 1) for a in node.getAttributes() if ":" in a)


def find_document(reader, name):
    """The page's document, once the browser has put it with its form on the bus."""
    p = reader.pyatspi

    def find():
        for app in p.Registry.getDesktop(0):
            if app is None:
                continue
            try:
                for node in descendants(app):
                    if node.getRole() == p.ROLE_DOCUMENT_WEB and node.name == name and any(
                            n.getRole() == p.ROLE_PUSH_BUTTON for n in descendants(node)):
                        return node
            except Exception:  # an object that went away while it was read; look again
                continue
        return None
    return reader.wait(f"a document {name} with its buttons on the accessibility bus", find, 60)


def read_tree(reader, engine, language, texts, bus_error, attempts=3):
    """check_tree on the page's document once it is on the bus. The browser may still be
    replacing objects of the page it has just put there: an object that goes away while it is
    read (a D-Bus error, not a wrong reading) means reading the tree again."""
    for attempt in range(attempts):
        document = find_document(reader, texts["document"])
        try:
            return check_tree(reader, engine, language, document, texts)
        except bus_error as error:
            if attempt == attempts - 1:
                raise
            print(f"atspi: reading the tree again after {error}", file=sys.stderr)
            time.sleep(0.5)
    return None


def check_tree(reader, engine, language, document, texts):
    """Roles, names, descriptions, values and ranges as a screen reader reads them; returns
    the objects of the page by name."""
    p = reader.pyatspi
    nodes = list(descendants(document))

    def one(what, test):
        found = [n for n in nodes if test(n)]
        check(len(found) == 1, f"{len(found)} {what}, expected one")
        return found[0]

    main = one("main landmarks", lambda n: attributes(n).get("xml-roles") == "main")
    check((main.getRole(), main.name) == (p.ROLE_LANDMARK, texts["document"]),
          f"the main landmark reads as {main.getRoleName()} {main.name!r}")
    group = one(f"groups {texts['group']!r}", lambda n: n.name == texts["group"])
    check(group.getRole() == p.ROLE_PANEL and attributes(group).get("xml-roles") == "group",
          f"{texts['group']!r} reads as {group.getRoleName()} {attributes(group)}")
    field = one(f"images {texts['field']!r}",
                lambda n: n.getRole() == p.ROLE_IMAGE and n.name == texts["field"])
    check(reader.description(field) == texts["idle"], f"the idle field says {field.description!r}")

    spins = {n.name: n for n in nodes if n.getRole() == p.ROLE_SPIN_BUTTON}
    check(sorted(spins) == sorted(texts["spinEdits"]), f"spin buttons {sorted(spins)}")
    for name, (caption, shown, low, high, per_tick) in zip(texts["spinEdits"],
                                                           PAGE_TEXTS["spinEdits"]):
        spin = spins[name]
        value = spin.queryValue()
        got = (value.currentValue, value.minimumValue, value.maximumValue, spin.description)
        expected = (float(shown), low, high, f"{range_text(texts, low, high, per_tick)}. "
                    f"{texts['idle']}")
        check(got == expected, f"{name}: value, range, description {got}, expected {expected}")
        if HAS_TEXT[engine]:
            check(reader.text(spin) == shown, f"{name} shows {reader.text(spin)!r}")
        # Label in name: the spin button's name begins with its label's caption.
        check(name.startswith(caption[:-1] + ", "), f"{name} does not begin with {caption!r}")
    labels = [n for n in descendants(group) if n.getRole() == p.ROLE_LABEL]
    captions = sorted(reader.text(label) for label in labels)
    check(captions == sorted(row[0] for row in PAGE_TEXTS["spinEdits"]),
          f"the labels say {captions}")
    for label in labels:
        caption = reader.text(label)
        label_for = [t.name for t in reader.relation_targets(label, p.RELATION_LABEL_FOR)]
        if LABEL_RELATIONS[engine]:
            check(len(label_for) == 1 and label_for[0] in spins
                  and label_for[0].startswith(caption[:-1] + ", "),
                  f"the label {caption!r} labels {label_for}")
            by = [t.name for t in reader.relation_targets(spins[label_for[0]],
                                                          p.RELATION_LABELLED_BY)]
            check(by == [caption], f"{label_for[0]} is labelled by {by}")
        else:
            check(label_for == [], f"the label {caption!r} labels {label_for}")

    buttons = [n for n in descendants(group) if n.getRole() == p.ROLE_PUSH_BUTTON]
    check([b.name for b in buttons] == texts["buttons"], f"buttons {[b.name for b in buttons]}")
    check(not reader.has(buttons[2], p.STATE_SENSITIVE), f"{buttons[2].name} is enabled at first")
    status = one("status bars", lambda n: n.getRole() == p.ROLE_STATUS_BAR)
    check(attributes(status).get("live") == "polite",
          f"the status bar's attributes {attributes(status)}, expected a polite live region")
    check(reader.text(status) == "", f"the live region says {reader.text(status)!r} at first")
    if LANGUAGE_GIVEN[engine]:
        # The language a screen reader picks its voice by, on the document and on what it
        # reads: the field, a spin button and its text, the live region.
        x1 = spins[texts["spinEdits"][0]]
        for what, node in (("the document", document), ("the field", field), (x1.name, x1),
                           ("the live region", status)):
            check(node.get_object_locale() == language,
                  f"{what}'s language is {node.get_object_locale()!r}, expected {language!r}")
        said = [a for a in x1.queryText().getAttributeRun(0, True)[0]
                if a.startswith("language:")]
        check(said == [f"language:{language}"], f"{x1.name}'s text is in {said}")
    named = dict(spins)
    named.update({b.name: b for b in buttons})
    named.update(field=field, status=status)
    return named


def check_focus(reader, session, ui, texts):
    """The focus on the first tab stop when the page opens, then the tab order by Tab."""
    p = reader.pyatspi
    controls = [*texts["spinEdits"], *texts["buttons"]]

    def focused():
        have = [name for name in controls if reader.has(ui[name], p.STATE_FOCUSED)]
        return have[0] if len(have) == 1 else None

    visited = []
    for step in range(len(PAGE_TEXTS["tabOrder"])):
        before = visited[-1] if visited else None
        visited.append(wait_for(reader, f"the focus on the next control after {visited}", focused,
                                lambda name: name not in (None, before)))
        session.xdotool("key", "Tab")
    check(visited == [controls[i] for i in PAGE_TEXTS["tabOrder"]],
          f"the focus by Tab visits {visited}")


def check_live_region(reader, ui, texts):
    """Start, Stop and weiter said through the live region; the field described when paused."""
    start, stop, weiter = (ui[name] for name in texts["buttons"])
    for button, said in ((start, texts["started"]), (stop, texts["paused"]),
                         (weiter, texts["resumed"]), (stop, texts["paused"])):
        reader.act(button, "press")
        wait_for(reader, f"the live region after {button.name}", lambda: reader.text(ui["status"]),
                 lambda text: text == said)
    wait_for(reader, "the field described as paused", lambda: reader.description(ui["field"]),
             lambda text: text.startswith(texts["pausedField"]))


def check_written_value(reader, session, engine, ui, texts):
    """Ball 1's x written by an assistive tool through Value, first without the focus on it,
    then with it (as a screen reader writes into the object it is on): where the engine takes
    it, the field shows and the page reads it as if typed; where not, both stay as they were.
    Firefox takes no text written through EditableText either, so its user types the number.
    Start then says ball 1 starts from it."""
    p = reader.pyatspi
    x1 = ui[texts["spinEdits"][0]]

    def through_value(number):
        x1.queryValue().currentValue = number

    def write(number, focus, how=through_value):
        how(number)
        if focus in TAKES_VALUE[engine]:
            wait_for(reader, f"ball 1's x reading {number} written {focus}",
                     lambda: reader.value(x1), lambda value: value == number)
            if HAS_TEXT[engine]:
                check(reader.text(x1) == str(number),
                      f"ball 1's x shows {reader.text(x1)!r} with {number} written {focus}")
            return True
        reader.pump(0.5)
        shown = reader.text(x1) if HAS_TEXT[engine] else str(int(reader.value(x1)))
        check((reader.value(x1), shown) == (100, "100"),
              f"ball 1's x took {number} written {focus}: it reads {reader.value(x1)}, shows "
              f"{shown!r}")
        return False

    check(not reader.has(x1, p.STATE_FOCUSED), "ball 1's x has the focus after Stop")
    if write(WRITTEN - 1, "unfocused"):
        through_value(100)
        wait_for(reader, "ball 1's x back at 100", lambda: reader.value(x1), lambda v: v == 100)
    x1.queryComponent().grabFocus()
    wait_for(reader, "the focus on ball 1's x", lambda: reader.has(x1, p.STATE_FOCUSED),
             lambda focused: focused)
    if not write(WRITTEN, "focused"):
        if HAS_TEXT[engine]:
            write(WRITTEN, "as text",
                  lambda number: x1.queryEditableText().setTextContents(str(number)))
        session.xdotool("key", "ctrl+a", "type", str(WRITTEN))
        wait_for(reader, f"ball 1's x reading {WRITTEN} once typed", lambda: reader.value(x1),
                 lambda value: value == WRITTEN)
    # Ball 1 starts from the written x.
    started = texts["started"].replace(" 100,", f" {WRITTEN},", 1)
    reader.act(ui[texts["buttons"][0]], "press")
    wait_for(reader, "the live region after Start", lambda: reader.text(ui["status"]),
             lambda said: said == started)


def wait_for(reader, what, read, test, timeout=10):
    """Waits until test holds on what read() gives; a timeout fails with the last reading."""
    last = []

    def holds():
        last[:] = [read()]
        return test(last[0])
    try:
        reader.wait(what, holds, timeout)
    except Failure:
        raise Failure(f"{what}: not within {timeout} s (last {last[0]!r})") from None
    return last[0]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in COMMANDS or sys.argv[2] not in PAGE_TEXTS["texts"]:
        sys.exit(__doc__)
    engine, language = sys.argv[1:]
    texts = PAGE_TEXTS["texts"][language]
    url = os.environ.get("SINGLE")
    if not url:
        sys.exit("SINGLE=file://... names the single-file page")

    def body(session):
        session.start_x()
        bus = start_accessibility(session)
        screen_reader_on(session)
        # pyatspi finds the buses through the environment when it is imported.
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                     "GSETTINGS_BACKEND"):
            os.environ[name] = session.env[name]
        os.environ["AT_SPI_BUS_ADDRESS"] = bus
        import pyatspi
        from gi.repository import GLib

        reader = Reader(pyatspi, GLib)
        # A home, caches and settings of the run's own, and no language but the test's.
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"):
            session.env.pop(name, None)
        session.env["LANG"] = "C.UTF-8"
        session.env["HOME"] = session.workdir
        for name, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                             ("XDG_DATA_HOME", "data")):
            session.env[name] = session.log_path(folder)
        browser = session.spawn(COMMANDS[engine](session, language, url), "browser.log")
        try:
            ui = read_tree(reader, engine, language, texts, GLib.Error)
            # No window manager gives the browser's window the keyboard: the test does.
            session.wid = session.find_window(f"{texts['document']}.*", timeout=20)
            session.xdotool("windowfocus", "--sync", session.wid)
            check_focus(reader, session, ui, texts)
            check_live_region(reader, ui, texts)
            check_written_value(reader, session, engine, ui, texts)
        finally:
            stop_browser(browser)

    def guarded(session):
        try:
            body(session)
        except Failure:
            raise
        except Exception as error:  # a D-Bus error from the browser's objects, for one
            # Where in this script: the line that read the object.
            frames = traceback.extract_tb(error.__traceback__)
            here = os.path.abspath(__file__)
            where = [f for f in frames if os.path.abspath(f.filename) == here][-1]
            raise Failure(f"{type(error).__name__}: {error} (in {where.name}, line {where.lineno}: "
                          f"{where.line})") from error

    return run_script(f"the page on AT-SPI in {engine} ({language})", XSession, guarded,
                      ("browser.log", "atspi.log", "dbus.log"))


if __name__ == "__main__":
    sys.exit(main())
