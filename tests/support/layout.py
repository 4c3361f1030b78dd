"""The window's layout, in client coordinates and pixels, from window_layout.json beside this
file: the window test WindowLayoutFileDescribesTheBuiltWindow
(tests/window/window_layout_test.cpp) holds that file against the window the program
builds, so a change of the window fails there first, with the value to write here.

There is no window manager under Xvfb: the X window is the client area.
"""

import json
import os

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "window_layout.json")) as f:
    _layout = json.load(f)

WINDOW_TITLE = _layout["title"]
CLIENT = tuple(_layout["client"])
MIN_CLIENT = tuple(_layout["min_client"])  # the smallest client area the window allows
FIELD = tuple(_layout["field"])  # at the client area's top left
PANEL_LEFT = _layout["panel_left"]  # the panel of start values and buttons, right of the field
BUTTON_LEFT = _layout["button_left"]  # the buttons' left edge in the client area
BUTTON_SIZE = tuple(_layout["button_size"])


def _button_middle(top):
    return (BUTTON_LEFT + BUTTON_SIZE[0] // 2, top + BUTTON_SIZE[1] // 2)


START = _button_middle(_layout["button_tops"]["Start"])
WEITER = _button_middle(_layout["button_tops"]["weiter"])
STOP = _button_middle(_layout["button_tops"]["Stop"])
