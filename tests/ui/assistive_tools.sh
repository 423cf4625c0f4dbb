#!/bin/bash
# A real AT-SPI client (pyatspi) on the program's window, in a private D-Bus session with its own
# accessibility bus: run as  dbus-run-session -- bash assistive_tools.sh BINARY  on an X display.
binary=${1:?usage: $0 BINARY}
here=$(dirname "$0")
. "$here/../support/program_window.sh"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start "$binary"
window=$(window_titled 'Ondavel') || exit 1
xdotool windowfocus --sync "$window" || fail "could not focus the window"
/usr/bin/python3 "$here/assistive_tools.py" || fail "the AT-SPI client"
quit_with_zero "$window"
echo "PASSED"
