#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that everything is where a desktop looks for it; then
# starts the installed program from an unrelated directory on this X display, waits for its window and
# quits it through its Exit menu item's shortcut, Ctrl+Q: it must exit with 0. Last, without its panel
# file it must exit with -1 (255), which shows that the panel it found was the prefix's own.
# Usage: installed_program_starts.sh BUILD_DIR, on an X display (xvfb-run) with QT_QPA_PLATFORM=xcb.
set -uo pipefail
build=${1:?usage: $0 BUILD_DIR}
source "$(dirname "$0")/../support/program_window.sh"

source "$(dirname "$0")/../support/install_prefix.sh"

prefix=$work/prefix
install_into "$build" "$prefix"

[ -x "$prefix/bin/ondavel" ] || fail "no executable bin/ondavel"
for file in share/ondavel/Ondavel.uir share/applications/ondavel.desktop share/icons/hicolor/scalable/apps/ondavel.svg; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 24 32 48 64 128 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/ondavel.png" ] || fail "the ${size}x${size} icon is not installed"
done
desktop=$prefix/share/applications/ondavel.desktop
grep -qx 'Exec=ondavel %f' "$desktop" || fail "the desktop entry does not start ondavel with the file it is given"
grep -qx 'Icon=ondavel' "$desktop" || fail "the desktop entry does not name the installed icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi

# From a directory with nothing of the program's in it.
mkdir "$work/elsewhere"
cd "$work/elsewhere" || fail "no working directory"
start "$prefix/bin/ondavel"
window=$(window_titled Ondavel) || exit 1
quit_with_zero "$window"

# The installed program reads its panel from the prefix: without it, it cannot start.
rm "$prefix/share/ondavel/Ondavel.uir"
if [ -e /usr/local/share/ondavel/Ondavel.uir ] || [ -e /usr/share/ondavel/Ondavel.uir ]; then
  echo "note: a system-wide Ondavel.uir exists; not checking the start without the prefix's own"
else
  timeout 20 "$prefix/bin/ondavel" </dev/null >/dev/null 2>>"$work/stderr"
  status=$?
  [ "$status" -eq 255 ] || fail "without its panel file the installed program exited with $status, not 255"
fi
echo "installed into a fresh prefix; started from another directory, showed its window, exited 0 on Ctrl+Q"
