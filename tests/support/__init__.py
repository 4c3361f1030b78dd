"""The harness of the tests that run the real program, as the package `support` (CTest puts
tests/ on PYTHONPATH; scripts and benchmarks are run with PYTHONPATH=tests):

    checks         Failure and check, what every module raises
    layout         the window's layout (window_layout.json, which a window test holds against
                   the built window)
    processes      starting and stopping processes by their ids, signals
    sessions       an X session under Xvfb, a Wayland one under weston, the private D-Bus
                   and AT-SPI buses; the main of an end-to-end script
    screenshots    Shot and what a person sees in one (colours, a painted window)
    atspi          the program's buttons pressed through the accessibility bus
    screen_reader  Orca in a session, its speech as text (speech/ is its speech server)
    debian_root    a throw-away copy of the pristine Debian 12 root
    installed      what the tests of an installed program check beside the run

Only the Python standard library is used; atspi runs Debian's /usr/bin/python3 for pyatspi.
"""
