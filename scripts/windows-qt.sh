#!/usr/bin/env bash
# Qt 6 for Windows x86-64, cross-built with MinGW-w64 from Debian's own qtbase source package:
# Core, Gui and Widgets as DLLs, with the windows platform plugin and the windowsvista style.
# Made once and kept in a cache outside the work tree, keyed on the source version and on
# everything that goes into the build (options, toolchain, this script's build steps), so that
# every clone, build tree and CI run on this machine reuses it.
#
#   windows-qt.sh          prints the installed Qt's path, building it first when it is missing
#   windows-qt.sh --start LOG
#                          when it is missing, starts its build in the background at the lowest
#                          priority, writing to LOG, and returns at once: a later windows-qt.sh
#                          waits for that build (the cache's lock) and takes its result
#
# The source is fetched through a deb-src list of this script's own (the host's mirrors, as
# deb-src), in a private apt state: the machine's apt set-up and package lists are left alone.
# Its files are checked against the SHA-256 sums of the .dsc, which apt in turn has checked
# against the mirror's signed index. The version is the host's own Qt's: the cross build runs
# the host's moc, rcc and uic, which must be of the same release.
#
# SIMULATIONSFELD_ROOT_CACHE chooses the cache folder (default /var/cache/simulationsfeld);
# SIMULATIONSFELD_QT_JOBS the build jobs (default: the processors we may use, at most 4).
# Needs root (the cache), dpkg-dev, Ninja, the host's Qt 6 tools and the MinGW-w64 compiler
# (scripts/setup.sh test installs them).
set -euo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/build-once.sh"

cache=${SIMULATIONSFELD_ROOT_CACHE:-/var/cache/simulationsfeld}
jobs=${SIMULATIONSFELD_QT_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}

fail() {
    echo "windows-qt: $*" >&2
    exit 1
}

# The toolchain the Qt build uses: the project's MinGW-w64 compilers and target root. Only the
# lines the build reads go into the key, so a comment there does not make a new Qt.
toolchain_file=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain_file=$toolchain_file/cmake/toolchains/mingw-w64-x86_64-base.cmake
[ -f "$toolchain_file" ] || fail "$toolchain_file is missing"
toolchain=$(grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$toolchain_file")$'\n'
cxx=$(sed -n 's/^set(CMAKE_CXX_COMPILER \([^ )]*\))$/\1/p' <<<"$toolchain")
[ -n "$cxx" ] || fail "$toolchain_file names no CMAKE_CXX_COMPILER"

for tool in "$cxx" ninja dpkg-source apt-get flock; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing: run scripts/setup.sh test"
done
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null) ||
    fail "the host's Qt 6 tools (qt6-base-dev-tools) are missing: run scripts/setup.sh test"

# Shared libraries, so that a user can put a Qt of their own beside the program (the LGPLv3's
# way; see docs/windows.md). Only what the program uses is built. Debian's tarball lacks
# src/3rdparty/wintab (so no tablet events); without Direct2D, DirectWrite 3 does not link
# in 6.4.2; the bundled PCRE is -qt-pcre in this release. Text is drawn by DirectWrite and
# GDI, so FreeType is left out. The Widgets classes left out are ones neither the program nor
# its message box uses; the windowsvista style refers without a guard to item views, tab bars,
# tool buttons, sliders, text edits, tool bars and QInputDialog (and through it the combo
# box), and Widgets' own compatibility code to QToolBar and QMenuBar (and through them
# QMainWindow), so those stay. Leaving a class out takes functions away but changes no
# virtual function of the classes the program derives from, so a complete Qt of the same
# release still replaces these DLLs.
configure_options=(
    -release -shared -opensource -confirm-license -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-feature-vulkan
    -no-feature-sql -no-feature-network -no-feature-testlib -no-feature-xml
    -no-feature-printsupport -no-feature-concurrent
    -qt-zlib -qt-libpng -no-libjpeg -qt-pcre -qt-harfbuzz -no-freetype
    -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite3
    -no-feature-ico -no-feature-gif -no-feature-movie -no-feature-pdf -no-feature-textodfwriter
    -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-undocommand
    -no-feature-systemtrayicon -no-feature-filesystemmodel
    -no-feature-sharedmemory -no-feature-systemsemaphore -no-feature-jalalicalendar
    -no-feature-islamiccivilcalendar -no-feature-transposeproxymodel
    -no-feature-concatenatetablesproxymodel
    -no-feature-style-fusion -no-feature-style-stylesheet
    -no-feature-dockwidget -no-feature-statusbar
    -no-feature-mdiarea -no-feature-sizegrip -no-feature-splitter
    -no-feature-splashscreen -no-feature-lcdnumber -no-feature-dial -no-feature-toolbox
    -no-feature-commandlinkbutton -no-feature-keysequenceedit -no-feature-fontcombobox
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-textbrowser
    -no-feature-syntaxhighlighter -no-feature-graphicsview -no-feature-scroller
    -no-feature-treewidget -no-feature-listwidget -no-feature-tablewidget -no-feature-columnview
    -no-feature-undoview -no-feature-datawidgetmapper -no-feature-fscompleter
    -no-feature-colordialog -no-feature-filedialog -no-feature-fontdialog
    -no-feature-progressdialog -no-feature-errormessage -no-feature-wizard
)

