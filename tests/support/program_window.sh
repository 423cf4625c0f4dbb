# Sourced by the tests that run the real executable from a shell script: a private work folder, the
# program's settings kept in it, failures that show the program's standard error, and the program's
# window found and quit on this X display through xdotool (ctest registers these tests as needing it).
# After sourcing: $work, fail MESSAGE, start PROGRAM ARGS..., window_titled TITLE, quit_with_zero WINDOW.
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
# Settings of this run only: nothing remembered from the user's own, nothing written over them.
export XDG_CONFIG_HOME=$work/config
# The program's English texts, whatever the user's language.
export LANGUAGE=en

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/stderr" ] && { echo "the program's standard error:" >&2; cat "$work/stderr" >&2; }
  exit 1
}

# start PROGRAM ARGS...: in the background on this display, its standard error in $work/stderr.
start() {
  "$@" </dev/null >/dev/null 2>"$work/stderr" &
  pid=$!
}

# Prints the id of the program's visible window of exactly this title, once it is there.
window_titled() {
  local window=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && { echo "$window"; return 0; }
    kill -0 "$pid" 2>/dev/null || fail "the program ended before it showed a window titled $1"
    sleep 0.1
  done
  fail "no window titled '$1' within 20 s"
}

# Gives the window the keyboard (no window manager here does) and presses Ctrl+Q, again each second
# until the program has taken it: the program must then end with 0.
quit_with_zero() {
  xdotool windowfocus --sync "$1" || fail "could not focus the window"
  for _ in $(seq 10); do
    xdotool key --clearmodifiers ctrl+q
    for _ in $(seq 10); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.1; done
  done
  kill -0 "$pid" 2>/dev/null && fail "still running 10 s after Ctrl+Q"
  wait "$pid"
  local code=$?
  pid=
  [ "$code" -eq 0 ] || fail "exit code $code after Ctrl+Q, not 0"
}
