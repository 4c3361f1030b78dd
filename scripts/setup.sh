#!/usr/bin/env bash
# Installs the Debian packages Simulationsfeld needs, in one of three sets:
#   setup.sh run      building and running the program (what `make run` calls)
#   setup.sh package  the above, and making and checking the Debian package (`make package`)
#   setup.sh test     all of the above, and everything the tests, benchmarks and fuzzing use
#                     (the cross compilers, Wine and qemu-user among them)
# Safe to run again: it installs only what is missing, and says what.
set -euo pipefail

set_name=${1:-test}

# Building and running: a compiler, CMake, Qt 6 Widgets with its X11 and Wayland plugins,
# librsvg's rsvg-convert (the built-in window icon, rendered from the SVG at build time),
# libxcb (the program opens the X display itself before Qt, to say plainly when there is none),
# and a font Qt can render; the presets build with Ninja (one small package). Installed without
# Debian's recommended packages.
run_packages=(
    g++ cmake make pkgconf ninja-build
    qt6-base-dev qt6-qpa-plugins qt6-wayland librsvg2-bin libxcb1-dev libgl-dev
    fonts-dejavu-core
    # the translations: lrelease compiles them (lupdate, beside it, finds the texts), and Qt's
    # own texts in German; Qt6LinguistTools (qt6-tools-dev) would cost 16 packages more
    qt6-l10n-tools qt6-translations-l10n
    # {fmt}, which writes the record's numbers: its headers serve every target (compiled in,
    # header-only, where the tree is cross-built), its shared library the native program
    libfmt-dev
    # the sound's types: the program loads the PulseAudio client library itself (dlopen) only
    # when the sound is switched on, so it links none of it
    libpulse-dev
)

# Making the package and checking it as Debian's tools do: dpkg-shlibdeps (dpkg-dev, with
# file) for its dependencies, ImageMagick with its SVG reader (the -extra library, one of its
# recommended packages) for the PNG icons, lintian, the AppStream and desktop entry validators.
package_packages=(
    dpkg-dev file
    imagemagick libmagickcore-6.q16-6-extra
    lintian appstream desktop-file-utils
)

# Everything else the tests, benchmarks and fuzzing use. Installed with the recommended
# packages: ImageMagick reads SVG (for the icons) only through one of them.
test_packages=(
    # unit tests and benchmarks
    libgtest-dev libbenchmark-dev
    # end-to-end tests and screenshots: a virtual X server, input, pictures, the test driver;
    # a window manager that honours size hints (a headless Wayland compositor: below)
    xvfb xauth xdotool x11-utils imagemagick python3 openbox
    # fuzzing the core: clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-14-dev
    # the package installed on a pristine Debian 12 root, and run there on Wayland too
    debootstrap weston
    # benchmarks: the start-up timer's own X client watches map and damage events, and
    # /usr/bin/time -v gives a whole process's peak memory and CPU time
    libx11-dev libxdamage-dev time
    # the display going away under the program (a headless Wayland compositor: above; Qt's
    # Wayland plugin is in the run set), and an accessibility bus to press the buttons where
    # the compositor takes no input; the accessibility test reads the program through the
    # same stack (session bus, AT-SPI bus and registry, dbus-send to wait for them, pyatspi
    # for Debian's own python3)
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    # the core cross-built and run: Windows x86-64 under Wine, Linux arm64 under qemu-user,
    # each with GoogleTest built from Debian's sources (MinGW-w64 with the posix thread
    # model only: its win32 twin would add 180 MB for nothing)
    g++-mingw-w64-x86-64-posix wine64 g++-aarch64-linux-gnu qemu-user-static googletest
    # the browser page: built with emscripten (its node runs the core tests), run in chromium
    emscripten chromium
    # the locales a test makes for itself with localedef (WebKitGTK's German and English ones):
    # its sources and character maps
    locales
    # the whole program for Windows: Qt built from Debian's source package (dpkg-source from
    # the package set unpacks it, Ninja builds it, the host's Qt tools run moc, rcc and uic),
    # and the installer made with NSIS
    ninja-build qt6-base-dev-tools nsis
    # a compiler cache shared by every tree and clone (the Makefile uses it when present)
    ccache
    # a sound server of the tests' own with a null sink, whose monitor parecord records: what
    # the program plays, the Windows program through Wine's winepulse.drv, and the browsers
    pulseaudio pulseaudio-utils
    # the formatting check of the tree's C++ (scripts/check-format.sh)
    clang-format
)

# The screen reader the accessibility tests listen with: Orca, which speaks there through the
# tests' own speech server, so none of its recommended packages; and pgrep (procps), with which
# the tests look, as Orca does, for another Orca of the same user. Wine's Windows headers
# (libwine-dev) for the UI Automation client test of the Windows program, which MinGW-w64's
# headers cannot build (its recommended wine64-tools are not needed). LibreOffice Calc without
# its windows (headless), which reads a run's record as a spreadsheet would, and poppler's
# pdftoppm, which turns the sheet Calc prints (its chart of a run, scripts/record_chart.py) into
# a PNG: Calc without its windows has no PNG export of its own. Installed apart
# from the test set above, without recommended packages. The page's other two browser engines:
# Firefox ESR (driven over its own Marionette port) and WebKitGTK's MiniBrowser with its
# WebDriver server, Safari's engine on Linux; their recommended fonts and codecs are not needed.
# xmllint (libxml2-utils) and librsvg's rsvg-convert, which check and render the field's SVG
# picture as a reader's program would.
test_packages_no_recommends=(
    orca procps libwine-dev
    libreoffice-calc-nogui poppler-utils
    libxml2-utils librsvg2-bin
    firefox-esr webkit2gtk-driver
)

fail() {
    echo "setup: $*" >&2
    exit 1
}

case "$set_name" in
run | package | test) ;;
*) fail "unknown set '$set_name': use 'run', 'package' or 'test'" ;;
esac

command -v dpkg-query >/dev/null 2>&1 ||
    fail "this is not a Debian system (no dpkg-query); install by hand: ${run_packages[*]} ${package_packages[*]} ${test_packages[*]} ${test_packages_no_recommends[*]}"

missing_from() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$package"
        fi
    done
}

mapfile -t missing_run < <(missing_from "${run_packages[@]}")
missing_package=()
missing_test=()
missing_test_no_recommends=()
if [ "$set_name" != run ]; then
    mapfile -t missing_package < <(missing_from "${package_packages[@]}")
fi
if [ "$set_name" = test ]; then
    mapfile -t missing_test < <(missing_from "${test_packages[@]}")
    mapfile -t missing_test_no_recommends < <(missing_from "${test_packages_no_recommends[@]}")
fi
missing=("${missing_run[@]}" "${missing_package[@]}" "${missing_test[@]}"
    "${missing_test_no_recommends[@]}")

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: the '$set_name' packages are installed"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    fail "installing needs root: run as root, or install sudo, or install by hand: ${missing[*]}"
fi

"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q || fail "apt-get update failed; is the package mirror reachable?"
install() {
    echo "setup: installing $*"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q "$@" ||
        fail "apt-get install failed for: $*"
}
if [ ${#missing_run[@]} -gt 0 ] || [ ${#missing_package[@]} -gt 0 ]; then
    install --no-install-recommends "${missing_run[@]}" "${missing_package[@]}"
fi
if [ ${#missing_test[@]} -gt 0 ]; then
    install "${missing_test[@]}"
fi
if [ ${#missing_test_no_recommends[@]} -gt 0 ]; then
    install --no-install-recommends "${missing_test_no_recommends[@]}"
fi
echo "setup: done"
