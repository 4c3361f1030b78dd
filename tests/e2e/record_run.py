#!/usr/bin/env python3
"""The real program's record, --record FILE, however the program ends: the window closed (by
openbox, as a person closes it), Ctrl+C, SIGTERM, or its X server gone. Each time the file
holds one whole row a tick from tick 0, its last line whole, and the rows before the first
contact equal the default scene computed here, float for float.

And where the record goes to what is not a plain file, or meets a limit: a FIFO with no
reader yet (the window comes, the reader that comes gets every row), a FIFO or standard
output whose reader never reads (the window goes on ticking and closes), a file size limit
(ulimit -f: the program lives on, the file ends in a whole row), a symbolic link swapped
between /dev/null and a file while the program starts 60 times (the file is never written),
and names that are not UTF-8 (each name's bytes are the file's).

usage: record_run.py CASE PROGRAM

CASE is one of closed, interrupted, terminated, display-gone, fifo-no-reader,
fifo-never-read, stdout-never-read, file-size-limit, swapped-link, names, slow (--slow 4:
the same bytes at a quarter of the rate), events (--events against the record). Only the Python
standard library is used.
"""

import fcntl
import os
import select
import signal
import struct
import subprocess
import sys
import termios
import threading
import time

from support.checks import Failure, check
from support.sessions import XSession, close_window, run_script

# The international form, asked for whatever the session's locale.
HEADER = ("tick,t (s),x1 (px),y1 (px),vx1 (px/tick),vy1 (px/tick),r1 (px),m1 (MU),"
          "px1 (MU*px/tick),py1 (MU*px/tick),E1 (MU*px^2/tick^2),x2 (px),y2 (px),"
          "vx2 (px/tick),vy2 (px/tick),r2 (px),m2 (MU),px2 (MU*px/tick),py2 (MU*px/tick),"
          "E2 (MU*px^2/tick^2),px total (MU*px/tick),py total (MU*px/tick),"
          "E total (MU*px^2/tick^2),events")
COLUMNS = 24
FIRST_CONTACT_TICK = 17
ROWS_BEFORE_THE_END = 25  # ticks to wait for: beyond the first contact
# fontconfig's blocks, which the leak checker cannot follow, read as leaked while its
# configuration lives on at exit() (the display gone, under the sanitizers).
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "exit_leaks.supp")


