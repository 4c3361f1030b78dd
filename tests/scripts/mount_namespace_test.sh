#!/usr/bin/env bash
# scripts/mount-namespace.sh's isolated, on the machine and in a chroot whose / is no mount
# point and lies on a mount that shares its mounts (as / does on a systemd machine): the
# command runs with its own mounts, its status comes back, and no mount it made is left in
# the namespace it was started from. Root only (mount, chroot); the chroot is a scratch folder
# with the machine's /usr and /etc bound read-only, all inside a mount namespace of the
# test's own, so that its mounts are gone when it ends, whatever it found.
#
# usage: mount_namespace_test.sh SCRIPTS_DIR
set -euo pipefail

scripts=${1:?usage: mount_namespace_test.sh SCRIPTS_DIR}
if [ "$(id -u)" -ne 0 ]; then
    echo "mount_namespace_test: skipped: mount and chroot need root"
    exit 77
fi
work=$(mktemp -d /var/tmp/simulationsfeld-namespace-test.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT

# The test's own namespace is made by the helper it tests: the test runs in a chroot too.
# shellcheck source=/dev/null
. "$scripts/mount-namespace.sh"
isolated "$work" bash -euo pipefail -c '
    scripts=$1 work=$2
    failures=0
    check() {
        local what=$1
        shift
        if "$@"; then echo "ok:   $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
    }
    same() { [ "$1" = "$2" ]; }
    # The mounts below the folder $1 in this namespace, one a line.
    mounts_below() { awk -v top="$1/" "index(\$5, top) == 1 { print \$5 }" /proc/self/mountinfo; }
    # What the command does inside: a tmpfs of its own under DIR, a file written there, the
    # status it is given.
    inner="mount -t tmpfs inner \"\$0/inner\" && touch \"\$0/inner/file\" && touch \"\$0/ran\" && exit \$1"

    # On the machine, where / is a mount point.
    host=$work/host
    mkdir -p "$host/inner"
    status=0
    bash -c ". \"\$1/mount-namespace.sh\"; isolated \"\$2\" bash -c \"\$3\" \"\$2\" 3" \
        test "$scripts" "$host" "$inner" || status=$?
    check "on the machine: the command ran" test -f "$host/ran"
    check "on the machine: its status comes back" same "$status" 3
    check "on the machine: nothing of it stays mounted" same "$(mounts_below "$host")" ""

    # A chroot on a mount that shares its mounts, its / no mount point.
    shared=$work/shared
    root=$shared/root
    mkdir -p "$shared"
    mount --bind "$shared" "$shared"
    mount --make-shared "$shared"
    mkdir -p "$root/usr" "$root/etc" "$root/proc" "$root/scripts" "$root/dir/inner"
    for link in bin lib lib64 sbin; do ln -s "usr/$link" "$root/$link"; done
    for system in usr etc; do
        mount --bind "/$system" "$root/$system"
        mount -o remount,bind,ro "$root/$system"
    done
    mount -t proc proc "$root/proc"
    cp "$scripts/mount-namespace.sh" "$root/scripts/"
    in_chroot() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin bash -c "$@"; }

    # The fixture is what it should be: there a plain new namespace leaks its mounts.
    in_chroot "unshare --mount --propagation unchanged mount -t tmpfs leak /dir/inner"
    check "the fixture: a mount in a plain new namespace reaches the one it came from" \
        same "$(mounts_below "$root/dir")" "$root/dir/inner"
    umount "$root/dir/inner"
    status=0
    in_chroot "unshare --mount --propagation private true" 2>/dev/null || status=$?
    check "the fixture: unshare cannot make / private there" test "$status" -ne 0

    for given in 0 3; do
        rm -f "$root/dir/ran"
        status=0
        in_chroot ". /scripts/mount-namespace.sh; isolated /dir bash -c \"\$0\" /dir $given" \
            "$inner" || status=$?
        check "in a chroot, status $given: the command ran" test -f "$root/dir/ran"
        check "in a chroot, status $given: its status comes back" same "$status" "$given"
        check "in a chroot, status $given: nothing of it stays mounted" \
            same "$(mounts_below "$root/dir")" ""
        check "in a chroot, status $given: nor on the folder itself" \
            same "$(awk -v d="$root/dir" "\$5 == d" /proc/self/mountinfo)" ""
    done
    if [ $failures -ne 0 ]; then
        echo "mount_namespace_test: $failures checks failed"
        exit 1
    fi
    echo "mount_namespace_test: every check passed"
' test "$scripts" "$work"
