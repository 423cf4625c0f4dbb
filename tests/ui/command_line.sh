#!/usr/bin/env bash
# The real executable's command line, and its first window on a small screen.
# Usage: command_line.sh BINARY options   (no display needed)
#        command_line.sh BINARY batch     (no display needed)
#        command_line.sh BINARY file      (on an X display, QT_QPA_PLATFORM=xcb; python3 for a terminal)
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
  for option in --period --amplitude --noise --column --save --export --rate --seed --spreadsheet --help --version; do
    grep -q "^  $option " "$work/stdout" || fail "--help does not list $option"
  done
  grep -q "every decimal given is kept" "$work/stdout" || fail "--help does not say how batch numbers differ from the fields"
  run 0 "Ondavel 1.0" yes --version
  [ "$(cat "$work/stdout")" = "Ondavel 1.0" ] || fail "--version says '$(cat "$work/stdout")'"
  run 255 "" "ondavel: unknown option --no-such-option (ondavel --help lists the options)" --no-such-option
  run 255 "" "ondavel: unknown option --bogus (ondavel --help lists the options)" --version --bogus
  run 255 "" "ondavel: one FILE at most: one.dat and two.dat were given (ondavel --help lists the options)" one.dat two.dat
  run 255 "" "ondavel: option --period needs a value (T) (ondavel --help lists the options)" --save x.dat --period
  run 255 "" "ondavel: option --noise takes no value (ondavel --help lists the options)" --noise=1 --save x.dat
  # A missing value is never the next option, nor empty.
  run 255 "" "ondavel: option --save needs a value (OUT), not an option: --period (ondavel --help lists the options)" --save --period 5
  run 255 "" "ondavel: option --export needs a value (OUT), not an option: --noise.csv (ondavel --help lists the options)" --export --noise.csv
  run 255 "" "ondavel: option --period needs a value (T), not an option: --save (ondavel --help lists the options)" --period --save out.dat
  run 255 "" "ondavel: option --save needs a value (OUT) (ondavel --help lists the options)" --save=
  run 255 "" "ondavel: option --save needs a value (OUT) (ondavel --help lists the options)" --save ""
  run 255 "" "ondavel: option --period is given twice (ondavel --help lists the options)" --period 5 --period 6 --save x.dat
  # Names reach standard error with their letters, and without a terminal's escapes.
  run 255 "" 'ondavel: one FILE at most: µ.dat and \x1b[2Jä\u009b.dat were given (ondavel --help lists the options)' µ.dat $'\e[2Jä\xc2\x9b.dat'
  # In German every value's name is German (or the same in both): DATEI and ZIEL, no FILE or OUT left.
  LANGUAGE=de run 0 "Aufruf: ondavel [OPTION]... [DATEI]" yes --help
  for line in "--save ZIEL" "--export ZIEL" "--rate HZ" "--amplitude AMP" "--column N"; do
    grep -q "^  $line " "$work/stdout" || fail "German --help has no line '$line'"
  done
  grep -qw -e FILE -e OUT "$work/stdout" && fail "German --help keeps English value names: $(grep -w -e FILE -e OUT "$work/stdout")"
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
  # For a spreadsheet: in the conventions of the user's language, which the environment names.
  LC_ALL=de_DE.UTF-8 batch 0 "" --export sheet_de.csv --spreadsheet
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    expect_lines sheet_de.csv 'sample;value' '0;0' '1;0,02513009544333748'
  fi
  LC_ALL=C batch 0 "" --export sheet_c.csv --spreadsheet
  expect_lines sheet_c.csv sample,value 0,0 1,0.02513009544333748
  # Samples beyond ±1 in a WAV file: made, exit 0, and one line says how many players will clip.
  beyond=$(python3 -c 'import math; print(sum(abs(2 * math.sin(2 * math.pi * i / 250)) > 1 for i in range(500)))')
  LC_ALL=C LANGUAGE= batch 0 "ondavel: Exported 500 samples to loud.wav; samples outside ±1, which players will clip: $beyond" \
    --amplitude 2 --export loud.wav
  [ -s "$work/run/loud.wav" ] || fail "loud.wav was not made"
  batch 0 "" --export quiet.wav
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
  batch 0 "" --period 1 --save one.dat
  expect_lines one.dat 0 -2.44929e-16
  batch 0 "" --period 100000 --save long.dat
  expect_lines long.dat 0 6.28319e-05
  batch 0 "" --period 1e+3 --save e3.dat
  expect_lines e3.dat 0 0.00628314
  # Numbers as the window's fields take them: a decimal comma, no hexadecimal.
  batch 0 "" --period 2,5 --save comma.dat
  expect_lines comma.dat 0 0.587785
  batch 0 "" --period 2.5 --save point.dat
  cmp -s "$work/run/comma.dat" "$work/run/point.dat" || fail "--period 2,5 and --period 2.5 differ"
  batch 255 "ondavel: --period 0x10: not a number" --period 0x10 --save x.dat
  batch 255 "ondavel: --amplitude 1e-400: too near 0 to be kept exactly" --amplitude 1e-400 --save x.dat
  batch 0 "" --export lower.CSV
  expect_lines lower.CSV sample,value 0,0
  # Noise: each sample the sine plus [0, 1]; the sequence of any run without --seed (that of seed 1),
  # another with another seed, the same again with the same seed.
  batch 0 "" --amplitude 2 --save clean.dat
  batch 0 "" --amplitude 2 --noise --save noisy.dat
  batch 0 "" --amplitude 2 --noise --seed 1 --save seed1.dat
  batch 0 "" --amplitude 2 --noise --seed 7 --save seed7.dat
  batch 0 "" --amplitude 2 --noise --seed=7 --save seed7again.dat
  LC_ALL=C awk 'NR == FNR { clean[FNR] = $1; next }
       { d = $1 - clean[FNR]; if (d < 0 || d > 1 || $1 < -2 || $1 > 3) bad++; if (d > 0.001) moved++ }
       END { exit !(FNR == 500 && !bad && moved > 400) }' "$work/run/clean.dat" "$work/run/noisy.dat" ||
    fail "--noise does not add [0, 1] to every sample of the sine: $(head -n 3 "$work/run/noisy.dat" | tr '\n' ' ')"
  cmp -s "$work/run/noisy.dat" "$work/run/seed1.dat" || fail "--noise without --seed is not the sequence of seed 1"
  cmp -s "$work/run/seed7.dat" "$work/run/seed7again.dat" || fail "--seed 7 twice made different noise"
  cmp -s "$work/run/seed7.dat" "$work/run/noisy.dat" && fail "--seed 7 made the noise of seed 1"
  # Several exports of one noisy signal: the same values in each.
  batch 0 "ondavel: Exported 500 samples to s7.wav; samples outside ±1, which players will clip: 314" --noise --seed 7 --amplitude 2 --export s7.csv --export s7.npy --export s7.wav --save s7.dat
  cmp -s "$work/run/seed7.dat" "$work/run/s7.dat" || fail "the .dat of several outputs is not the signal"
  [ "$(head -c 6 "$work/run/s7.npy" | tail -c 5)" = "NUMPY" ] && [ "$(head -c 4 "$work/run/s7.wav")" = "RIFF" ] ||
    fail "several exports did not write each format"
  [ "$(sed -n 2p "$work/run/s7.csv" | cut -d, -f2)" != 0 ] || fail "s7.csv holds no noise"
  # All outputs or none: each is checked before any is written.
  printf 'old\n' >"$work/run/keep.dat"
  batch 255 "ondavel: Could not export nowhere/x.csv: No such file or directory" --period 125 --save keep.dat --export nowhere/x.csv
  batch 255 "ondavel: Could not export sheet.csv/x.npy: Not a directory" --save out.dat --export sheet.csv/x.npy
  mkdir "$work/run/folder.csv"
  batch 255 "ondavel: Could not export folder.csv: it is a directory" --save keep.dat --export x.csv --export folder.csv
  rmdir "$work/run/folder.csv"
  batch 255 "ondavel: x.csv is named as two outputs" --export x.csv --export x.npy --export x.csv
  batch 255 "ondavel: --export x.txt: the name must end in .csv, .npy or .wav" --save out.dat --export x.csv --export x.txt
  [ "$(cat "$work/run/keep.dat")" = old ] || fail "a refused run changed keep.dat"
  # A write that fails after others were written puts them back: here the file-size limit lets the
  # data file through but not the larger CSV.
  (cd "$work/run" && ulimit -f 8 && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" --save keep.dat --export fresh.npy --export big.csv \
    >"$work/stdout" 2>"$work/stderr" </dev/null)
  [ $? -eq 255 ] || fail "a run whose CSV passes the size limit did not fail: $(cat "$work/stderr")"
  grep -q "Could not export big.csv" "$work/stderr" || fail "the failed write is not named: $(cat "$work/stderr")"
  [ "$(cat "$work/run/keep.dat")" = old ] || fail "keep.dat, written before the failed export, was not put back"
  [ ! -e "$work/run/fresh.npy" ] && [ ! -e "$work/run/big.csv" ] || fail "a failed run left new outputs behind"
  # A FILE that is no data file stops the run before anything is written.
  printf '1\n2\nthree\n' >"$work/run/words.dat"
  batch 255 'ondavel: Could not load words.dat: line 3 is not a number: "three"' words.dat --save x.dat --export x.csv
  printf '1\n\xc2\xb5s\e[2J\n' >"$work/run/micro.dat"
  batch 255 'ondavel: Could not load micro.dat: line 2 is not a number: "µs\x1B[2J"' micro.dat --save x.dat
  rm "$work/run/words.dat" "$work/run/micro.dat"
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
  batch 255 "ondavel: --amplitude nan: not a number" --amplitude nan --save x.dat
  batch 255 "ondavel: --amplitude 1e999: the amplitude must be -1000 to 1000" --amplitude 1e999 --save x.dat
  batch 255 "ondavel: --export x.txt: the name must end in .csv, .npy or .wav" --export x.txt
  batch 255 "ondavel: --rate 0: the sample rate must be 1 to 768000" --export x.wav --rate 0
  batch 255 "ondavel: --rate 44100.5: the sample rate is a whole number of hertz" --export x.wav --rate 44100.5
  batch 255 "ondavel: --rate is for a .wav export" --export x.csv --rate 8000
  batch 255 "ondavel: --period needs --save, --export, --export-graph, --export-spectrum, --compare or --measure" --period 125
  batch 255 "ondavel: --noise needs --save, --export, --export-graph, --export-spectrum, --compare or --measure" --noise
  batch 255 "ondavel: --seed needs --save, --export, --export-graph, --export-spectrum, --compare or --measure" --seed 3
  batch 255 "ondavel: --batch needs --save, --export, --export-graph, --export-spectrum, --compare or --measure" --batch
  batch 255 "ondavel: --seed is for --noise" --seed 3 --save x.dat
  batch 255 "ondavel: --seed 2.5: the seed is a whole number" --noise --seed 2.5 --save x.dat
  batch 255 "ondavel: --seed -1: the seed must be 0 to 4294967295" --noise --seed -1 --save x.dat
  batch 0 "" --noise --seed 4294967295 --save topseed.dat
  batch 255 "ondavel: --spreadsheet is for a .csv export" --export x.npy --spreadsheet
  batch 255 "ondavel: --spreadsheet is for a .csv export" --save x.dat --spreadsheet
  batch 255 "ondavel: Could not save nowhere/x.dat: No such file or directory" --save nowhere/x.dat
  # A batch run needs none of the window's code: the executable alone, its library not beside it,
  # makes the same files and says the same; only a window it cannot open.
  mkdir "$work/alone" && cp "$binary" "$work/alone/ondavel" || fail "could not copy the executable alone"
  batch 0 "" --period 125 --save with.dat --export with.csv
  binary=$work/alone/ondavel batch 0 "" --period 125 --save alone.dat --export alone.csv
  cmp -s "$work/run/with.dat" "$work/run/alone.dat" && cmp -s "$work/run/with.csv" "$work/run/alone.csv" ||
    fail "the executable alone wrote other bytes than with its window's library"
  binary=$work/alone/ondavel batch 255 "ondavel: --period 0: the period must be 1 to 100000" --period 0 --save x.dat
  LC_ALL=C LANGUAGE= env -u DISPLAY "$work/alone/ondavel" >"$work/stdout" 2>"$work/stderr" </dev/null
  [ $? -eq 255 ] || fail "the executable alone, asked for its window, did not exit with 255"
  grep -q "^ondavel: the window's code cannot be loaded: .*libondavel_window" "$work/stderr" ||
    fail "the executable alone does not say why it opens no window: $(cat "$work/stderr")"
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
  # --compare REF alone: at a terminal (a pseudo-terminal as standard output, the same process) the
  # window; to anything else the printed line and its exit code, 1 here, with no window.
  printf '5\n' >"$work/ref.dat"
  start python3 -c 'import os, sys; m, s = os.openpty(); os.set_inheritable(m, True); os.dup2(s, 1); os.execv(sys.argv[1], sys.argv[1:])' \
    "$binary" --compare "$work/ref.dat"
  window=$(window_titled 'Ondavel') || exit 1
  quit_with_zero "$window"
  "$binary" --compare "$work/ref.dat" </dev/null >"$work/stdout" 2>"$work/stderr"
  code=$?
  [ "$code" -eq 1 ] && grep -q '^1 samples compared (samples 1 to 499 not compared): 1 beyond' "$work/stdout" ||
    fail "--compare to a file: exit $code, $(cat "$work/stdout")"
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