def f32(value):
    """The float nearest to value, as the core stores it."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def mass(radius):
    """The core's mass: r / 20 * r / 20 * r / 20 rounded once to a float. The operands are
    small integers, so double precision is exact up to the last division's rounding, which
    for these radii does not decide the float."""
    return f32(radius / 20 * radius / 20 * radius / 20)


def expected_rows():
    """The default scene's rows up to the first contact: integer moves, no wall, no
    collision; each ball's mass, momentum and energy and the totals to nine significant
    digits (all exact in double precision here, and none small enough for an exponent)."""
    m1, m2 = mass(22), mass(16)
    nine = lambda value: format(value, ".9g")
    ball1 = f"22,{nine(m1)},{nine(m1 * 8)},0,{nine(0.5 * m1 * 64)}"
    ball2 = f"16,{nine(m2)},{nine(-m2 * 8)},0,{nine(0.5 * m2 * 64)}"
    px = nine(m1 * 8 - m2 * 8)
    energy = nine(0.5 * m1 * 64 + 0.5 * m2 * 64)
    rows = []
    for tick in range(FIRST_CONTACT_TICK):
        t = format(tick * 5 / 100, "g") if tick else "0"
        rows.append(f"{tick},{t},{100 + 8 * tick},210,8,0,{ball1},{400 - 8 * tick},190,-8,0,"
                    f"{ball2},{px},0,{energy},")
    return rows


def check_record(path, at_least):
    with open(path, "rb") as f:
        return check_rows(f.read(), at_least)


def check_rows(data, at_least):
    check(data.endswith(b"\r\n"), f"the last line is not whole: {data[-80:]!r}")
    lines = data.decode("ascii").split("\r\n")[:-1]
    check(lines[0] == HEADER, f"header {lines[0]!r}")
    rows = lines[1:]
    check(len(rows) >= at_least, f"{len(rows)} rows, expected at least {at_least}")
    for tick, row in enumerate(rows):
        fields = row.split(",")
        check(len(fields) == COLUMNS and fields[0] == str(tick), f"row {tick} is {row!r}")
        for text in fields[2:COLUMNS - 1]:
            # a positional number: a float's shortest form, or nine digits, never more
            digits = text.lstrip("-").replace(".", "").strip("0")
            check("e" not in text and float(text) == float(text) and len(digits) <= 9,
                  f"row {tick}: {text!r} is not a short positional number")
    for tick, (got, want) in enumerate(zip(rows, expected_rows())):
        check(got == want, f"row {tick}: {got!r}, computed {want!r}")
    check("collision" in rows[FIRST_CONTACT_TICK].split(",")[COLUMNS - 1],
          f"no collision on tick {FIRST_CONTACT_TICK}: {rows[FIRST_CONTACT_TICK]!r}")
    return len(rows)


def wait_rows(session, path, count, timeout=20):
    deadline = time.monotonic() + timeout
    while True:
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read().count(b"\r\n") >= count + 1:
                    return
        session.alive()
        check(time.monotonic() < deadline, f"fewer than {count} rows in {path} after {timeout} s")
        time.sleep(0.05)


F_SETPIPE_SZ = 1031  # fcntl's, Linux
OFFSCREEN_ENV = {"QT_QPA_PLATFORM": "offscreen", "LANG": "C.UTF-8"}


def read_for(fd, seconds):
    """What a reader gets from fd within that time, or until the writer closes it."""
    data = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            chunk = os.read(fd, 65536)
            if not chunk:
                break
            data += chunk
    return data


def still_ticking(session):
    """The field changes after this picture of it: the run goes on."""
    first = session.shot("before").field_bytes()
    session.wait_for("after", lambda s: s.field_bytes() != first, 5,
                     waiting_for="the field to change: the window is frozen")


def pipe_full(reader, size=4096, timeout=30):
    """Waits until the pipe of `reader` holds all but a row of its `size` bytes."""
    deadline = time.monotonic() + timeout
    while True:
        held = struct.unpack("i", fcntl.ioctl(reader, termios.FIONREAD, b"\0" * 4))[0]
        if held > size - 300:
            return
        check(time.monotonic() < deadline, f"the pipe holds {held} bytes after {timeout} s")
        time.sleep(0.05)


def fifo_no_reader(session, program):
    fifo = os.path.join(session.workdir, "run.fifo")
    os.mkfifo(fifo)
    proc = session.start_program(program, ["--record", fifo, "--start"])  # its window comes
    time.sleep(1)  # a second of ticks with nobody reading
    session.alive()
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    data = read_for(reader, 2)
    close_window(session, proc)
    data += read_for(reader, 2)
    os.close(reader)
    rows = check_rows(data, ROWS_BEFORE_THE_END)
    print(f"fifo-no-reader: the window came, the reader got {rows} rows from tick 0")


def never_read(session, program, to_stdout):
    """A reader that never reads, on the smallest pipe (full after about 30 rows)."""
    if to_stdout:
        reader, writer = os.pipe()
        fcntl.fcntl(reader, F_SETPIPE_SZ, 4096)
        session.app = proc = session.spawn([program, "--record", "/dev/stdout", "--start"],
                                           "program.log", stdout=writer)
        os.close(writer)
        session.wid = session.find_window()
    else:
        fifo = os.path.join(session.workdir, "run.fifo")
        os.mkfifo(fifo)
        reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        fcntl.fcntl(reader, F_SETPIPE_SZ, 4096)
        proc = session.start_program(program, ["--record", fifo, "--start"])
    pipe_full(reader)  # about 30 rows, none of them read
    still_ticking(session)
    close_window(session, proc)
    os.close(reader)
    print("never read: the window ticked on and closed")


def file_size_limit(session, program):
    """ulimit -f 10: 10 KiB, about 78 rows."""
    record = os.path.join(session.workdir, "run.csv")
    # Python itself ignores SIGXFSZ, and an ignored signal stays so through exec: back to
    # the default, which ends a process, as a shell's ulimit -f leaves it.
    limited = ["-c", "import os, resource, signal, sys; resource.setrlimit(resource.RLIMIT_FSIZE,"
               " (10240, 10240)); signal.signal(signal.SIGXFSZ, signal.SIG_DFL); "
               "os.execv(sys.argv[1], sys.argv[1:])", program]
    proc = session.start_program(sys.executable, [*limited, "--record", record, "--start"])
    deadline = time.monotonic() + 20
    while os.path.getsize(record) < 10240 - 200:
        session.alive()
        check(time.monotonic() < deadline, "the record never reached the limit")
        time.sleep(0.1)
    time.sleep(1)  # ticks past the limit
    session.alive()
    proc.terminate()
    code = proc.wait(timeout=10)
    check(code == -signal.SIGTERM, f"exit status {code}, expected the SIGTERM sent")
    check(os.path.getsize(record) <= 10240, "the record is beyond the limit")
    rows = check_record(record, 50)
    print(f"file-size-limit: the program lived on, the record holds {rows} whole rows")


def swapped_link(session, program):
    """The link is swapped between /dev/null and a class's file, as fast as it goes, while
    the program starts, checks the name and records each run."""
    kept = os.path.join(session.workdir, "kept.csv")
    kept_data = b"a class's data\r\n"
    with open(kept, "wb") as f:
        f.write(kept_data)
    link = os.path.join(session.workdir, "link.csv")
    os.symlink("/dev/null", link)
    done = threading.Event()

    def swap():
        spare = link + ".new"
        while not done.is_set():
            for target in (kept, "/dev/null"):
                os.symlink(target, spare)
                os.replace(spare, link)

    swapper = threading.Thread(target=swap)
    swapper.start()
    env = dict(session.env, **OFFSCREEN_ENV)
    try:
        for _ in range(60):
            proc = session.spawn([program, "--record", link, "--start"], "program.log", env=env)
            time.sleep(0.3)  # started, checked, and a few ticks recorded
            proc.terminate()
            proc.wait(timeout=10)
    finally:
        done.set()
        swapper.join()
    with open(kept, "rb") as f:
        check(f.read() == kept_data, "the class's file was written through the link")
    print("swapped-link: 60 starts, the file behind the link never written")


def names(session, program):
    """Two names that differ in a byte that is not UTF-8: two files, each of its name."""
    folder = os.fsencode(session.workdir)
    env = dict(session.env, **OFFSCREEN_ENV)
    wanted = {b"lat\xe9.csv", b"lat\xe8.csv"}
    for name in sorted(wanted):
        proc = session.spawn([program, "--record", os.path.join(folder, name), "--start"],
                             "program.log", env=env)
        deadline = time.monotonic() + 10
        while not os.path.exists(os.path.join(folder, name)) or \
                os.path.getsize(os.path.join(folder, name)) < 3000:
            check(proc.poll() is None and time.monotonic() < deadline,
                  f"no record in {name!r} (the folder holds {os.listdir(folder)})")
            time.sleep(0.05)
        proc.terminate()
        proc.wait(timeout=10)
    made = {name for name in os.listdir(folder) if name.endswith(b".csv")}
    check(made == wanted, f"the records are {made}, expected {wanted}")
    for name in wanted:
        check_record(os.path.join(folder, name), FIRST_CONTACT_TICK + 1)
    print("names: each name's bytes, one file each")


def timed_rows(session, path, count, timeout=30):
    """Waits for count rows, noting when each arrived (polled every 10 ms)."""
    seen, times = 0, []
    deadline = time.monotonic() + timeout
    while seen < count + 1:
        session.alive()
        check(time.monotonic() < deadline, f"fewer than {count} rows in {path} after {timeout} s")
        if os.path.exists(path):
            with open(path, "rb") as f:
                lines = f.read().count(b"\r\n")
            times += [time.monotonic()] * (lines - seen)
            seen = lines
        time.sleep(0.01)
    return times


def slow_motion(session, program):
    """--slow 4: the same bytes as a run at full speed, a tick every 200 ms. The rate is read
    loosely, from the rows' arrival over 20 ticks; the bytes are exact."""
    records, periods = {}, {}
    for slow in (1, 4):
        record = os.path.join(session.workdir, f"run-slow{slow}.csv")
        proc = session.start_program(program, ["--record", record, "--record-form",
                                                "international", "--slow", str(slow), "--start"])
        times = timed_rows(session, record, ROWS_BEFORE_THE_END)
        close_window(session, proc)
        with open(record, "rb") as f:
            records[slow] = f.read()
        periods[slow] = (times[-1] - times[5]) / (len(times) - 6)
    rows = check_rows(records[4], ROWS_BEFORE_THE_END)
    same = min(len(records[1]), len(records[4]))
    check(records[1][:same] == records[4][:same], "the slow run's record differs from the "
          "full-speed run's")
    check(periods[4] > 2.5 * periods[1] and 0.12 < periods[4] < 0.4,
          f"a tick every {periods[1] * 1000:.0f} ms at full speed and "
          f"{periods[4] * 1000:.0f} ms at --slow 4")
    print(f"slow: {rows} rows, the full-speed run's bytes; a tick every "
          f"{periods[1] * 1000:.0f} ms, at --slow 4 every {periods[4] * 1000:.0f} ms")


