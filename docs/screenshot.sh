#!/usr/bin/env bash
# Takes the README's screenshot, docs/ondavel.png, as a user would make the scene: on a private X display
# it starts the program, sets a period of 125 with noise on by the keyboard, saves the waveform as
# wave.dat (the title then names it), zooms to a rectangle with a right-drag and rests the cursor on a
# crest so that the readout shows its sample.
# Usage: docs/screenshot.sh [BUILD_DIR] (default: build). Needs Xvfb, xdotool, xwininfo and ImageMagick;
# with openbox installed the window gets a title bar.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) # the scene is played in another folder
out=$root/docs/ondavel.png
for tool in Xvfb xdotool xwininfo import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: xvfb xdotool x11-utils imagemagick)" >&2; exit 2; }
done

work=$(mktemp -d)
signals=/tmp/signals # a short folder, as the status line shows it
mkdir -p "$signals"
rm -f "$signals/wave.dat"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT

for n in $(seq 90 140); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1000x700x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
# A settings folder of its own: nothing remembered from the user's runs changes the scene.
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.5
fi

cd "$signals"
"$build/ondavel" >/dev/null 2>&1 &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name Ondavel | head -n 1)
xdotool windowmove --sync "$window" 40 30 windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5

# The focus starts in the period: type it, Enter; Tab twice to the noise box, Space.
xdotool key ctrl+a type 125
xdotool key Return Tab Tab space
sleep 0.3
# Save as wave.dat.
xdotool key ctrl+s
sleep 1
xdotool type "$signals/wave.dat"
xdotool key Return
sleep 1

# Zoom to samples of about 100 to 260, the whole height, with a right-drag over the graph (below the
# menu bar and the toolbar); then rest the cursor over a crest. Places from the window's geometry and
# the graph's place in it.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH * 22 / 100)) $((Y + HEIGHT * 13 / 100)) mousedown 3
for step in 1 2 3 4 5; do
  xdotool mousemove $((X + WIDTH * (22 + 6 * step) / 100)) $((Y + HEIGHT * (13 + 14 * step) / 100))
  sleep 0.05
done
xdotool mouseup 3
sleep 0.3
xdotool mousemove $((X + WIDTH * 45 / 100)) $((Y + HEIGHT * 30 / 100))
sleep 0.8

# The window with its frame: the window manager's window that holds it, right below the root.
screen=$(xwininfo -root | awk '/Window id:/ {print $4}')
frame=$window
while parent=$(xwininfo -id "$frame" -tree | awk '/Parent window id:/ {print $4}') && [ "$parent" != "$screen" ]; do
  frame=$parent
done
area=$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
import -window root -crop "$area" +repage "$out"
echo "$out"
