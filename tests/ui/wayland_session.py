# Run by wayland_session.sh inside a private session bus: starts the program on FILE, then works it
# through AT-SPI. Exits 0 only when the program showed what it should and ended with 0.
import subprocess
import sys
import time

import pyatspi

binary, data_file = sys.argv[1], sys.argv[2]
program = subprocess.Popen([binary, data_file], stdin=subprocess.DEVNULL)


def fail(message):
    print("FAIL:", message)
    if program.poll() is None:
        program.kill()
    sys.exit(1)


def wait_for(what, find, seconds=30):
    """find() until it gives something, while the program runs."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if program.poll() is not None:
            fail(f"the program ended with {program.returncode} while waiting for {what}")
        try:
            found = find()
        except Exception:  # an object that went away while looked at: look again
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail(f"no {what} within {seconds} s")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == program.pid:
            return app
    return None


def descendant(root, role, name=None):
    return pyatspi.findDescendant(
        root, lambda a: a.getRole() == role and (name is None or a.name == name), breadth_first=True)


def act(accessible, action_name):
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == action_name:
            action.doAction(i)
            return
    fail(f"{accessible.name!r} has no {action_name} action")


app = wait_for("application on the accessibility bus", application)
frame = wait_for("window titled 'three.dat — Ondavel'",
                 lambda: descendant(app, pyatspi.ROLE_FRAME, "three.dat — Ondavel"))
status = wait_for("status line", lambda: descendant(frame, pyatspi.ROLE_STATUS_BAR))
loaded = f"Loaded 3 values from {data_file} into samples 0–2; samples 3–499 kept"
# The status line's message is a label of its own on the status bar, beside the readout.
wait_for(f"status '{loaded}'", lambda: descendant(status, pyatspi.ROLE_LABEL, loaded))
print("title:", frame.name)
print("status:", loaded)

# A commit: Signal > Generate Signal chosen, as a click on it would. The status line then says what
# the graph shows, and the title marks the loaded file's samples as changed.
act(descendant(frame, pyatspi.ROLE_MENU_ITEM, "Generate Signal"), "press")
generated = "Sine: period 250, amplitude 1, noise off"
wait_for(f"status '{generated}'", lambda: descendant(status, pyatspi.ROLE_LABEL, generated))
wait_for("the title's modified mark", lambda: frame.name == "three.dat* — Ondavel")
print("after the commit:", frame.name, "/", generated)

act(descendant(frame, pyatspi.ROLE_PUSH_BUTTON, "Exit"), "press")
try:
    code = program.wait(30)
except subprocess.TimeoutExpired:
    fail("still running 30 s after Exit was pressed")
if code != 0:
    fail(f"exit code {code} after Exit, not 0")
print("ended with 0 after Exit")
