#!/bin/bash
# The real executable under a desktop whose icon theme is SVG only (KDE's Breeze), as Qt's KDE
# platform theme chooses it: the toolbar finds all six of its icons in the theme, so none is written
# to the cache of icon names the theme lacks. Run as  desktop_icon_theme.sh BINARY  on an X display.
binary=${1:?usage: $0 BINARY}
here=$(dirname "$0")
. "$here/../support/program_window.sh"
[ -f /usr/share/icons/breeze/index.theme ] || fail "the Breeze icon theme is not installed (Debian package breeze-icon-theme)"
mkdir -p "$XDG_CONFIG_HOME"
printf '[Icons]\nTheme=breeze\n' >"$XDG_CONFIG_HOME/kdeglobals"
export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CACHE_HOME=$work/cache
start "$binary"
window=$(window_titled 'Ondavel') || exit 1
misses=$work/cache/ondavel/icon-theme-misses
if [ -f "$misses" ]; then
  missing=$(tail -n +3 "$misses" | tr '\n' ' ')
  [ -z "${missing// /}" ] || fail "written as missing from Breeze: $missing"
fi
quit_with_zero "$window"
echo "PASSED"
