#!/usr/bin/env bash
# Debian 12 roots with arm64 as a foreign architecture, for building the whole program for
# Linux arm64 and installing its package, without touching the machine's own packages:
# installing qt6-base-dev:arm64 on the machine itself would lift libc6 and other amd64
# packages to their arm64 twins' versions.
#
#   arm64-root.sh             prints the build root's path, making it first when it is missing:
#                             the pristine root, arm64 added, the cross compiler, Qt's arm64
#                             libraries and the host's Qt tools, CMake and GoogleTest's sources
#   arm64-root.sh --base      prints the base root's path: the pristine root with arm64 added
#                             and its package lists, nothing else (where the package is installed)
#   arm64-root.sh install COPY PACKAGE.deb...
#                             makes COPY a copy of the base root and installs the packages
#                             there with apt-get, as a user would (their dependencies too);
#                             nothing stays mounted in it, so `rm -rf COPY` removes it
#   arm64-root.sh run DIR... -- COMMAND...
#                             runs COMMAND in the build root, in the current folder, with each
#                             DIR mounted at its own path and the host's qemu-aarch64-static;
#                             SIMULATIONSFELD_ARM64_ROOT names the build root (the presets read it)
#
# Both roots are made from scripts/pristine-root.sh's and kept beside it, each under a name
# keyed on what it was made from (the pristine root's stamp, the packages), so that a change
# of recipe makes a new root and never reuses a stale one. Each is made in a temporary folder
# and renamed, under a lock; a run sees the root through an overlay in a mount namespace of
# its own, so the cached root never changes and nothing stays mounted when the run ends.
# Needs root, util-linux's unshare and the kernel's overlay file system. Works in a chroot too,
# where / is no mount point (scripts/mount-namespace.sh).
set -euo pipefail

cache=${SIMULATIONSFELD_ROOT_CACHE:-/var/cache/simulationsfeld}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/build-once.sh"
. "$here/mount-namespace.sh"

# What the build needs, arm64 where it is linked against, the host's own where it runs.
build_packages=(
    crossbuild-essential-arm64 pkgconf:arm64
    qt6-base-dev:arm64 qt6-base-dev-tools libxcb1-dev:arm64 libgl-dev:arm64 libpulse-dev:arm64
    # the arm64 plugins the tests load under qemu (xcb, offscreen, Wayland); rsvg-convert
    # renders the window icon at build time
    qt6-qpa-plugins:arm64 qt6-wayland:arm64 fonts-dejavu-core librsvg2-bin
    cmake make ninja-build googletest
    # {fmt}'s headers, which the arm64 tree compiles in (header-only)
    libfmt-dev
    # the translations: lrelease builds them in, Qt's own German texts for the tests
    qt6-l10n-tools qt6-translations-l10n
    # the package: dpkg-shlibdeps and the PNG icons rendered from the SVG
    dpkg-dev file imagemagick libmagickcore-6.q16-6-extra
    # the compiler cache the host's builds share (run: below)
    ccache
)

fail() {
    echo "arm64-root: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "making and entering a root needs root"
for tool in unshare flock sha256sum; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing"
done


# Runs "$@" in the root $1 (the rest after it), with proc, dev, a tmpfs on /tmp and the
# shared download folder mounted inside, in a mount namespace of its own. The downloads are
# kept there for every root (no apt-get clean, which would empty it for all of them).
in_root() {
    local root=$1
    shift
    isolated "$root" bash -euc '
        root=$1 archives=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount --bind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        mount --bind "$archives" "$root/var/cache/apt/archives"
        exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
            HOME=/root DEBIAN_FRONTEND=noninteractive "$@"
    ' in-root "$root" "$cache/archives" "$@"
}

make_base() {
    cp -a "$pristine" "$1"
    in_root "$1" dpkg --add-architecture arm64
    in_root "$1" apt-get update -q
}

make_build() {
    cp -a "$base" "$1"
    # The download folder is shared with the package tests' roots: one apt at a time.
    exec 7>"$cache/archives/.apt-lock"
    flock 7
    in_root "$1" apt-get install -y -q --no-install-recommends -o Dpkg::Use-Pty=0 "${build_packages[@]}"
    exec 7>&-
}

pristine=$("$here/pristine-root.sh")
base_key=$(cache_key "$(cat "$pristine/.pristine")" "dpkg --add-architecture arm64")
base=$cache/bookworm-arm64-base-$base_key
mkdir -p "$cache/archives/partial"
build_once arm64-root "$base" .made .arm64-lock make_base "some seconds"
build=$cache/bookworm-arm64-$(cache_key "$base_key" "${build_packages[@]}")
build_once arm64-root "$build" .made .arm64-lock make_build "about two minutes"

case "${1:-}" in
"")
    echo "$build"
    ;;
