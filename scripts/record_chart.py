#!/usr/bin/env python3
"""A run's energy and momentum as LibreOffice Calc charts them, from the run's German record.

usage: record_chart.py RECORD.csv OUT.png [ROWS]

soffice imports RECORD.csv as a German user does (semicolons, UTF-8, German numbers: the CSV
filter 59,34,76,1,,1031) into a flat .fods; a first sheet is added with three line charts of
that data (the kinetic energies, the momenta along x, the momenta along y, each ball's and the
total, over t); soffice prints the sheet, and poppler's pdftoppm makes its first page OUT.png.
The .fods is kept beside OUT.png.
ROWS (default 200) is the number of ticks after tick 0 that are charted.
Only the Python standard library, soffice and pdftoppm (poppler-utils) are used.
"""

import os
import shutil
import subprocess
import sys
import tempfile

CSV_FILTER = "CSV:59,34,76,1,,1031"
# The German record's columns: t is B; E1 K, E2 T, E gesamt W; px1 I, px2 R, px gesamt U;
# py1 J, py2 S, py gesamt V.
CHARTS = [
    ("Kinetische Energie", "E (ME·px²/Tick²)", ["K", "T", "W"]),
    ("Impuls in x-Richtung", "px (ME·px/Tick)", ["I", "R", "U"]),
    ("Impuls in y-Richtung", "py (ME·px/Tick)", ["J", "S", "V"]),
]
COLOURS = ["#1f77b4", "#d62728", "#2ca02c"]
WIDTH, HEIGHT = 15.5, 7.8  # cm, each chart: three on a page of A4


def chart(sheet, rows, top, title, axis, columns):
    last = rows + 1
    styles = ['<style:style style:name="plot" style:family="chart"><style:chart-properties '
              'chart:symbol-type="none" chart:lines="true"/></style:style>',
              '<style:style style:name="axis" style:family="chart"><style:chart-properties '
              'chart:display-label="true"/><style:text-properties fo:font-size="8pt"/>'
              '</style:style>',
              '<style:style style:name="legend" style:family="chart"><style:text-properties '
              'fo:font-size="8pt"/></style:style>']
    series = []
    for k, column in enumerate(columns):
        styles.append(f'<style:style style:name="s{k}" style:family="chart"><style:chart-properties '
                      f'chart:symbol-type="none"/><style:graphic-properties draw:stroke="solid" '
                      f'svg:stroke-width="0.05cm" svg:stroke-color="{COLOURS[k]}"/></style:style>')
        series.append(
            f'<chart:series chart:style-name="s{k}" chart:class="chart:scatter" '
            f'chart:values-cell-range-address="{sheet}.{column}2:{sheet}.{column}{last}" '
            f'chart:label-cell-address="{sheet}.{column}1">'
            f'<chart:domain table:cell-range-address="{sheet}.B2:{sheet}.B{last}"/></chart:series>')
    return (
        f'<draw:frame draw:z-index="0" svg:width="{WIDTH}cm" svg:height="{HEIGHT}cm" svg:x="0cm" '
        f'svg:y="{top}cm"><draw:object><office:document '
        f'office:mimetype="application/vnd.oasis.opendocument.chart" office:version="1.3">'
        f'<office:automatic-styles>{"".join(styles)}</office:automatic-styles>'
        f'<office:body><office:chart><chart:chart svg:width="{WIDTH}cm" svg:height="{HEIGHT}cm" '
        f'chart:class="chart:scatter"><chart:title><text:p>{title}</text:p></chart:title>'
        f'<chart:legend chart:legend-position="bottom" chart:style-name="legend"/>'
        f'<chart:plot-area chart:style-name="plot" '
        f'table:cell-range-address="{sheet}.B1:{sheet}.W{last}">'
        f'<chart:axis chart:dimension="x" chart:name="primary-x" chart:style-name="axis"><chart:title><text:p>t (s)'
        f'</text:p></chart:title></chart:axis>'
        f'<chart:axis chart:dimension="y" chart:name="primary-y" chart:style-name="axis"><chart:title><text:p>{axis}'
        f'</text:p></chart:title><chart:grid chart:class="major"/></chart:axis>'
        f'{"".join(series)}</chart:plot-area></chart:chart></office:chart></office:body>'
        f'</office:document></draw:object></draw:frame>')


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    record, png = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rows = int(sys.argv[3]) if len(sys.argv) == 4 else 200
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-chart-") as folder:
        env = dict(os.environ, HOME=folder, LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8")
        csv = os.path.join(folder, "Lauf.csv")
        with open(record, "rb") as source:
            lines = source.read().split(b"\r\n")[:rows + 2]  # the header, ticks 0 .. rows
        with open(csv, "wb") as cut:
            cut.write(b"".join(line + b"\r\n" for line in lines))
        subprocess.run(["soffice", "--headless", f"--infilter={CSV_FILTER}", "--convert-to",
                        "fods", "--outdir", folder, csv], env=env, check=True, timeout=180,
                       capture_output=True)
        fods = os.path.join(folder, "Lauf.fods")
        text = open(fods, encoding="utf-8").read()
        frames = "".join(chart("Lauf", rows, k * (HEIGHT + 0.3), *c)
                         for k, c in enumerate(CHARTS))
        # The charts on a sheet after the data, which they read once it is loaded; only
        # their sheet is printed.
        text = text.replace('<table:table table:name="Lauf" ',
                            '<table:table table:name="Lauf" table:print="false" ', 1)
        end = text.index("</table:table>") + len("</table:table>")
        text = (text[:end] + '<table:table table:name="Diagramme"><table:shapes>' + frames +
                '</table:shapes><table:table-column/><table:table-row><table:table-cell/>'
                '</table:table-row></table:table>' + text[end:])
        charted = os.path.join(folder, os.path.splitext(os.path.basename(png))[0] + ".fods")
        open(charted, "w", encoding="utf-8").write(text)
        # Calc without its windows prints to PDF, not to PNG: poppler makes the picture.
        subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", folder,
                        charted], env=env, check=True, timeout=180, capture_output=True)
        subprocess.run(["pdftoppm", "-png", "-r", "96", "-f", "1", "-l", "1", "-singlefile",
                        os.path.splitext(charted)[0] + ".pdf", os.path.splitext(png)[0]],
                       check=True, timeout=60)
        shutil.copy(charted, os.path.splitext(png)[0] + ".fods")
    print(f"{png}: the energy and momentum of {rows} ticks")


if __name__ == "__main__":
    main()
