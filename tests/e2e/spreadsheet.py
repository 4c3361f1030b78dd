#!/usr/bin/env python3
"""LibreOffice Calc reads a record of the real program as a spreadsheet: every value a
number, only the header and the events text. The program runs on Qt's offscreen platform
for about two seconds (walls, a collision, values in scientific form); soffice converts the
file headless, with comma separators, UTF-8 and an English import locale, to a flat .fods,
whose cells say their type.

usage: spreadsheet.py PROGRAM
Only the Python standard library is used.
"""

import os
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

from support.checks import Failure, check

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
# CSV import: comma, double quote, UTF-8 (76), from line 1, default column types, English (US).
CSV_FILTER = "CSV:44,34,76,1,,1033"


def record(program, folder):
    path = os.path.join(folder, "run.csv")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder)
    proc = subprocess.Popen([program, "--record", path, "--ball1", "100,210,20,-13,22",
                             "--start"], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not (os.path.exists(path) and open(path, "rb").read().count(b"\r\n") > 41):
        check(proc.poll() is None and time.monotonic() < deadline, "the program wrote no record")
        time.sleep(0.05)
    proc.terminate()
    proc.wait(timeout=10)
    return path


def cells(row):
    """The row's cells as (value type, value, text), repeated cells spelled out."""
    out = []
    for cell in row.iter(f"{{{TABLE}}}table-cell"):
        repeat = int(cell.get(f"{{{TABLE}}}number-columns-repeated", "1"))
        kind = cell.get(f"{{{OFFICE}}}value-type")
        value = cell.get(f"{{{OFFICE}}}value")
        text = "".join(cell.itertext())
        out += [(kind, value, text)] * min(repeat, 32)
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-calc-") as folder:
        try:
            path = record(program, folder)
            lines = open(path, encoding="ascii", newline="").read().split("\r\n")[:-1]
            env = dict(os.environ, HOME=folder)
            subprocess.run(["soffice", "--headless", f"--infilter={CSV_FILTER}",
                            "--convert-to", "fods", "--outdir", folder, path],
                           env=env, check=True, timeout=120, capture_output=True)
            root = ET.parse(os.path.join(folder, "run.fods")).getroot()
            rows = list(root.iter(f"{{{TABLE}}}table-row"))
            check(len(rows) >= len(lines), f"{len(rows)} rows in the sheet, {len(lines)} in the file")
            header = cells(rows[0])
            check(all(kind == "string" for kind, _, _ in header[:16]),
                  f"the header is not text: {header[:16]}")
            events = 0
            for number, (row, line) in enumerate(zip(rows[1:], lines[1:]), 1):
                fields = line.split(",")
                got = cells(row)[:16]
                for column, (field, (kind, value, _)) in enumerate(zip(fields, got)):
                    if column == 15:
                        check(kind == ("string" if field else None),
                              f"line {number + 1}: events {field!r} read as {kind}")
                        events += bool(field)
                        continue
                    check(kind == "float", f"line {number + 1}, column {column + 1}: "
                          f"{field!r} read as {kind} ({value})")
                    check(abs(float(value) - float(field)) <= 1e-12 * max(1, abs(float(field))),
                          f"line {number + 1}: {field!r} read as {value}")
            check(events > 0, "no row with events")
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
    print(f"LibreOffice read {len(lines) - 1} rows as numbers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
