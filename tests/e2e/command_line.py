#!/usr/bin/env python3
"""The real program's command line and its start without a display, in an empty environment:
--help and --version, wrong options and start values (status 2), a record's name that cannot
be written (status 2, the true reason), no display, a dead display and one that does not
answer (status 1). Each ends on its own with one plain line: no window, no abort, no core.

usage: command_line.py PROGRAM
Only the Python standard library is used.
"""

import os
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time

NO_DISPLAY_HINT = ". It needs a desktop session, or ssh -X."


class OneLineStarting(str):
    """An expected standard error of one line that starts with this text."""


def free_x_display():
    """A display number with no X server: neither its socket file nor its abstract socket."""
    for number in range(900, 1000):
        path = f"/tmp/.X11-unix/X{number}"
        if os.path.exists(path) or os.path.exists(f"/tmp/.X{number}-lock") or not tcp_free(number):
            continue
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect("\0" + path)
        except OSError:
            return number
        finally:
            probe.close()
    raise SystemExit("no free X display number between 900 and 999")


def silent_x_server():
    """A TCP port where an X server would listen, that accepts and never answers (away from
    the dead display's numbers: libxcb tries TCP on localhost when the local socket fails)."""
    for number in range(1100, 1200):
        listener = socket.socket()
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        listener.listen(1)
        return listener, number
    raise SystemExit("no free port for a silent X server")


