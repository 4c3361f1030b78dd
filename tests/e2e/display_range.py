#!/usr/bin/env python3
"""The harness's X servers kept to a range of displays (SIMULATIONSFELD_TEST_DISPLAYS): a
session takes a free number in the range, one that finds its first number taken by another
moves on to the next, a range with none free fails and says so, and a range that is none
fails before any server starts.

usage: display_range.py

It keeps to the range the environment gives (a run of the whole suite in a range), else to
640-649.
Only the Python standard library is used.
"""

import os
import sys
import tempfile

from support.checks import Failure, check
from support.sessions import DISPLAYS_VARIABLE, XSession, display_numbers


def session_in(workdir, name, displays):
    """A session of workdir/name whose X server is kept to the range displays."""
    os.environ[DISPLAYS_VARIABLE] = displays
    os.makedirs(os.path.join(workdir, name))
    return XSession(os.path.join(workdir, name))


def fails_with(session, words):
    """The failure of start_x, which must say words."""
    try:
        display = session.start_x()
    except Failure as failure:
        check(words in str(failure), f"start_x failed, but with: {failure}")
        return
    raise Failure(f"start_x took {display}; it should have failed with {words!r}")


def main():
    if len(sys.argv) != 1:
        sys.exit(__doc__)
    span = os.environ.get(DISPLAYS_VARIABLE, "").strip() or "640-649"
    numbers = display_numbers(span)
    low, high = numbers[0], numbers[-1]
    with tempfile.TemporaryDirectory(prefix="simulationsfeld-displays-") as workdir:
        with session_in(workdir, "first", span) as first:
            # Any number of the range may be another run's: the first free one is taken.
            taken = int(first.start_x()[1:])
            check(low <= taken <= high, f"the first session took :{taken}, outside {span}")
            # Begun at the taken number, the next session moves on past it.
            with session_in(workdir, "second", f"{taken}-{high}") as second:
                if taken < high:
                    display = second.start_x()
                    check(taken < int(display[1:]) <= high,
                          f"the second session took {display}, not a free one of {span}")
            with session_in(workdir, "third", str(taken)) as third:
                fails_with(third, f"no free X display in {DISPLAYS_VARIABLE}={taken}")
        for wrong in ("x", "300-200", "1-2-3"):
            with session_in(workdir, f"wrong-{wrong}", wrong) as session:
                fails_with(session, "is no range of X display numbers")
                check(session.xvfb is None, f"an X server started for the range {wrong!r}")
    print(f"X displays kept to {span}: the taken one skipped, a full range and wrong ones "
          "refused")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
