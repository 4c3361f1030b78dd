#!/usr/bin/env bash
# `make test` as a fresh CI machine runs it: on a pristine Debian 12 root with only what such a
# machine brings (a compiler, CMake, GoogleTest, Google Benchmark, git), entered by chroot with
# an empty environment, from a fresh clone. A check a developer runs, not a stage of
# `make test` (it runs the whole of it again, set-up included: most of an hour).
#
#   pristine-test.sh [--rev REV] [--jobs N] [--again] [--path PATH] [STAGE...]
#
#   --rev REV    the commit to clone (default HEAD of this tree; uncommitted changes are not in it)
#   --jobs N     JOBS for make (default 6)
#   --again      reuse the machine of the last run (its packages installed, its build trees),
#                with its clone moved to REV, instead of a fresh copy
#   --path PATH  give the command this PATH (default none at all: `env -i` gives none)
#   STAGE...     run only these stages of scripts/test-stages.list, after `make setup`
#
# The machine is made once from scripts/pristine-root.sh's root and kept in the cache folder,
# keyed on that root's stamp and the packages below; each run copies it to RUN
# (SIMULATIONSFELD_PRISTINE_RUN, default /var/tmp/simulationsfeld-pristine), which is left
# there for a look and for --again. Inside, proc, sys, dev (with its pts and shm) and a tmpfs
# on /tmp are mounted, and the host's cache folder at its own path, so that Qt for Windows,
# the pristine and arm64 roots and the compiler cache are the host's. All of it is mounted
# in a mount namespace of this script's own (scripts/mount-namespace.sh), and the run in a
# process namespace of its own: nothing stays mounted, and nothing runs on, when it ends.
# The machine's `/` is no mount point, as in a CI job that chroots. The log: RUN.log.
#
# SIMULATIONSFELD_ROOT_CACHE chooses the cache folder (default /var/cache/simulationsfeld).
# Needs root, debootstrap (scripts/setup.sh test installs it) and git.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/.." && pwd)
. "$here/build-once.sh"
. "$here/mount-namespace.sh"

cache=${SIMULATIONSFELD_ROOT_CACHE:-/var/cache/simulationsfeld}
run=${SIMULATIONSFELD_PRISTINE_RUN:-/var/tmp/simulationsfeld-pristine}

# What a fresh CI machine of this kind has beside Debian's minimal system.
machine_packages=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev git ca-certificates)

fail() {
    echo "pristine-test: $*" >&2
    exit 1
}

rev=HEAD jobs=6 again=0 path_set=0 path=
while [ $# -gt 0 ]; do
    case "$1" in
    --rev) rev=${2:?--rev needs a commit} && shift 2 ;;
    --jobs) jobs=${2:?--jobs needs a number} && shift 2 ;;
    --again) again=1 && shift ;;
    --path) path_set=1 path=${2:?--path needs a value} && shift 2 ;;
    -*) fail "unknown option '$1': see the head of $0" ;;
    *) break ;;
    esac
done
stages=("$@")

[ "$(id -u)" -eq 0 ] || fail "making and entering a root needs root"
for tool in git unshare; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing"
done
# By its path: env -i leaves no PATH to find it by.
chroot=$(command -v chroot) || fail "chroot is missing"
commit=$(git -C "$top" rev-parse --verify "$rev^{commit}") || fail "no commit '$rev'"

# Runs "$@" in the root $1 with proc, dev and a tmpfs on /tmp, for making the machine.
in_root() {
    local root=$1
    shift
    isolated "$root" bash -euc '
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount --bind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
            HOME=/root DEBIAN_FRONTEND=noninteractive "$@"
    ' in-root "$root" "$@"
}

make_machine() {
    cp -a "$pristine" "$1"
    cp /etc/resolv.conf "$1/etc/resolv.conf"
    in_root "$1" apt-get install -y -q --no-install-recommends -o Dpkg::Use-Pty=0 "${machine_packages[@]}"
    in_root "$1" apt-get clean
}

pristine=$("$here/pristine-root.sh")
machine=$cache/bookworm-ci-$(cache_key "$(cat "$pristine/.pristine")" "${machine_packages[@]}")
build_once pristine-test "$machine" .made .lock make_machine "a minute or two"

if [ $again -eq 0 ] || [ ! -d "$run/src/.git" ]; then
    rm -rf --one-file-system "$run"
    began=$SECONDS
    cp -a "$machine" "$run"
    echo "pristine-test: copied $machine to $run in $((SECONDS - began)) s"
    git clone --quiet --no-hardlinks "$top" "$run/src"
fi
git -C "$run/src" fetch --quiet "$top" "$commit"
git -C "$run/src" checkout --quiet --force --detach "$commit"
echo "pristine-test: $run/src at $(git -C "$run/src" log -1 --format='%h %s')"

if [ ${#stages[@]} -eq 0 ]; then
    command="cd /src && make test JOBS=$jobs"
else
    command="cd /src && make --no-print-directory setup JOBS=$jobs && \
JOBS=$jobs scripts/test-stages.sh scripts/test-stages.list ${stages[*]}"
fi
environment=()
[ $path_set -eq 0 ] || environment=("PATH=$path")
echo "pristine-test: env -i ${environment[*]} chroot $run sh -c '$command'; the log: $run.log"

# Its own process namespace too, its proc mounted from inside it: the run sees its own
# processes alone, as on a machine of its own (the tests look for another Orca by name), and
# none of them outlives it.
status=0
isolated "$run" unshare --pid --fork --kill-child -- bash -euc '
    root=$1 cache=$2
    shift 2
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mkdir -p "$root$cache"
    mount --bind "$cache" "$root$cache"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    exec env -i "$@"
' pristine-test "$run" "$cache" "${environment[@]}" "$chroot" "$run" sh -c "$command" 2>&1 |
    tee "$run.log" || status=$?
echo "pristine-test: status $status; the log: $run.log"
exit "$status"
