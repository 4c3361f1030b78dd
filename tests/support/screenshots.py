"""Screenshots of the program's window, and what a person sees in one: the colours of the
field, a window painted whole.
"""

import subprocess

from support.checks import check
from support.layout import BUTTON_LEFT, BUTTON_SIZE, FIELD, START, STOP, WEITER


def is_white(p):
    return p[0] >= 240 and p[1] >= 240 and p[2] >= 240


def is_black(p):
    return p[0] <= 15 and p[1] <= 15 and p[2] <= 15


def is_red(p):
    return p[0] >= 200 and p[1] <= 60 and p[2] <= 60


def captions_painted(shot, panel_left=BUTTON_LEFT):
    """Whether Start, weiter and Stop are drawn whole, with their captions: some dark text
    inside each button on its light face (a window not yet painted is black all over), the
    buttons' left edge at panel_left in the client area."""
    w, h = BUTTON_SIZE
    for x, y in (START, WEITER, STOP):
        x += panel_left - BUTTON_LEFT
        if x + w // 2 >= shot.width or y + h // 2 >= shot.height:
            return False
        box = (x - w // 2 + 4, y - h // 2 + 4, x + w // 2 - 4, y + h // 2 - 4)
        text = shot.count(lambda p: max(p) < 200, *box)
        if not 15 <= text <= (box[2] - box[0]) * (box[3] - box[1]) // 2:
            return False
    return True


def field_painted(shot, field=FIELD):
    """Whether the field is drawn: its black frame at the left and top edges and white
    inside it (the middle, and a quarter in from the right and bottom edges)."""
    w, h = field
    if shot.width < w or shot.height < h:
        return False
    return (is_black(shot.pixel(1, h // 2)) and is_black(shot.pixel(w // 2, 1))
            and all(is_white(shot.pixel(x, y)) for x, y in
                    ((w // 2, h // 2), (w - 20, h // 4), (w // 4, h - 20))))


class Shot:
    """An 8-bit RGB screenshot, parsed from the PPM (P6) that import writes."""

    def __init__(self, name, ppm):
        self.name = name
        self.ppm = ppm
        tokens, pos = [], 0
        while len(tokens) < 4:
            while ppm[pos : pos + 1].isspace():
                pos += 1
            if ppm[pos : pos + 1] == b"#":
                pos = ppm.index(b"\n", pos) + 1
                continue
            end = pos
            while end < len(ppm) and not ppm[end : end + 1].isspace():
                end += 1
            check(end > pos, f"{name}: not a PPM picture")
            tokens.append(ppm[pos:end])
            pos = end
        check(tokens[0] == b"P6", f"{name}: not a binary PPM: {tokens[0]!r}")
        self.width, self.height, maxval = (int(t) for t in tokens[1:])
        check(maxval == 255, f"{name}: {maxval + 1} levels per sample, expected 8-bit")
        self.data = ppm[pos + 1 : pos + 1 + 3 * self.width * self.height]
        check(len(self.data) == 3 * self.width * self.height, f"{name}: truncated picture")

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def region_bytes(self, width, height):
        """The samples of the top-left width x height pixels, row by row."""
        row = 3 * width
        return b"".join(
            self.data[3 * y * self.width : 3 * y * self.width + row] for y in range(height)
        )

    def field_bytes(self):
        return self.region_bytes(*FIELD)

    def count(self, test, x0, y0, x1, y1):
        """Pixels in [x0, x1) x [y0, y1) for which test holds."""
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(self.pixel(x, y)))

    def red_blobs(self, width=None, height=None):
        """The red areas of the top-left width x height pixels (the designed field unless
        given), as (pixel count, left, right, top, bottom), inclusive."""
        w = min(width or FIELD[0], self.width)
        h = min(height or FIELD[1], self.height)
        seen = bytearray(w * h)
        blobs = []
        for y in range(h):
            for x in range(w):
                if seen[y * w + x] or not is_red(self.pixel(x, y)):
                    continue
                seen[y * w + x] = 1
                stack, xs, ys = [(x, y)], [], []
                while stack:
                    px, py = stack.pop()
                    xs.append(px)
                    ys.append(py)
                    for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                        if 0 <= nx < w and 0 <= ny < h and not seen[ny * w + nx]:
                            if is_red(self.pixel(nx, ny)):
                                seen[ny * w + nx] = 1
                                stack.append((nx, ny))
                blobs.append((len(xs), min(xs), max(xs), min(ys), max(ys)))
        return blobs

    def save_png(self, path):
        """Writes the picture as an 8-bit PNG without dates (ImageMagick's convert)."""
        subprocess.run(
            ["convert", "ppm:-", "-depth", "8", "-strip", f"png24:{path}"],
            input=self.ppm, check=True, timeout=20,
        )
