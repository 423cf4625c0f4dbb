#!/usr/bin/env bash
# Where the real executable keeps its settings, by the XDG rules: a relative XDG_CONFIG_HOME is
# ignored, a HOME that is not there is never made, and without a sound place the settings last the
# run only and standard error says so once.
# Usage: settings_place.sh BINARY   (on an X display, QT_QPA_PLATFORM=xcb)
set -uo pipefail
binary=${1:?usage: $0 BINARY}
source "$(dirname "$0")/../support/program_window.sh"
printf '5\n6\n' >"$work/two.dat"
cd "$work" || fail "no working directory"
mkdir home

# run ENV_ARGUMENTS...: the program under env with these, loading two.dat (which puts it among the
# recent files) and quit once its title names the file.
run() {
  start env "$@" "$binary" two.dat
  window=$(window_titled 'two.dat — Ondavel') || exit 1
  quit_with_zero "$window"
}
# The lines of standard error that say the settings are not kept.
not_kept() {
  grep -c 'settings are kept for this run only' "$work/stderr"
}

run -u XDG_CONFIG_HOME HOME="$work/home" XDG_CONFIG_HOME=relative
grep -q "two.dat" home/.config/Ondavel/Ondavel.conf || fail "the settings are not in HOME/.config"
[ -e relative ] && fail "a relative XDG_CONFIG_HOME was used"
[ "$(not_kept)" -eq 0 ] || fail "said the settings were not kept"

run -u XDG_CONFIG_HOME HOME="$work/no such home"
[ -e "no such home" ] && fail "a HOME that did not exist was made"
[ "$(not_kept)" -eq 1 ] || fail "did not say once that the settings are not kept"
grep -q "settings are kept for this run only: HOME ($work/no such home) is not a folder that exists" stderr ||
  fail "did not say why the settings are not kept"

run -u XDG_CONFIG_HOME -u HOME
[ "$(not_kept)" -eq 1 ] || fail "without HOME: did not say once that the settings are not kept"
grep -q "settings are kept for this run only: HOME is not set" stderr || fail "did not say HOME is not set"
grep -qs "$work" /.config/Ondavel/Ondavel.conf && fail "without HOME the settings went to /.config"
exit 0
