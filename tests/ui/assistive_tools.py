#!/usr/bin/python3
"""A real AT-SPI client works the running program's window: each change it makes is a commit the status
line reports, and it reads the graph's readout. Run by assistive_tools.sh in a private D-Bus session."""
import locale
import subprocess
import sys
import time

import pyatspi

locale.setlocale(locale.LC_ALL, "")
POINT = locale.localeconv()["decimal_point"]  # the status line writes numbers in the user's locale
DEADLINE = time.monotonic() + 30  # far more than a loaded machine takes; a passing run waits only as long as needed


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    """probe() until it gives something true, or fail naming what was waited for."""
    while True:
        try:
            found = probe()
        except Exception:  # the tree is still being built, or an object went away meanwhile
            found = None
        if found:
            return found
        if time.monotonic() > DEADLINE:
            fail("no " + what)
        time.sleep(0.05)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == "ondavel":
            return app
    return None


def descendants(root):
    """Every object under root, breadth first, skipping any that goes away while it is looked at."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        try:
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except Exception:
            continue
        for child in children:
            if child is not None:
                yield child
                queue.append(child)


def find(role, name=None, starts=None):
    def matches(o):
        try:
            return ((role is None or o.getRole() == role) and (name is None or o.name == name)
                    and (starts is None or o.name.startswith(starts)))
        except Exception:
            return False

    return lambda: next((o for o in descendants(app) if matches(o)), None)


def status_is(text):
    return wait_for('status line "%s"' % text, find(pyatspi.ROLE_LABEL, name=text))


def action(obj, name):
    actions = obj.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == name:
            return lambda: actions.doAction(i)
    fail("%s has no action %s" % (obj.name, name))


app = wait_for("application named ondavel on the accessibility bus", program)
period = wait_for("Period field", find(pyatspi.ROLE_SPIN_BUTTON, name="Period in samples"))
amplitude = wait_for("Amplitude field", find(pyatspi.ROLE_SPIN_BUTTON, name="Amplitude"))
noise = wait_for("Add noise check box", find(pyatspi.ROLE_CHECK_BOX, name="Add noise"))
status_is("Sine: period 250, amplitude 1, noise off")

# Every control in the tree has a name to be read by, those hidden for now (the toolbar's button for
# what a narrow window has no room for) included.
CONTROLS = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
            pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT}


def unnamed_control(o):
    try:
        return o.getRole() in CONTROLS and not o.name
    except Exception:
        return False


unnamed = [o.getRoleName() for o in descendants(app) if unnamed_control(o)]
if unnamed:
    fail("controls with no name: %s" % ", ".join(unnamed))

# Value: a commit, drawn and told.
value = period.queryValue()
if value.minimumIncrement != 1:
    fail("the period's step reads %r, not 1" % value.minimumIncrement)
value.currentValue = 125.0
status_is("Sine: period 125, amplitude 1, noise off")

# Toggle: a commit.
action(noise, "Toggle")()
status_is("Sine: period 125, amplitude 1, noise on")

# Increase as a screen reader does it: the value plus the field's own step.
steps = amplitude.queryValue()
if abs(steps.minimumIncrement - 0.1) > 1e-12:
    fail("the amplitude's step reads %r, not 0.1" % steps.minimumIncrement)
steps.currentValue = steps.currentValue + steps.minimumIncrement
status_is("Sine: period 125, amplitude 1%s1, noise on" % POINT)

# Editable text, then leaving the field: a commit.
period.queryComponent().grabFocus()
wait_for("focus in the Period field", lambda: period.getState().contains(pyatspi.STATE_FOCUSED))
period.queryEditableText().setTextContents("300")
amplitude.queryComponent().grabFocus()
status_is("Sine: period 300, amplitude 1%s1, noise on" % POINT)

# The readout, moved with the keys, is read by its name.
graph = wait_for("graph", find(None, starts="Waveform graph"))
if "samples, values from" not in graph.description:
    fail("the graph's description says nothing of what it holds: %r" % graph.description)
graph.queryComponent().grabFocus()
wait_for("focus on the graph", lambda: graph.getState().contains(pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "key", "--clearmodifiers", "shift+Home"], check=True)
readout = wait_for("readout of sample 0", find(pyatspi.ROLE_LABEL, starts="sample 0: "))
wait_for("the sample in the graph's name", lambda: graph.name == "Waveform graph: " + readout.name)
# View > Measurements: each value is read with what it is.
subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+m"], check=True)
mean = wait_for("the signal's mean read by its name", find(pyatspi.ROLE_LABEL, starts="Mean of the signal: "))
period_value = wait_for("the signal's period", find(pyatspi.ROLE_LABEL, starts="Period of the signal: "))
if not period_value.name.endswith(" samples"):  # about 300, fitted to a noisy sine
    fail("the period reads %r" % period_value.name)
print("PASSED: assistive tools")
