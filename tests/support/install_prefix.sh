# Sourced by the shell tests that install the build: install_into BUILD_DIR PREFIX runs cmake --install
# into that prefix, keeping the build's own install_manifest.txt (the user's list of what a real
# install put where) as it was. Needs fail MESSAGE and $work.
install_into() {
  local build=$1 prefix=$2 manifest=$1/install_manifest.txt installed
  [ -e "$manifest" ] && cp -p "$manifest" "$work/manifest"
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1
  installed=$?
  if [ -e "$work/manifest" ]; then mv "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
  [ "$installed" -eq 0 ] || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
}