def slow_x_server(delay):
    """A TCP port where an X server takes `delay` seconds to refuse the connection, as one
    over a slow link may: the program waits for the answer and gives the server's reason."""
    import threading
    for number in range(1200, 1300):
        listener = socket.socket()
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        listener.listen(4)

        def serve():
            while True:
                try:
                    client, _ = listener.accept()
                except OSError:
                    return
                time.sleep(delay)
                reason = b"too\x1b[31m slow"  # a server's words, shown safely
                padded = reason + b"\0" * (-len(reason) % 4)
                # a failed connection setup: status 0, the reason's length, protocol 11.0
                client.sendall(bytes([0, len(reason)]) + (11).to_bytes(2, "little")
                               + (0).to_bytes(2, "little")
                               + (len(padded) // 4).to_bytes(2, "little") + padded)
                client.close()

        threading.Thread(target=serve, daemon=True).start()
        return listener, number
    raise SystemExit("no free port for a slow X server")


def killed_while_waiting(program):
    """SIGTERM, SIGINT and SIGHUP to the program while an X server keeps it waiting: it ends,
    and no process of its own (the display check's helper) is left behind."""
    import signal
    failures = []
    listener, number = silent_x_server()
    listener.settimeout(10)
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        # A session of its own: whatever the program started stays in its process group.
        proc = subprocess.Popen([program], env={"DISPLAY": f"127.0.0.1:{number}"},
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            waiting, _ = listener.accept()  # the display check is connected and waits
        except OSError:
            proc.kill()
            proc.wait()
            failures.append(f"{sig.name}: the program never connected to the silent display")
            continue
        os.kill(proc.pid, sig)
        status = proc.wait(timeout=10)
        deadline = time.monotonic() + 3
        left = True
        while left and time.monotonic() < deadline:
            try:
                os.killpg(proc.pid, 0)
                time.sleep(0.05)
            except ProcessLookupError:
                left = False
        waiting.close()
        if left:
            os.killpg(proc.pid, signal.SIGKILL)
            failures.append(f"{sig.name}: a process of the program outlived it")
        if status != -sig:
            failures.append(f"{sig.name}: status {status}, expected death by the signal")
    listener.close()
    return failures


def tcp_free(number):
    probe = socket.socket()
    try:
        probe.connect(("127.0.0.1", 6000 + number))
        return False
    except OSError:
        return True
    finally:
        probe.close()


def free_major(section):
    """A major device number no driver of this machine has (from Linux's ranges for local
    use): a node of it leads nowhere, whatever a faulty program does with it."""
    used, inside = set(), False
    with open("/proc/devices") as devices:
        for line in devices:
            if line.endswith("devices:\n"):
                inside = line.startswith(section)
            elif inside and line.strip():
                used.add(int(line.split()[0]))
    return next(major for major in (60, 61, 62, 63, 120, 121, 122, 123) if major not in used)


def record_names(folder):
    """Names for --record in folder (the cases' working folder), and the cases that need
    them: the true reason for each name that cannot be written, in one line, before any
    window; a FIFO with no reader is looked at, not opened (the program goes on to look for
    a display). Device nodes of the test's own need root: without it those cases are left
    out, and said so."""
    usage = "simulationsfeld: --record: "
    os.symlink("nowhere.csv", os.path.join(folder, "dangling.csv"))
    os.mkfifo(os.path.join(folder, "run.fifo"))
    no_display = "simulationsfeld: no display: DISPLAY is not set" + NO_DISPLAY_HINT
    german = {"LANG": "de_DE.UTF-8"}
    cases = [
        ("second --record", ["--record", "/no/such/a.csv", "--record", "b.csv"], {}, 2, "",
         usage + "give it once: one file takes every run"),
        ("record through a dangling link", ["--record", "dangling.csv"], {}, 2, "",
         usage + "cannot write dangling.csv: it is a symbolic link to nothing"),
        ("German dangling link", ["--record", "dangling.csv"], german, 2, "",
         usage + "dangling.csv kann nicht geschrieben werden: das ist eine symbolische "
         "Verknüpfung ins Leere"),
        ("record to /proc/self/mem", ["--record", "/proc/self/mem"], {}, 2, "",
         usage + "cannot write /proc/self/mem: it is one of the system's own files (/proc, "
         "/sys), which hold no data"),
        ("record name too long", ["--record", "x" * 300], {}, 2, "",
         usage + "cannot write " + "x" * 60 + "\u2026: the name is too long"),
        ("record name not UTF-8", ["--record", "/no/such/lat\udce9.csv"], {}, 2, "",
         usage + "cannot write /no/such/lat\\xE9.csv: the folder does not exist"),
        ("record to a FIFO with no reader", ["--record", "run.fifo"], {}, 1, "", no_display),
        ("record to /dev/stdout", ["--record", "/dev/stdout"], {}, 1, "", no_display),
    ]
    # Nodes of the test's own, never the machine's: of numbers no driver has, and of the
    # null, zero and full devices' numbers, which nothing a program does to them can harm.
    try:
        for name, kind, major, minor in (("disk", stat.S_IFBLK, free_major("Block"), 0),
                                         ("device", stat.S_IFCHR, free_major("Character"), 0),
                                         ("null", stat.S_IFCHR, 1, 3),
                                         ("zero", stat.S_IFCHR, 1, 5),
                                         ("full", stat.S_IFCHR, 1, 7)):
            os.mknod(os.path.join(folder, name), 0o600 | kind, os.makedev(major, minor))
    except PermissionError:
        print("without root: no device node of the test's own, its cases left out")
        return cases
    os.symlink("disk", os.path.join(folder, "to-disk.csv"))
    return cases + [
        ("record to a block device", ["--record", "disk"], {}, 2, "",
         usage + "cannot write disk: it is a disk (a block device)"),
        ("record through a link to a block device", ["--record", "to-disk.csv"], {}, 2, "",
         usage + "cannot write to-disk.csv: it is a disk (a block device)"),
        ("record to a device", ["--record", "device"], {}, 2, "",
         usage + "cannot write device: it is a device"),
        ("record to a full device", ["--record", "full"], {}, 2, "",
         usage + "cannot write full: it is a device"),
        ("German record to a zero device", ["--record", "zero"], german, 2, "",
         usage + "zero kann nicht geschrieben werden: das ist ein Gerät"),
        ("record to a null device", ["--record", "null"], {}, 1, "", no_display),
    ]


def help_texts(program):
    """--help and --help-all in German and, under a French locale, in English: every line
    Qt writes and every one of the program's, in the one language."""
    expected = {
        "de_DE.UTF-8": (
            ["Optionen:", "Zeigt Hilfe zu den Kommandozeilenoptionen an.",
             "Zeigt Hilfe einschließlich Qt-spezifischer Optionen", "Zeigt Versionsinformation an.",
             "Startwerte der Kugel 1: Mittelpunkt x (0..521)", "in Pixel pro Takt, Radius r",
             "Startwerte der Kugel 2", "Drückt „Start“, sobald das Fenster angezeigt wird."],
            ["Optionen von Qt, an Qt weitergereicht:", "-platform WERT"],
            ["Usage", "Options", "Displays", "Start values", "pixels", "Presses", "VALUE"]),
        "fr_FR.UTF-8": (
            ["Options:", "Displays help on commandline options.",
             "Displays help including Qt specific options.", "Displays version information.",
             "Start values of ball 1: centre x (0..521)", "Presses \"Start\" once the window"],
            ["Qt's own options, passed on to Qt:", "-platform VALUE"],
            ["Aufruf", "Optionen", "Zeigt", "Kugel", "Pixel pro", "WERT"]),
    }
    failures = []
    for lang, (help_lines, all_lines, foreign) in expected.items():
        for option, wanted in (("--help", help_lines), ("--help-all", help_lines + all_lines)):
            run = subprocess.run([program, option], env={"LANG": lang}, capture_output=True,
                                 text=True, timeout=30)
            # The help wraps its descriptions: compare with the lines joined.
            text = " ".join(run.stdout.split())
            missing = [line for line in wanted if " ".join(line.split()) not in text]
            stray = [word for word in foreign if word in run.stdout]
            if run.returncode != 0 or missing or stray:
                failures.append(f"{option} under LANG={lang}: status {run.returncode}, "
                                f"lacks {missing}, has {stray}:\n{run.stdout}")
    return failures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    dead = free_x_display()
    silent, silent_number = silent_x_server()
    slow, slow_number = slow_x_server(2.5)
    runtime = tempfile.mkdtemp(prefix="simulationsfeld-cli-")
    os.chmod(runtime, 0o700)
    wayland = {"QT_QPA_PLATFORM": "wayland", "XDG_RUNTIME_DIR": runtime}

    usage = "simulationsfeld: "
    # Files for Qt's options that name one: a FIFO with no writer, a style sheet just over the
    # bound and one just at it.
    fifo = os.path.join(runtime, "style.fifo")
    os.mkfifo(fifo)
    too_large = os.path.join(runtime, "large.qss")
    at_bound = os.path.join(runtime, "bound.qss")
    for path, size in ((too_large, 1024 * 1024 + 1), (at_bound, 1024 * 1024)):
        with open(path, "w") as sheet:
            sheet.write(" " * size)
    # In German under a German locale, Qt's own lines among them (Qt's translations); in
    # English under every other, French included.
    german = {"LANG": "de_DE.UTF-8"}
    french = {"LANG": "fr_FR.UTF-8"}
    hint_de = ". Das Programm braucht eine Desktop-Sitzung oder ssh -X."
    cases = [
        # (what, arguments, environment, status, stdout starts with, stderr line)
        ("help", ["--help"], {}, 0, "Usage: simulationsfeld [options]", None),
        # Taken: the program goes on to look for a display.
        ("range ends", ["--ball1", "0,0,-20,-20,1", "--ball2", "521,477,20,20,100"], {}, 1, "",
         usage + "no display: DISPLAY is not set" + NO_DISPLAY_HINT),
        # Qt's own failure to start, in one line of ours: its list of plugins follows.
        ("unknown platform", ["-platform", "bogus"], {}, 1, "",
         OneLineStarting(usage + "Qt has no platform plugin bogus; it has ")),
        ("unknown platform with controls", [], {"QT_QPA_PLATFORM": "\x1b[2Jjunk\x07"}, 1, "",
         OneLineStarting(usage + "Qt has no platform plugin \\e[2jjunk\\x07; it has ")),
        ("German unknown platform", ["-platform", "bogus"], {"LANG": "de_DE.UTF-8"}, 1, "",
         OneLineStarting(usage + "Qt hat kein Plattform-Plugin bogus; vorhanden sind ")),
        ("escape in a value", ["--ball1", "1\x1b[31m,2,3,4,5"], {}, 2, "",
         usage + '--ball1: x "1\\e[31m" is not an integer in 0..521'),
        ("return in an argument", ["a\rb\tc"], {}, 2, "",
         usage + "Unexpected argument 'a\\rb\\tc'."),
        # Invisible controls that would reorder or break the line are shown as well.
        ("bidi controls in a value", ["--ball1", "1\u202e2\u2066,2,3,4,5"], {}, 2, "",
         usage + '--ball1: x "1\\u202E2\\u2066" is not an integer in 0..521'),
        ("line separator in an argument", ["a\u2028b\ufeff"], {}, 2, "",
         usage + "Unexpected argument 'a\\u2028b\\uFEFF'."),
        ("long value", ["--ball2", "1," + "9" * 100000 + ",3,4,5"], {}, 2, "",
         usage + "--ball2: y " + "9" * 60 + "\u2026 is outside 0..477"),
        ("control in DISPLAY", [], {"DISPLAY": "\x1b]0;x"}, 1, "",
         usage + "no display: DISPLAY=\\e]0;x names no X display" + NO_DISPLAY_HINT),
        ("scale factor 0", [], {"QT_SCALE_FACTOR": "0"}, 2, "",
         usage + "QT_SCALE_FACTOR=0 is no scale factor Qt can use: give a positive number "
         "such as 1.5"),
        ("scale factor -1", [], {"QT_SCALE_FACTOR": "-1"}, 2, "",
         usage + "QT_SCALE_FACTOR=-1 is no scale factor Qt can use: give a positive number "
         "such as 1.5"),
        ("scale factor nan", [], {"QT_SCALE_FACTOR": "nan"}, 2, "",
         usage + "QT_SCALE_FACTOR=nan is no scale factor Qt can use: give a positive number "
         "such as 1.5"),
        ("scale factor word", [], {"QT_SCALE_FACTOR": "big"}, 2, "",
         usage + "QT_SCALE_FACTOR=big is not a number: give a scale factor such as 1.5"),
        *[(f"scale factor {value}", [], {"QT_SCALE_FACTOR": value}, 2, "",
           usage + f"QT_SCALE_FACTOR={value} gives a scale factor the window cannot be drawn "
           "at: give one from 0.5 to 48.5") for value in ("1e-300", "1e-5", "1e10", "100")],
        ("font DPI 1e9", [], {"QT_FONT_DPI": "1000000000"}, 2, "",
         usage + "QT_FONT_DPI=1000000000 gives a scale factor the window cannot be drawn at: "
         "give one from 0.5 to 48.5"),
        ("slow display", [], {"DISPLAY": f"127.0.0.1:{slow_number}"}, 1, "",
         usage + f"no display: the X display DISPLAY=127.0.0.1:{slow_number} refused the "
         "connection (too\\e[31m slow)" + NO_DISPLAY_HINT),
        # A file Qt reads whole at its start must be a regular one of at most 1 MiB: Qt's own
        # read of /dev/zero grows by gigabytes a second, and of a FIFO hangs before any window.
        ("style sheet /dev/zero", ["-stylesheet", "/dev/zero"], {}, 2, "",
         usage + '-stylesheet: "/dev/zero" is not a regular file'),
        ("style sheet FIFO", ["-stylesheet", fifo], {}, 2, "",
         usage + f'-stylesheet: "{fifo}" is not a regular file'),
        ("style sheet folder", ["-stylesheet=/"], {}, 2, "",
         usage + '-stylesheet: "/" is not a regular file'),
        ("style sheet too large", ["-stylesheet", too_large], {}, 2, "",
         usage + f'-stylesheet: "{too_large}" is larger than 1 MiB'),
        ("style sheet missing", ["-stylesheet", "none.qss"], {}, 2, "",
         usage + '-stylesheet: "none.qss" does not exist'),
        ("window icon FIFO", ["-qwindowicon", fifo], {}, 2, "",
         usage + f'-qwindowicon: "{fifo}" is not a regular file'),
        ("second style sheet", ["-stylesheet", at_bound, "-stylesheet", "/dev/zero"], {}, 2, "",
         usage + '-stylesheet: "/dev/zero" is not a regular file'),
        ("German style sheet /dev/zero", ["-stylesheet", "/dev/zero"], german, 2, "",
         usage + "-stylesheet: „/dev/zero“ ist keine gewöhnliche Datei"),
        # Taken: the program goes on to look for a display.
        ("style sheet at the bound", ["-stylesheet", at_bound, "-qwindowicon", at_bound], {}, 1,
         "", usage + "no display: DISPLAY is not set" + NO_DISPLAY_HINT),
        ("short help", ["-h"], {}, 0, "Usage: simulationsfeld [options]", None),
        ("version", ["--version"], {}, 0, "simulationsfeld 1.", None),
        ("unknown option", ["--bogus"], {}, 2, "", usage + "Unknown option 'bogus'."),
        # A list of unknown options names the first five and counts the rest, as the program
        # writes numbers: one short line however many there are.
        ("five unknown options", ["--a", "--b", "-c", "--d", "--e"], {}, 2, "",
         usage + "Unknown options: a, b, c, d, e."),
        ("six unknown options", ["--a", "--b", "-c", "--d", "--e", "--f\x1b"], {}, 2, "",
         usage + "Unknown options: a, b, c, d, e and 1 more."),
        ("unknown options with controls", ["--a\x1b[2J", "--b\u202e", "--c", "--d", "--e", "--f"],
         {}, 2, "", usage + "Unknown options: a\\e[2J, b\\u202E, c, d, e and 1 more."),
        ("100,000 unknown options", [f"--o{i}" for i in range(100000)], {}, 2, "",
         usage + "Unknown options: o0, o1, o2, o3, o4 and 99,995 more."),
        ("German 100,000 unknown options", [f"--o{i}" for i in range(100000)], german, 2, "",
         usage + "Unbekannte Optionen: o0, o1, o2, o3, o4 und 99.995 weitere."),
        ("unknown options and a missing value", ["--a", "--b", "--ball1"], {}, 2, "",
         usage + "Missing value after '--ball1'."),
        ("missing value", ["--ball1"], {}, 2, "", usage + "Missing value after '--ball1'."),
        ("argument", ["scene.txt"], {}, 2, "", usage + "Unexpected argument 'scene.txt'."),
        ("x out of range", ["--ball1", "900,210,8,0,22"], {}, 2, "",
         usage + "--ball1: x 900 is outside 0..521"),
        ("y out of range", ["--ball2=400,478,-8,0,16"], {}, 2, "",
         usage + "--ball2: y 478 is outside 0..477"),
        ("vy out of range", ["--ball1", "100,210,8,-21,22"], {}, 2, "",
         usage + "--ball1: vy -21 is outside -20..20"),
        ("radius zero", ["--ball2", "400,190,-8,0,0"], {}, 2, "",
         usage + "--ball2: r 0 is outside 1..100"),
        ("beyond int", ["--ball1", "99999999999,210,8,0,22"], {}, 2, "",
         usage + "--ball1: x 99999999999 is outside 0..521"),
        ("not an integer", ["--ball1", "100,210,8.5,0,22"], {}, 2, "",
         usage + '--ball1: vx "8.5" is not an integer in -20..20'),
        ("empty field", ["--ball2", "400,,-8,0,16"], {}, 2, "",
         usage + '--ball2: y "" is not an integer in 0..477'),
        ("four values", ["--ball1", "100,210,8,0"], {}, 2, "",
         usage + '--ball1: "100,210,8,0" is not five integers X,Y,VX,VY,R '
         "(x 0..521, y 0..477, vx -20..20, vy -20..20, r 1..100)"),
        ("six values", ["--ball2", "400,190,-8,0,16,1"], {}, 2, "",
         usage + '--ball2: "400,190,-8,0,16,1" is not five integers X,Y,VX,VY,R '
         "(x 0..521, y 0..477, vx -20..20, vy -20..20, r 1..100)"),
        ("bad value before no display", ["--ball1", "1,2,3,4,500", "--start"], {}, 2, "",
         usage + "--ball1: r 500 is outside 1..100"),
        ("no display", [], {}, 1, "", usage + "no display: DISPLAY is not set" + NO_DISPLAY_HINT),
        ("good values, no display", ["--ball1", "1,2,3,4,5", "--start"], {}, 1, "",
         usage + "no display: DISPLAY is not set" + NO_DISPLAY_HINT),
        ("dead display", [], {"DISPLAY": f":{dead}"}, 1, "",
         usage + f"no display: the X display DISPLAY=:{dead} cannot be opened" + NO_DISPLAY_HINT),
        ("dead -display", ["-display", f":{dead}"], {"DISPLAY": ":0"}, 1, "",
         usage + f"no display: the X display :{dead} cannot be opened" + NO_DISPLAY_HINT),
        ("silent display", [], {"DISPLAY": f"127.0.0.1:{silent_number}"}, 1, "",
         usage + f"no display: the X display DISPLAY=127.0.0.1:{silent_number} does not answer"
         + NO_DISPLAY_HINT),
        ("no compositor", [], wayland, 1, "",
         usage + f"no display: no Wayland compositor answers at {runtime}/wayland-0"
         + NO_DISPLAY_HINT),
        # Every Wayland plugin of Qt's is asked of the compositor alike.
        *[(f"no compositor for {plugin}", [], dict(wayland, QT_QPA_PLATFORM=plugin), 1, "",
           usage + f"no display: no Wayland compositor answers at {runtime}/wayland-0"
           + NO_DISPLAY_HINT)
          for plugin in ("wayland-egl", "wayland-xcomposite-egl",
                         "wayland-egl:option")],
        ("Wayland session, neither", [], {"XDG_SESSION_TYPE": "wayland",
                                          "XDG_RUNTIME_DIR": runtime}, 1, "",
         usage + f"no display: no Wayland compositor answers at {runtime}/wayland-0; "
         "DISPLAY is not set" + NO_DISPLAY_HINT),
        ("neither", [], dict(wayland, QT_QPA_PLATFORM="wayland;xcb"), 1, "",
         usage + f"no display: no Wayland compositor answers at {runtime}/wayland-0; "
         "DISPLAY is not set" + NO_DISPLAY_HINT),
        ("German help", ["--help"], german, 0,
         "Aufruf: simulationsfeld [Optionen]\n"
         "Zwei Kugeln in einem Kasten: Sie prallen von den Wänden und voneinander ab.\n", None),
        ("German unknown option", ["--bogus"], german, 2, "",
         usage + "Unbekannte Option 'bogus'."),
        ("German missing value", ["--ball1"], german, 2, "",
         usage + "Nach '--ball1' fehlt der Wert."),
        ("German argument", ["scene.txt"], german, 2, "",
         usage + "Unerwartetes Argument 'scene.txt'."),
        ("German out of range", ["--ball1", "900,210,8,0,22"], german, 2, "",
         usage + "--ball1: x 900 liegt außerhalb von 0..521"),
        ("German not an integer", ["--ball1", "100,210,8.5,0,22"], german, 2, "",
         usage + "--ball1: vx „8.5“ ist keine ganze Zahl im Bereich -20..20"),
        ("German four values", ["--ball1", "100,210,8,0"], german, 2, "",
         usage + "--ball1: „100,210,8,0“ sind keine fünf ganzen Zahlen X,Y,VX,VY,R "
         "(x 0..521, y 0..477, vx -20..20, vy -20..20, r 1..100)"),
        ("German no display", [], german, 1, "",
         usage + "keine Anzeige: DISPLAY ist nicht gesetzt" + hint_de),
        ("German dead display", [], dict(german, DISPLAY=f":{dead}"), 1, "",
         usage + f"keine Anzeige: die X-Anzeige DISPLAY=:{dead} lässt sich nicht öffnen"
         + hint_de),
        ("German neither", [], dict(wayland, QT_QPA_PLATFORM="wayland;xcb", **german), 1, "",
         usage + f"keine Anzeige: unter {runtime}/wayland-0 antwortet kein Wayland-Compositor; "
         "DISPLAY ist nicht gesetzt" + hint_de),
        ("German in LC_ALL", ["--bogus"], {"LANG": "C", "LC_ALL": "de_AT.UTF-8"}, 2, "",
         usage + "Unbekannte Option 'bogus'."),
        ("French help", ["--help"], french, 0, "Usage: simulationsfeld [options]\n", None),
        ("French unknown option", ["--bogus"], french, 2, "", usage + "Unknown option 'bogus'."),
        ("French no display", [], french, 1, "",
         usage + "no display: DISPLAY is not set" + NO_DISPLAY_HINT),
        *record_names(runtime),
        # A run with no window looks for no display.
        # A million ticks is quick; a million rows are not, under an emulator: the record is
        # taken with fewer.
        ("a million ticks with no display", ["--ticks", "1000000"], {}, 0, "", None),
        ("ticks recorded with no display", ["--ticks", "1000", "--record", "/dev/null"], {}, 0,
         "", None),
        ("ticks with their record on standard output", ["--ticks", "2", "--record", "/dev/stdout"], {}, 0,
         "tick,t (s),x1 (px)", None),
        *[(f"ticks {value}", ["--ticks", value], {}, 2, "",
           usage + f'--ticks: "{value}" is not a number of ticks in 1..1000000')
          for value in ("0", "1000001", "-5", "ten", "")],
        ("German ticks 0", ["--ticks", "0"], german, 2, "",
         usage + "--ticks: „0“ ist keine Anzahl Takte im Bereich 1..1000000"),
        ("ticks with a picture", ["--ticks", "10", "--picture", "field.png"], {}, 0, "", None),
        *[(f"scene {name}", ["--scene", name, "--ticks", "100"], {}, 0, "", None)
          for name in ("head-on", "at-rest", "heavy-light", "light-heavy", "glancing",
                       "overtaking", "momentum")],
        ("scene changed by --ball1", ["--scene", "glancing", "--ball1", ",,,,40", "--ticks", "5"],
         {}, 0, "", None),
        ("unknown scene", ["--scene", "billiards"], {}, 2, "",
         usage + '--scene: "billiards" is no scene: head-on, at-rest, heavy-light, light-heavy, '
         "glancing, overtaking, momentum"),
        ("scene, then a window", ["--scene", "head-on"], {}, 1, "",
         usage + "no display: DISPLAY is not set" + NO_DISPLAY_HINT),
        ("picture not a PNG", ["--picture", "field.jpg"], {}, 2, "",
         usage + '--picture: "field.jpg" ends in neither .png nor .svg'),
        ("second --picture", ["--picture", "a.png", "--picture", "b.png"], {}, 2, "",
         usage + "--picture: give it once: one name takes every picture"),
        ("picture in no folder", ["--picture", "/no/such/field.png"], {}, 2, "",
         usage + "--picture: cannot write /no/such/field.png: the folder does not exist"),
    ]
    failures = []
    began = time.monotonic()
    failures += help_texts(program)
    failures += killed_while_waiting(program)
    for what, args, env, status, out_start, err_line in cases:
        try:
            run = subprocess.run([program, *args], env=env, capture_output=True, text=True,
                                 timeout=30, cwd=runtime)
        except subprocess.TimeoutExpired:
            failures.append(f"{what}: still running after 30 s")
            continue
        problems = []
        if run.returncode != status:
            problems.append(f"exit status {run.returncode}, expected {status}")
        if not run.stdout.startswith(out_start) or (not out_start and run.stdout):
            problems.append(f"standard output {run.stdout[:200]!r}")
        expected_err = "" if err_line is None else err_line + "\n"
        if isinstance(err_line, OneLineStarting):
            if not run.stderr.startswith(err_line) or run.stderr.count("\n") != 1:
                problems.append(f"standard error {run.stderr[:400]!r}, expected one line "
                                f"starting {err_line!r}")
        elif run.stderr != expected_err:
            problems.append(f"standard error {run.stderr[:400]!r}, expected {expected_err!r}")
        if problems:
            typed = ascii(" ".join(args)[:200])[1:-1]  # their controls escaped
            failures.append(f"{what} ({typed}): " + "; ".join(problems))
    silent.close()
    slow.close()
    # Output that cannot be written: a full device, a closed standard output, a terminal that
    # has gone (line-buffered: the failed write comes before the last flush, which succeeds).
    master, hung_up = os.openpty()
    os.close(master)
    for what, args, stdout in (("help to a full disk", ["--help"], "full"),
                               ("help-all to a full disk", ["--help-all"], "full"),
                               ("version to a closed output", ["--version"], "closed"),
                               ("help to a hung-up terminal", ["--help"], "hung-up")):
        if stdout == "full":
            target = open("/dev/full", "w")
        elif stdout == "hung-up":
            target = hung_up
        else:
            target = subprocess.DEVNULL
        preexec = (lambda: os.close(1)) if stdout == "closed" else None
        run = subprocess.run([program, *args], env={}, stdout=target, stderr=subprocess.PIPE,
                             text=True, timeout=30, preexec_fn=preexec)
        if run.returncode != 1 or not run.stderr.startswith("simulationsfeld: write error: "):
            failures.append(f"{what}: status {run.returncode}, said {run.stderr!r}, expected 1 "
                            "and a write error")
    os.close(hung_up)
    cores = [name for name in os.listdir(runtime) if name.startswith("core")]
    written = [name for name in os.listdir(runtime) if name.endswith(".csv") and
               name not in ("dangling.csv", "to-disk.csv")]
    if written:
        failures.append(f"files written by the checks: {written}")
    shutil.rmtree(runtime, ignore_errors=True)
    if cores:
        failures.append(f"core files left: {cores}")
    if failures:
        print("FAILED:\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1
    print(f"{len(cases)} command lines checked in {time.monotonic() - began:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
