#!/usr/bin/env python3
"""The field's picture for print: `--ticks N --picture FILE.svg` of a scene writes an SVG that
xmllint finds well formed and librsvg renders; rendered at the field's own width, each disc is
red around its ball's centre (the record's last row) and the frame black at the field's edge.
Usage: picture.py PROGRAM [KEEP_FOLDER]; with KEEP_FOLDER, the SVG and its rendering are
copied there to be looked at."""
import csv
import os
import shutil
import subprocess
import sys
import tempfile


def ppm_pixels(path):
    """Width, height and the RGB bytes of ImageMagick's 8-bit binary PPM of `path`."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                          check=True).stdout
    fields = data.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][-width * height * 3:]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="simulationsfeld-picture-")
    failures = []
    try:
        run = subprocess.run([program, "--ball1", "100,200,10,0,30", "--ball2", "450,200,-10,0,30",
                              "--ticks", "40", "--picture", "field.svg", "--record", "run.csv",
                              "--record-form", "international"],
                             env={}, cwd=folder, capture_output=True, text=True, timeout=60)
        if run.returncode != 0 or run.stdout or run.stderr:
            failures.append(f"the run: status {run.returncode}, {run.stdout!r}, {run.stderr!r}")
        svg = os.path.join(folder, "field.svg")
        lint = subprocess.run(["xmllint", "--noout", svg], capture_output=True, text=True)
        if lint.returncode != 0:
            failures.append(f"xmllint: {lint.stderr}")
        png = os.path.join(folder, "field.png")
        render = subprocess.run(["rsvg-convert", "-w", "560", "-o", png, svg],
                                capture_output=True, text=True)
        if render.returncode != 0:
            failures.append(f"rsvg-convert: {render.stderr}")
        else:
            width, height, pixels = ppm_pixels(png)

            def at(x, y):
                i = (y * width + x) * 3
                return tuple(pixels[i:i + 3])

            with open(os.path.join(folder, "run.csv"), newline="") as record:
                last = list(csv.reader(record))[-1]
            # Below each centre, clear of the ball's number.
            for ball, (x, y) in enumerate(((last[2], last[3]), (last[11], last[12])), 1):
                r, g, b = at(round(float(x)), round(float(y)) + 15)
                if not (r > 200 and g < 120 and b < 120):
                    failures.append(f"ball {ball} at {x},{y} renders as {(r, g, b)}, not red")
            if width != 560 or at(2, 2) != (0, 0, 0) or at(10, 10) != (255, 255, 255):
                failures.append(f"frame: {width}×{height}, {at(2, 2)} at 2,2, {at(10, 10)} "
                                "at 10,10")
            text = open(svg, encoding="utf-8").read()
            for words in ("Ball 1 at the start: x 100, y 200, vx 10, vy 0, r 30",
                          "Ball 2 at the start: x 450, y 200, vx -10, vy 0, r 30",
                          "After tick 40"):
                if words not in text:
                    failures.append(f"the caption lacks {words!r}")
        if len(sys.argv) == 3:
            os.makedirs(sys.argv[2], exist_ok=True)
            for name in ("field.svg", "field.png"):
                if os.path.exists(os.path.join(folder, name)):
                    shutil.copy(os.path.join(folder, name), sys.argv[2])
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        print("FAILED:\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1
    print("the SVG picture is well formed and renders as the field")
    return 0


if __name__ == "__main__":
    sys.exit(main())
