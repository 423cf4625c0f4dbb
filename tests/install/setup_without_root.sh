#!/usr/bin/env bash
# A user who is neither root nor has sudo, missing a package: scripts/run must stop at once with one
# line naming the exact apt-get install to run as root, and exit status 1. Run as root, it becomes
# nobody for this; either way its PATH has no sudo.
# Usage: setup_without_root.sh SOURCE_DIR
set -uo pipefail
source_dir=${1:?usage: $0 SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the scripts whose build list names a package that no machine has.
cp -a "$source_dir/scripts" "$work/"
sed -i 's/^BUILD_PACKAGES="/BUILD_PACKAGES="ondavel-no-such-package /' "$work/scripts/lib/setup.sh"
grep -q '^BUILD_PACKAGES="ondavel-no-such-package ' "$work/scripts/lib/setup.sh" || fail "no BUILD_PACKAGES line"
mkdir "$work/bin"
for tool in bash dirname id dpkg-query grep apt-get; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool" || fail "no $tool here"
done
chmod -R a+rX "$work"

as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(runuser -u nobody --)
"${as_user[@]}" env -i PATH="$work/bin" bash "$work/scripts/run" >"$work/out" 2>&1 </dev/null
status=$?
cat "$work/out"
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "not one line"
grep -q "as root, run  apt-get install --no-install-recommends ondavel-no-such-package  " "$work/out" ||
  fail "the line does not name the apt-get install to run"
echo "without root or sudo: one line naming the apt-get install, exit status 1"
