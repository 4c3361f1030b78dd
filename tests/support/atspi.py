"""The program's push buttons pressed through the accessibility bus of a session
(support.sessions.start_accessibility), where no input can be sent. pyatspi imports only
into Debian's own Python: press() runs /usr/bin/python3, whatever Python runs the test.
"""

import subprocess

from support.checks import check

# Run by Debian's python3: finds the application of a process on the accessibility bus and
# does the default action (a click) of each named push button in turn.
_PRESS = r"""
import sys, time, pyatspi
deadline, pid, names = time.monotonic() + float(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]

def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app

def button(node, name):
    if node.getRoleName() == "push button" and node.name == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = button(child, name) if child is not None else None
        if found is not None:
            return found

app = None
while True:
    app = application()
    found = [button(app, name) for name in names] if app is not None else []
    if app is not None and all(found):
        break
    if time.monotonic() > deadline:
        sys.exit(f"no application of process {pid} with the buttons {names} on the bus")
    time.sleep(0.05)
for node in found:
    node.queryAction().doAction(0)
"""


def press(session, pid, *names, timeout=20):
    """Clicks the program's push buttons of these accessible names, in turn, through the
    accessibility bus (start_accessibility before the program). With no names, waits until
    the program is on the bus."""
    result = subprocess.run(
        ["/usr/bin/python3", "-c", _PRESS, str(timeout), str(pid), *names],
        env=session.env, capture_output=True, text=True,
        timeout=timeout + 10,
    )
    check(result.returncode == 0, f"pressing {names}: {result.stderr.strip()}")