--base)
    echo "$base"
    ;;
install)
    [ $# -gt 2 ] || fail "usage: arm64-root.sh install COPY PACKAGE.deb..."
    copy=$2
    shift 2
    rm -rf --one-file-system "$copy"
    cp -a "$base" "$copy"
    cp /etc/resolv.conf "$copy/etc/resolv.conf"
    inside=()
    for deb in "$@"; do
        [ -f "$deb" ] || fail "$deb does not exist"
        cp "$deb" "$copy/var/tmp/"
        inside+=("/var/tmp/$(basename "$deb")")
    done
    exec 7>"$cache/archives/.apt-lock"
    flock 7
    in_root "$copy" apt-get install -y -q -o Dpkg::Use-Pty=0 "${inside[@]}"
    exec 7>&-
    for deb in "${inside[@]}"; do rm -f "$copy$deb"; done
    ;;
run)
    shift
    binds=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        binds+=("$(cd "$1" && pwd)")
        shift
    done
    [ "${1:-}" = -- ] && [ $# -gt 1 ] || fail "usage: arm64-root.sh run DIR... -- COMMAND..."
    shift
    qemu=$(command -v qemu-aarch64-static) || fail "qemu-aarch64-static is missing: run scripts/setup.sh test"
    # The compiler cache of the caller (the Makefile's), its folder mounted at its own path.
    pass=()
    for name in CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DIR CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_MAXSIZE; do
        if [ -n "${!name:-}" ]; then pass+=("$name=${!name}"); fi
    done
    if [ -n "${CCACHE_DIR:-}" ] && [ -d "$CCACHE_DIR" ]; then binds+=("$CCACHE_DIR"); fi
    scratch=$(mktemp -d /var/tmp/simulationsfeld-arm64.XXXXXX)
    trap 'rm -rf --one-file-system "$scratch"' EXIT
    mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
    # The build root read-only below, this run's own changes above, all gone at the end.
    status=0
    isolated "$scratch" bash -euc '
        lower=$1 scratch=$2 qemu=$3 cwd=$4 nbinds=$5
        shift 5
        root=$scratch/root
        mount -t overlay overlay -o "lowerdir=$lower,upperdir=$scratch/upper,workdir=$scratch/work" "$root"
        mount -t proc proc "$root/proc"
        mount --bind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        touch "$root$qemu"
        mount --bind "$qemu" "$root$qemu"
        for ((i = 0; i < nbinds; i++)); do
            mkdir -p "$root$1"
            mount --bind "$1" "$root$1"
            shift
        done
        npass=$1
        shift
        exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
            HOME=/root TERM=dumb SIMULATIONSFELD_ARM64_ROOT="$lower" "${@:1:npass}" \
            /bin/sh -c "cd \"\$0\" && exec \"\$@\"" "$cwd" "${@:npass+1}"
    ' run "$build" "$scratch" "$qemu" "$PWD" "${#binds[@]}" "${binds[@]}" "${#pass[@]}" "${pass[@]}" "$@" || status=$?
    exit "$status"
    ;;
*)
    fail "unknown argument '$1': see the head of $0"
    ;;
esac
