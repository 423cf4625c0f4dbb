#!/usr/bin/env bash
# Installs the build into a fresh prefix and asks the desktop's own tools about it, each in a private
# XDG_DATA_DIRS and HOME: the desktop entry and the software-centre metadata are valid; a text .dat
# file is the program's own MIME type, a sub-class of text/plain, opened by default with Ondavel, a
# binary one is not, and plain text stays with whatever handled it; the manual page names the command line, the exit codes and the
# settings file; the program finds its installed German translation.
# Usage: desktop_integration.sh BUILD_DIR
set -uo pipefail
build=${1:?usage: $0 BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/install_prefix.sh"

prefix=$work/prefix
install_into "$build" "$prefix"
share=$prefix/share
type=text/x-ondavel-data
for file in applications/ondavel.desktop mime/packages/ondavel.xml metainfo/example.ondavel.Ondavel.metainfo.xml \
    man/man1/ondavel.1.gz; do
  [ -s "$share/$file" ] || fail "share/$file is not installed"
done

desktop-file-validate "$share/applications/ondavel.desktop" || fail "desktop-file-validate finds fault with the entry"
grep -qx "MimeType=$type;text/csv;" "$share/applications/ondavel.desktop" ||
  fail "the desktop entry offers other types than its own and CSV: $(grep MimeType "$share/applications/ondavel.desktop")"
# Plain validate, as a packager runs it: it fetches every URL the file names, and passes without a
# network only because the metainfo names none that the build was not given.
appstreamcli validate "$share/metainfo/example.ondavel.Ondavel.metainfo.xml" ||
  fail "appstreamcli does not pass the metainfo"
! grep -q 'https\?://' "$share/metainfo/example.ondavel.Ondavel.metainfo.xml" ||
  fail "the metainfo names a URL the build was not given: $(grep 'https\?://' "$share/metainfo/example.ondavel.Ondavel.metainfo.xml")"
for text in 'table' 'exported exactly'; do
  grep -qF "$text" "$share/metainfo/example.ondavel.Ondavel.metainfo.xml" || fail "the metainfo does not say '$text'"
done

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_DIRS=$share:/usr/share XDG_CONFIG_DIRS=$work/etc
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
# The databases the system's triggers build, built here for this prefix alone.
update-mime-database "$share/mime" || fail "update-mime-database failed"
update-desktop-database "$share/applications" || fail "update-desktop-database failed"
grep -qx "$type text/plain" "$share/mime/subclasses" || fail "$type is not a sub-class of text/plain"
printf '0.5\n' >"$work/wave.dat"
printf '# x y\n0 0.5\n1 -1e-3\n' >"$work/table.dat"
printf 'milk\neggs\n' >"$work/notes.txt"
# Another program's binary .dat: random bytes, the seed printed.
seed=${ONDAVEL_TEST_SEED:-$RANDOM}
echo "random .dat seed: $seed"
python3 -c "import random, sys; random.seed($seed); sys.stdout.buffer.write(bytes(random.getrandbits(8) for _ in range(4096)))" \
  >"$work/binary.dat"
# gio reads the MIME database of XDG_DATA_DIRS; xdg-mime asks gio under GNOME.
content_type() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
for file in wave.dat table.dat; do
  [ "$(content_type "$work/$file")" = "$type" ] || fail "gio does not take $file for $type: $(content_type "$work/$file")"
  [ "$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$work/$file")" = "$type" ] ||
    fail "xdg-mime does not take $file for $type"
done
[ "$(content_type "$work/binary.dat")" = application/octet-stream ] ||
  fail "gio takes a binary .dat for $(content_type "$work/binary.dat"), not application/octet-stream"
[ "$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$work/binary.dat")" = application/octet-stream ] ||
  fail "xdg-mime takes a binary .dat for $(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$work/binary.dat")"
[ "$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$work/notes.txt")" = text/plain ] ||
  fail "notes.txt is no longer text/plain"
dat_default=$(xdg-mime query default "$type")
txt_default=$(xdg-mime query default text/plain)
echo "xdg-mime query default: $type -> '$dat_default', text/csv -> '$(xdg-mime query default text/csv)'," \
  "text/plain -> '$txt_default'"
[ "$dat_default" = ondavel.desktop ] || fail "a .dat file opens with '$dat_default', not ondavel.desktop"
[ "$txt_default" != ondavel.desktop ] || fail "plain text opens with Ondavel"

# The manual page, as man shows it.
page=$(MANWIDTH=100 man -l "$share/man/man1/ondavel.1.gz" 2>/dev/null) || fail "man cannot show the page"
for text in 'ondavel [OPTION]... [FILE]' '--period' '--export' '--help' '--version' 'EXIT STATUS' '255' '~/.config/Ondavel/Ondavel.conf' 'Ondavel.uir'; do
  grep -qF -- "$text" <<<"$page" || fail "the manual page does not say '$text'"
done
# The installed program finds its German catalogue in the prefix: its --help in German.
[ -s "$share/ondavel/translations/ondavel_de.qm" ] || fail "the German translation is not installed"
LANGUAGE=de "$prefix/bin/ondavel" --help >"$work/help.txt" 2>&1 || fail "ondavel --help failed: $(cat "$work/help.txt")"
grep -qF 'Aufruf: ondavel [OPTION]... [DATEI]' "$work/help.txt" || fail "the installed program's --help is not German: $(head -n 1 "$work/help.txt")"
echo "PASSED: desktop entry, metainfo, MIME type, manual page and translation"
