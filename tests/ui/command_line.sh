#!/usr/bin/env bash
# The real executable's command line, and its first window on a small screen.
# Usage: command_line.sh BINARY options   (no display needed)
#        command_line.sh BINARY file      (on an X display, QT_QPA_PLATFORM=xcb)
#        command_line.sh BINARY fits      (on an X display of 1600x1000, with QT_SCALE_FACTOR=2)
set -uo pipefail
binary=${1:?usage: $0 BINARY options|file|fits}
mode=${2:?usage: $0 BINARY options|file|fits}
source "$(dirname "$0")/../support/program_window.sh"

# run EXPECTED_CODE EXPECTED_STDOUT_START STDERR_EMPTY ARGS...: without any display.
run() {
  local code=$1 out=$2 quiet=$3; shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" "$@" >"$work/stdout" 2>"$work/stderr" </dev/null
  local got=$?
  [ "$got" -eq "$code" ] || fail "ondavel $*: exit code $got, not $code"
  if [ -n "$out" ]; then
    [ "$(head -c ${#out} "$work/stdout")" = "$out" ] || fail "ondavel $*: standard output does not start with '$out': $(cat "$work/stdout")"
  else
    [ -s "$work/stdout" ] && fail "ondavel $*: wrote to standard output: $(cat "$work/stdout")"
  fi
  if [ "$quiet" = yes ]; then
    [ -s "$work/stderr" ] && fail "ondavel $*: wrote to standard error"
  else
    grep -q '^Usage: ondavel \[FILE\]' "$work/stderr" || fail "ondavel $*: no usage on standard error"
  fi
  return 0
}

case $mode in
options)
  run 0 "Usage: ondavel [FILE]" yes --help
  run 0 "Ondavel 1.0" yes --version
  [ "$(cat "$work/stdout")" = "Ondavel 1.0" ] || fail "--version says '$(cat "$work/stdout")'"
  run 255 "" no --no-such-option
  run 255 "" no one.dat two.dat
  ;;
file)
  printf '5\n6\n7\n' >"$work/three.dat"
  cd "$work" || fail "no working directory"
  start "$binary" three.dat
  window=$(window_titled 'three.dat — Ondavel') || exit 1
  quit_with_zero "$window"
  start "$binary" "$work/gone.dat"
  window=$(window_titled 'Ondavel') || exit 1
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "a missing file ended the program"
  quit_with_zero "$window"
  ;;
fits)
  start "$binary"
  window=$(window_titled 'Ondavel') || exit 1
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")"
  eval "$(xdotool getdisplaygeometry --shell 2>/dev/null | sed 's/^/SCREEN_/')"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$SCREEN_WIDTH" ] && [ $((Y + HEIGHT)) -le "$SCREEN_HEIGHT" ] ||
    fail "the window, ${WIDTH}x${HEIGHT} at $X,$Y, does not fit the ${SCREEN_WIDTH}x${SCREEN_HEIGHT} screen"
  quit_with_zero "$window"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "PASSED: $mode"