def event_lines(session, program):
    """--events: one line on standard output for each row of the record with an event, in
    order, its tick and words the row's, its values before and after the rows' around it."""
    record = os.path.join(session.workdir, "run.csv")
    lines_path = os.path.join(session.workdir, "events.txt")
    with open(lines_path, "wb") as out:
        session.app = proc = session.spawn(
            [program, "--record", record, "--record-form", "international", "--events",
             "--start"], "program.log", stdout=out)
    session.wid = session.find_window()
    wait_rows(session, record, 80)
    close_window(session, proc)
    with open(record, "rb") as f:
        lines = f.read().decode("ascii").split("\r\n")[:-1]
    names = lines[0].split(",")
    rows = [dict(zip(names, line.split(","))) for line in lines[1:]]
    with open(lines_path, encoding="ascii") as f:
        events = f.read().splitlines()
    with_events = [row for row in rows if row["events"]]
    check(len(events) == len(with_events) and len(events) >= 3,
          f"{len(events)} event lines for {len(with_events)} rows with events")
    shown = ["m1 (MU)", "vx1 (px/tick)", "vy1 (px/tick)", "px1 (MU*px/tick)", "py1 (MU*px/tick)",
             "E1 (MU*px^2/tick^2)", "m2 (MU)", "vx2 (px/tick)", "vy2 (px/tick)",
             "px2 (MU*px/tick)", "py2 (MU*px/tick)", "E2 (MU*px^2/tick^2)",
             "px total (MU*px/tick)", "py total (MU*px/tick)", "E total (MU*px^2/tick^2)"]
    numbers = lambda row: "; ".join(f"{name} {row[name]}" for name in shown)
    for line, row in zip(events, with_events):
        tick = int(row["tick"])
        want = (f"tick {tick} {row['events']}: before {numbers(rows[tick - 1])}; "
                f"after {numbers(row)}")
        check(line == want, f"event line {line!r}, from the record {want!r}")
    # The same ticks with no window: the same lines.
    ticks = len(rows) - 1
    batch = subprocess.run([program, "--ticks", str(ticks), "--record-form", "international",
                            "--events"], capture_output=True, timeout=60)
    check(batch.returncode == 0, f"--ticks {ticks} --events: status {batch.returncode}")
    check(batch.stdout.decode("ascii").splitlines() == events,
          f"--ticks {ticks} --events wrote {batch.stdout[:300]!r}, not the window's lines")
    print(f"events: {len(events)} lines, each the record's rows around its event; the same "
          f"from --ticks {ticks}")


