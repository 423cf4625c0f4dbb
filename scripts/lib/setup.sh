# Shared by the scripts in scripts/: installs what the project needs, then
# configures and builds. Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian/Ubuntu package names (bookworm). qt6-tools-dev brings the CMake packages of Qt's tools
# (LinguistTools); uic, which the tests run on the panel file, comes with qt6-base-dev; qt6-svg-dev the
# graph's SVG export; libsndfile writes WAV exports; libfftw3-dev (FFTW, opened at the first spectrum:
# its header here, its library for the tests) computes the spectrum; qt6-wayland the native Wayland
# platform; help2man makes the manual page from --help; qt6-l10n-tools (lupdate, lrelease) the
# translations, qt6-translations-l10n Qt's own.
# The tests drive the installed program with xdotool and look at exported PDFs through poppler-utils'
# pdftoppm; numpy, gnuplot and sox make the tables the import is tried on and read the exports back
# (gnuplot-x11, as the bench has it: gnuplot-nox would replace it each time). The Wayland test runs a
# headless weston and works the program through AT-SPI (python3-pyatspi, at-spi2-core, on a private
# dbus); the installed desktop files are checked with the desktop's own tools (desktop-file-utils,
# appstream, shared-mime-info, xdg-utils, gio from libglib2.0-bin, man-db).
BUILD_PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev qt6-tools-dev qt6-svg-dev libqcustomplot-dev libxcb1-dev libsndfile1-dev libfftw3-dev qt6-wayland help2man qt6-l10n-tools qt6-translations-l10n"
TEST_PACKAGES="libgtest-dev xvfb xauth locales fonts-dejavu-core xdotool poppler-utils weston dbus at-spi2-core python3-pyatspi desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin man-db python3-numpy gnuplot-x11 sox breeze-icon-theme adwaita-icon-theme"
BENCH_PACKAGES="libbenchmark-dev xvfb xauth gnuplot-x11 python3-matplotlib python3-pyqt6 python3-numpy valgrind adwaita-icon-theme dbus"
# CPack's DEB generator finds the run-time dependencies with dpkg-shlibdeps (dpkg-dev), which it hands
# the files that file(1) says are executables; lintian checks the package.
PACKAGE_PACKAGES="dpkg-dev file lintian"
# scripts/check-format: Debian 12's clang-format is clang-format 14, the version .clang-format is kept with.
FORMAT_PACKAGES="clang-format"
# clang with its libFuzzer runtime, and llvm for llvm-symbolizer (sanitizer reports with source lines).
FUZZ_PACKAGES="clang libclang-rt-14-dev llvm locales"

# can_be_root WHAT: when this user is neither root nor has sudo, stops with one line saying what to run
# as root. Called before anything as_root runs.
can_be_root() {
  [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null 2>&1 && return 0
  echo "Not root and no sudo: as root, run  $1  and then run this again." >&2
  exit 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages PKG...: installs those not yet installed.
install_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "This system has no apt-get. Install these packages (Debian names) and run again: ${missing[*]}" >&2
    exit 1
  fi
  local command="apt-get install --no-install-recommends ${missing[*]}"
  can_be_root "$command"
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# A locale that writes decimal commas, so the tests show that data files never do.
ensure_comma_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  local command="localedef -i de_DE -f UTF-8 de_DE.UTF-8"
  # Debian's locale-gen builds the locales /etc/locale.gen names, and drops any other.
  [ -f /etc/locale.gen ] &&
    command="sed -i '/^# *de_DE.UTF-8 UTF-8/d' /etc/locale.gen && echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen && locale-gen"
  can_be_root "$command"
  echo "Generating the de_DE.UTF-8 locale"
  as_root sh -c "$command" >/dev/null
}

# build DIR [CMAKE OPTIONS...]: configures with those options, then builds what changed.
build() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}

# scripts/test-windows: mingw-w64 (the posix thread model) and its windres, GoogleTest's sources to build
# with it, and wine to run the tests; wine brings the wine and wineserver commands beside wine64.
WINDOWS_PACKAGES="cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64"
