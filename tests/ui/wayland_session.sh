#!/usr/bin/env bash
# The real executable natively on Wayland: a private headless weston, the program on it through Qt's
# wayland platform, started on a data file, and an assistive-technology client (AT-SPI, on a private
# session bus) that reads the window's title and status line, chooses Signal > Generate Signal (a
# commit) and presses Exit: the program must end with 0. Headless weston takes no injected input;
# AT-SPI reaches the controls as a screen reader does, whatever the display.
# Usage: wayland_session.sh BINARY
set -uo pipefail
binary=${1:?usage: $0 BINARY}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
weston_pid=
trap '[ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in weston.log session.log; do
    [ -s "$work/$log" ] && { echo "--- $log:" >&2; tail -n 30 "$work/$log" >&2; }
  done
  exit 1
}

# A python that has the AT-SPI bindings (a python of one's own on PATH may lack Debian's).
python=
for candidate in python3 /usr/bin/python3; do
  "$candidate" -c 'import pyatspi' 2>/dev/null && { python=$candidate; break; }
done
if [ -z "$python" ]; then
  [ "${CI:-}" = true ] && fail "no python3 with pyatspi (python3-pyatspi; scripts/test installs it)"
  echo "Skipped: no python3 with pyatspi (python3-pyatspi, which scripts/test installs); in CI (CI=true) it fails"
  exit 77
fi

# The compositor's socket in a runtime folder of this test alone, as Wayland wants it: 0700.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=ondavel-test
weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 --socket="$WAYLAND_DISPLAY" \
  --width=1280 --height=900 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 300); do
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston ended before its socket appeared"
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "no weston socket within 30 s"

printf '5\n6\n7\n' >"$work/three.dat"
export XDG_CONFIG_HOME=$work/config
# Native Wayland only: no X display to fall back on. The texts looked for are the untranslated ones.
dbus-run-session -- env -u DISPLAY LANGUAGE=en QT_QPA_PLATFORM=wayland \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$python" "$here/wayland_session.py" "$binary" "$work/three.dat" \
  >"$work/session.log" 2>&1
status=$?
cat "$work/session.log"
[ "$status" -eq 0 ] || fail "the session on weston failed"
echo "PASSED: native on headless weston"
