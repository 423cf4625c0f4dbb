#!/usr/bin/env bash
# The real executable's command line, and its first window on a small screen.
# Usage: command_line.sh BINARY options   (no display needed)
#        command_line.sh BINARY batch     (no display needed)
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
    [ "$(cat "$work/stderr")" = "$quiet" ] || fail "ondavel $*: standard error says '$(cat "$work/stderr")', not '$quiet'"
  fi
  return 0
}

# batch EXPECTED_CODE EXPECTED_STDERR ARGS...: in $work/run, which holds the tables below; nothing may be
# written there on a failure.
batch() {
  local code=$1 expected=$2; shift 2
  local before; before=$(ls "$work/run")
  (cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" "$@" >"$work/stdout" 2>"$work/stderr" </dev/null)
  local got=$?
  [ "$got" -eq "$code" ] || fail "ondavel $*: exit code $got, not $code ($(cat "$work/stderr"))"
  [ "$(cat "$work/stderr")" = "$expected" ] || fail "ondavel $*: standard error says '$(cat "$work/stderr")', not '$expected'"
  [ -s "$work/stdout" ] && fail "ondavel $*: wrote to standard output"
  [ "$code" -eq 0 ] || [ "$(ls "$work/run")" = "$before" ] || fail "ondavel $*: wrote a file though it failed"
  return 0
}

# expect_lines FILE FIRST-LINES...: the file's first lines are those.
expect_lines() {
  local file=$1; shift
  local expected; expected=$(printf '%s\n' "$@")
  [ "$(head -n $# "$work/run/$file")" = "$expected" ] || fail "$file begins $(head -n $# "$work/run/$file" | tr '\n' ' ')"
}

case $mode in
options)
  run 0 "Usage: ondavel [OPTION]... [FILE]" yes --help
  for option in --period --amplitude --noise --column --save --export --rate --help --version; do
    grep -q "^  $option " "$work/stdout" || fail "--help does not list $option"
  done
  run 0 "Ondavel 1.0" yes --version
  [ "$(cat "$work/stdout")" = "Ondavel 1.0" ] || fail "--version says '$(cat "$work/stdout")'"
  run 255 "" "ondavel: unknown option --no-such-option (ondavel --help lists the options)" --no-such-option
  run 255 "" "ondavel: unknown option --bogus (ondavel --help lists the options)" --version --bogus
  run 255 "" "ondavel: one FILE at most: one.dat and two.dat were given (ondavel --help lists the options)" one.dat two.dat
  run 255 "" "ondavel: option --period needs a value (T) (ondavel --help lists the options)" --save x.dat --period
  run 255 "" "ondavel: option --noise takes no value (ondavel --help lists the options)" --noise=1 --save x.dat
  ;;
batch)
  mkdir "$work/run"
  printf 'time,value\n0,1.5\n1,2.5\n' >"$work/run/sheet.csv"
  printf '0 5\n1 6\n2 7\n' >"$work/run/xy.dat"
  printf '3\n4\n' >"$work/run/two.dat"
  printf 'value\n2.5\n-1\n' >"$work/run/one.csv"
  # Good: each writes what it says, from the starting values T 250, Amp 1, noise off.
  batch 0 "" --save start.dat
  expect_lines start.dat 0 0.0251301 0.0502443 0.0753268
  batch 0 "" --period 125 --amplitude 2 --save p125.dat
  expect_lines p125.dat 0 0.100489 0.200723
  batch 0 "" --period=125 --export p125.csv
  expect_lines p125.csv sample,value 0,0 1,0.050244318179769556
  batch 0 "" --period 125 --export p125.npy
  [ "$(head -c 6 "$work/run/p125.npy" | tail -c 5)" = "NUMPY" ] || fail "p125.npy is not a .npy file"
  batch 0 "" --export rate.wav --rate 8000
  [ "$(head -c 4 "$work/run/rate.wav")" = "RIFF" ] || fail "rate.wav is not a WAV file"
  # The extension in capitals is the same format, with its sample rate (bytes 24 and 25: 8000 = 40 1f).
  batch 0 "" --export UP.WAV --rate 8000
  [ "$(od -An -tx1 -j24 -N2 "$work/run/UP.WAV" | tr -d ' ')" = "401f" ] || fail "UP.WAV is not a WAV file at 8000 Hz"
  batch 0 "" --column 2 sheet.csv --save column.dat
  expect_lines column.dat 1.5 2.5 0.0502443
  batch 0 "" --column value sheet.csv --save named.dat
  expect_lines named.dat 1.5 2.5 0.0502443
  batch 0 "" --column all xy.dat --save all.dat
  expect_lines all.dat 0 5 1 6 2 7 0.150226
  batch 0 "" --column all two.dat --save twoall.dat
  expect_lines twoall.dat 3 4 0.0502443
  batch 0 "" one.csv --save one.dat
  expect_lines one.dat 2.5 -1 0.0502443
  batch 0 "" two.dat --save spliced.dat
  expect_lines spliced.dat 3 4 0.0502443
  batch 0 "" --noise --save noisy.dat
  # Bad: one line, exit -1, nothing written.
  batch 255 "ondavel: xy.dat has 2 columns (1, 2): choose one with --column, or --column all for every number in reading order" xy.dat --save x.dat
  batch 255 "ondavel: --column 3: no such column; sheet.csv has 2 columns (1 time, 2 value)" --column 3 sheet.csv --save x.dat
  batch 255 "ondavel: --column z: no such column; xy.dat has 2 columns (1, 2)" --column z xy.dat --export x.csv
  batch 255 "ondavel: two.dat is not a table (it is read as a data file): leave out --column" --column 1 two.dat --save x.dat
  batch 255 "ondavel: --column needs a FILE that is a table" --column 1 --save x.dat
  batch 255 "ondavel: Could not load gone.dat: No such file or directory" gone.dat --save x.dat
  batch 255 "ondavel: --period zero: not a number" --period zero --save x.dat
  batch 255 "ondavel: --period 0: the period must be 1 to 100000" --period 0 --save x.dat
  batch 255 "ondavel: --period 100001: the period must be 1 to 100000" --period 100001 --save x.dat
  batch 255 "ondavel: --amplitude nan: the amplitude must be -1000 to 1000" --amplitude nan --save x.dat
  batch 255 "ondavel: --export x.txt: the name must end in .csv, .npy or .wav" --export x.txt
  batch 255 "ondavel: --rate 0: the sample rate must be 1 to 768000" --export x.wav --rate 0
  batch 255 "ondavel: --rate 44100.5: the sample rate is a whole number of hertz" --export x.wav --rate 44100.5
  batch 255 "ondavel: --rate is for a .wav export" --export x.csv --rate 8000
  batch 255 "ondavel: --period needs --save or --export" --period 125
  batch 255 "ondavel: Could not save nowhere/x.dat: No such file or directory" --save nowhere/x.dat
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
