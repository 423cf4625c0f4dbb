#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that everything is where a desktop looks for it; then
# starts the installed program from an unrelated directory on this X display, waits for its window and
# quits it through its Exit menu item's shortcut, Ctrl+Q: it must exit with 0. Last, without its panel
# file it must exit with -1 (255), which shows that the panel it found was the prefix's own.
# Usage: installed_program_starts.sh BUILD_DIR, on an X display (xvfb-run) with QT_QPA_PLATFORM=xcb.
set -uo pipefail
build=${1:?usage: $0 BUILD_DIR}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/stderr" ] && { echo "the program's standard error:" >&2; cat "$work/stderr" >&2; }
  exit 1
}

prefix=$work/prefix
# cmake --install lists what it installed in the build's install_manifest.txt: keep the user's own list.
manifest=$build/install_manifest.txt
[ -e "$manifest" ] && cp -p "$manifest" "$work/manifest"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1
installed=$?
if [ -e "$work/manifest" ]; then mv "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
[ "$installed" -eq 0 ] || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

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
"$prefix/bin/ondavel" </dev/null >/dev/null 2>"$work/stderr" &
pid=$!

window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$pid" --name '^Ondavel$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the installed program ended before it showed its window"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled Ondavel within 20 s"

# No window manager on this display: give the window the keyboard directly, then press the shortcut.
xdotool windowfocus --sync "$window" || fail "could not focus the window"
sleep 0.2
xdotool key --clearmodifiers ctrl+q

for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running 10 s after Ctrl+Q"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "exit code $status after Ctrl+Q, not 0"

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