CASES = ("closed", "interrupted", "terminated", "display-gone", "fifo-no-reader",
         "fifo-never-read", "stdout-never-read", "file-size-limit", "swapped-link", "names",
         "slow", "events")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        sys.exit(__doc__)
    case, program = sys.argv[1], os.path.abspath(sys.argv[2])

    def body(session):
        if case in ("swapped-link", "names"):
            return (swapped_link if case == "swapped-link" else names)(session, program)
        session.start_x()
        if case not in ("interrupted", "terminated", "display-gone"):
            session.start_openbox()  # closes the window as a person does
        if case == "fifo-no-reader":
            return fifo_no_reader(session, program)
        if case in ("fifo-never-read", "stdout-never-read"):
            return never_read(session, program, case == "stdout-never-read")
        if case == "file-size-limit":
            return file_size_limit(session, program)
        if case == "slow":
            return slow_motion(session, program)
        if case == "events":
            return event_lines(session, program)
        body_ends(session)

    def body_ends(session):
        record = os.path.join(session.workdir, "run.csv")
        env = dict(session.env)
        env["LSAN_OPTIONS"] = ":".join(filter(None, (
            env.get("LSAN_OPTIONS"), f"suppressions={SUPPRESSIONS}", "print_suppressions=0")))
        proc = session.start_program(program, ["--record", record, "--record-form",
                                                "international", "--start"], env=env)
        wait_rows(session, record, ROWS_BEFORE_THE_END)
        if case == "closed":
            session.xdotool("windowactivate", "--sync", session.wid, "key", "alt+F4")
            expected = 0
        elif case == "interrupted":
            proc.send_signal(signal.SIGINT)
            expected = -signal.SIGINT
        elif case == "terminated":
            proc.terminate()
            expected = -signal.SIGTERM
        else:
            session.stop(session.xvfb)
            expected = 1
        try:
            code = proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within 10 s")
        check(code == expected, f"exit status {code}, expected {expected}")
        rows = check_record(record, ROWS_BEFORE_THE_END)
        print(f"{case}: {rows} rows, the last one whole")

    return run_script(f"record ({sys.argv[1]})", XSession, body,
                      ("xvfb.log", "program.log", "openbox.log"))


if __name__ == "__main__":
    sys.exit(main())
