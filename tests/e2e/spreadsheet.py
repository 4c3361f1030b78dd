#!/usr/bin/env python3
"""LibreOffice Calc reads a record of the real program as a spreadsheet, in each form as that
language's user imports it: every value a number equal to the record's, only the header and
the events text. The program runs on Qt's offscreen platform for about two seconds (walls, a
collision, velocities left at a ten-millionth) under a German locale and under an English
one, and picks the record's form from it; soffice converts each file headless, in the same
locale, to a flat .fods, whose cells say their type: the German record with semicolons, UTF-8
and German numbers (the decimal comma), the international one with commas and English ones.
The German header comes after a byte-order mark, and its first name must still be read whole.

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
COLUMNS = 24
# Each form: the locale, the CSV import (separator, double quote, UTF-8 (76), from line 1,
# default column types, the import's language: 1031 German, 1033 English (US)), the record's
# separator and decimal mark, its first column's name.
FORMS = {
    "de": ("de_DE.UTF-8", "CSV:59,34,76,1,,1031", ";", ",", "Tick"),
    "international": ("en_US.UTF-8", "CSV:44,34,76,1,,1033", ",", ".", "tick"),
}


def record(program, folder, locale):
    path = os.path.join(folder, "run.csv")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder, LANG=locale,
               LC_ALL=locale, LANGUAGE="")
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


def check_form(program, folder, form):
    locale, infilter, separator, mark, first = FORMS[form]
    path = record(program, folder, locale)
    text = open(path, encoding="utf-8", newline="").read()
    bom = text.startswith("\ufeff")
    check(bom == (form == "de"), f"{form}: a byte-order mark: {bom}")
    lines = text.lstrip("\ufeff").split("\r\n")[:-1]
    check(lines[0].split(separator)[0] == first, f"{form}: the header {lines[0]!r}")
    env = dict(os.environ, HOME=folder, LANG=locale, LC_ALL=locale)
    subprocess.run(["soffice", "--headless", f"--infilter={infilter}",
                    "--convert-to", "fods", "--outdir", folder, path],
                   env=env, check=True, timeout=120, capture_output=True)
    root = ET.parse(os.path.join(folder, "run.fods")).getroot()
    rows = list(root.iter(f"{{{TABLE}}}table-row"))
    check(len(rows) >= len(lines), f"{form}: {len(rows)} rows in the sheet, {len(lines)} in the file")
    header = cells(rows[0])[:COLUMNS]
    check([t.strip() for _, _, t in header] == lines[0].split(separator) and
          all(kind == "string" for kind, _, _ in header),
          f"{form}: the header is not its names as text: {header}")
    events = numbers = 0
    for number, (row, line) in enumerate(zip(rows[1:], lines[1:]), 1):
        fields = line.split(separator)
        check(len(fields) == COLUMNS, f"{form}: line {number + 1} has {len(fields)} fields")
        got = cells(row)[:COLUMNS]
        for column, (field, (kind, value, _)) in enumerate(zip(fields, got)):
            if column == COLUMNS - 1:
                check(kind == ("string" if field else None),
                      f"{form}: line {number + 1}: events {field!r} read as {kind}")
                events += bool(field)
                continue
            check("e" not in field.lower(), f"{form}: line {number + 1}: {field!r}")
            check(kind == "float", f"{form}: line {number + 1}, column {column + 1}: "
                  f"{field!r} read as {kind} ({value})")
            expected = float(field.replace(mark, "."))
            check(abs(float(value) - expected) <= 1e-12 * max(1, abs(expected)),
                  f"{form}: line {number + 1}: {field!r} read as {value}")
            numbers += 1
    check(events > 0, f"{form}: no row with events")
    os.remove(path)
    os.remove(os.path.join(folder, "run.fods"))
    return len(lines) - 1, numbers


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-calc-") as folder:
        try:
            for form in FORMS:
                rows, numbers = check_form(program, folder, form)
                print(f"LibreOffice read the {form} record's {rows} rows: {numbers} numbers")
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
