#!/usr/bin/env bash
# A pristine Debian 12 root for install tests: debootstrap's minbase variant with fresh package
# lists and nothing else. Made once and kept in a cache outside the work tree, so that every
# clone, build tree and CI run on this machine reuses it; a test copies it and never changes it.
#
#   pristine-root.sh          prints the root's path, making it first when it is missing
#
# SIMULATIONSFELD_ROOT_CACHE chooses the cache folder (default /var/cache/simulationsfeld).
# Needs root and debootstrap (scripts/setup.sh test installs it).
set -euo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/build-once.sh"

cache=${SIMULATIONSFELD_ROOT_CACHE:-/var/cache/simulationsfeld}
root=$cache/bookworm-minbase
suite=bookworm

fail() {
    echo "pristine-root: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "making and entering a root needs root"
command -v debootstrap >/dev/null 2>&1 || fail "debootstrap is missing: run scripts/setup.sh test"

# The same mirror the host uses: the first plain Debian entry for the suite, in deb822 form
# (Debian 12's default) or in the one-line form.
host_mirror() {
    local sources=/etc/apt/sources.list.d/debian.sources
    if [ -f "$sources" ]; then
        awk -v suite="$suite" '
            function found() { return uri != "" && has_suite && is_deb }
            /^[[:space:]]*$/ { if (found()) { print uri; exit } uri = ""; has_suite = is_deb = 0; next }
            /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") is_deb = 1 }
            /^URIs:/ { uri = $2 }
            /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) has_suite = 1 }
            END { if (found()) print uri }
        ' "$sources" | head -n1
    elif [ -f /etc/apt/sources.list ]; then
        awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2; exit }' /etc/apt/sources.list
    fi
}

# The recipe: debootstrap into $1, then the host's package sources and fresh lists.
make_pristine() {
    local out=$1 mirror option value
    mirror=$(host_mirror)
    mirror=${mirror:-http://deb.debian.org/debian}
    case "$mirror" in
    http://* | https://*) ;;
    *) fail "the host's Debian mirror '$mirror' is not an http(s) address" ;;
    esac
    echo "pristine-root: debootstrap --variant=minbase $suite from $mirror"
    debootstrap --variant=minbase "$suite" "$out" "$mirror"
    # Fetch as the host does: its suites (updates and security too), and its view of
    # expired Release files (a snapshot mirror's are old on purpose).
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        cp /etc/apt/sources.list.d/debian.sources "$out/etc/apt/sources.list.d/"
        rm -f "$out/etc/apt/sources.list"
    fi
    for option in Acquire::Check-Valid-Until Acquire::Check-Date; do
        value=$(apt-config shell value "$option" | sed -n "s/^value='\([a-z]*\)'$/\1/p")
        if [ -n "$value" ]; then
            echo "$option \"$value\";" >>"$out/etc/apt/apt.conf.d/99host-mirror"
        fi
    done
    cp /etc/resolv.conf "$out/etc/resolv.conf"
    chroot "$out" apt-get update -q
    chroot "$out" apt-get clean
}

# The root's stamp, .pristine, holds the time it was made: the arm64 roots are keyed on it.
build_once pristine-root "$root" .pristine .lock make_pristine "a few minutes"
echo "$root"