compiler=$("$cxx" -dumpfullversion)

# Everything that makes the result differ: a change to any of it is a new cache entry. The
# recipe's number goes up when the steps below change what they make.
recipe=1
key=$(cache_key "$recipe" "$version" "$compiler" "${configure_options[*]}" "$toolchain")
safe_version=$(printf '%s' "$version" | tr -c 'A-Za-z0-9.\n' '_')
qt=$cache/qt6-base-$safe_version-mingw-w64-shared-$key

# The recipe: the source fetched and checked, configured with the prefix $qt (Qt's files name
# it), built, and installed into $1 through a DESTDIR in the scratch folder $2.
make_qt() {
    local out=$1 work=$2 began=$SECONDS apt_dir apt dsc
    echo "windows-qt: building qtbase $version for Windows x86-64 in $work with $jobs jobs"

    # The host's mirrors as deb-src, in a list and an apt state of our own.
    apt_dir=$work/apt
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            >"$apt_dir/sources.list.d/debian-src.sources"
    elif [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list.d/debian-src.list"
    fi
    [ -s "$apt_dir/sources.list.d/"* ] || fail "no Debian mirror found in /etc/apt"
    : >"$apt_dir/sources.list"
    apt=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
    "${apt[@]}" update >"$work/apt.log" 2>&1 ||
        fail "apt-get update for the source list failed: $(tail -n 20 "$work/apt.log")"
    mkdir "$work/download"
    (cd "$work/download" && "${apt[@]}" source --download-only "qt6-base=$version") \
        >>"$work/apt.log" 2>&1 ||
        fail "fetching the source of qt6-base $version failed: $(tail -n 20 "$work/apt.log")"

    # Every file the .dsc lists, with the size and SHA-256 sum it gives.
    dsc=$(echo "$work"/download/qt6-base_*.dsc)
    [ -f "$dsc" ] || fail "no .dsc among the fetched files: $(ls "$work/download")"
    awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' \
        "$dsc" >"$work/sums"
    [ -s "$work/sums" ] || fail "$dsc lists no SHA-256 sums"
    (cd "$work/download" && sha256sum --quiet -c "$work/sums") ||
        fail "the fetched files do not match the sums in $(basename "$dsc")"
    dpkg-source --no-check -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1 ||
        fail "unpacking the source failed: $(tail -n 20 "$work/unpack.log")"
    rm -rf "$work/download"

    printf '%s' "$toolchain" >"$work/toolchain.cmake"
    mkdir "$work/build"
    (cd "$work/build" && "$work/src/configure" -prefix "$qt" "${configure_options[@]}" \
        -qt-host-path /usr -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$work/configure.log" 2>&1 ||
        fail "configuring Qt failed: $(tail -n 40 "$work/configure.log")"
    ninja -C "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
        fail "building Qt failed: $(grep -m5 -A5 'FAILED' "$work/build.log")"
    DESTDIR=$work/install ninja -C "$work/build" install >"$work/install.log" 2>&1 ||
        fail "installing Qt failed: $(tail -n 20 "$work/install.log")"
    mv -T "$work/install$qt" "$out"
    printf 'qtbase %s for x86_64-w64-mingw32, g++ %s, %s s with %s jobs\n%s\n' "$version" \
        "$compiler" "$((SECONDS - began))" "$jobs" "${configure_options[*]}" >"$out/.complete"
}

if [ "${1:-}" = --start ]; then
    log=${2:?usage: windows-qt.sh --start LOG}
    if [ ! -f "$qt/.complete" ] && [ "$(id -u)" -eq 0 ]; then
        echo "windows-qt: building $qt in the background, at the lowest priority (log: $log)"
        nohup nice -n 19 "$0" >"$log" 2>&1 </dev/null &
    fi
    exit 0
fi

if [ ! -f "$qt/.complete" ]; then
    [ "$(id -u)" -eq 0 ] || fail "the cache $cache needs root"
    build_once windows-qt "$qt" .complete .lock-windows-qt make_qt "about a quarter of an hour on 2 cores"
fi
echo "$qt"
