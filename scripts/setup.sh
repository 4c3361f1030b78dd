#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Simulationsfeld needs.
# Safe to run again: it installs only what is missing, and says what.
set -euo pipefail

packages=(
    # build
    g++ cmake make pkgconf
    libgtest-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins libgl-dev
    # the program's look: a font Qt can render
    fonts-dejavu-core
    # end-to-end tests and screenshots: a virtual X server, input, pictures, the test driver
    xvfb xauth xdotool x11-utils imagemagick python3
    # fuzzing the core: clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-14-dev
    # install: checks the desktop entry
    desktop-file-utils
    # benchmarks: the start-up timer's own X client watches map and damage events
    libx11-dev libxdamage-dev
)

fail() {
    echo "setup: $*" >&2
    exit 1
}

command -v dpkg-query >/dev/null 2>&1 || fail "this is not a Debian system (no dpkg-query); install by hand: ${packages[*]}"

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all ${#packages[@]} packages are installed"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    fail "installing needs root: run as root, or install sudo, or install by hand: ${missing[*]}"
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" apt-get update -q || fail "apt-get update failed; is the package mirror reachable?"
# With the recommended packages: ImageMagick reads SVG (for the icons) only through them.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q "${missing[@]}" ||
    fail "apt-get install failed for: ${missing[*]}"
echo "setup: done"
