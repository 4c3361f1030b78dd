# shellcheck shell=bash
# Sourced by the scripts that mount inside roots (arm64-root.sh, pristine-test.sh): a mount
# namespace of their own, where / is a mount point and where it is none (in a chroot).
#
#   isolated DIR COMMAND...
#       runs COMMAND in a mount namespace of its own, whose mounts reach no other namespace and
#       are all gone when its last process ends; DIR is the folder it mounts under
#
#   mount_of DIR
#       prints the mount point that holds the folder DIR, of those this process can see ("" for
#       none: in a chroot, a folder on the file system of /)

mount_of() {
    awk -v path="$(realpath -- "$1")" '
        { point = $5; gsub(/\\040/, " ", point) }
        path == point || index(path, (point == "/" ? "/" : point "/")) == 1 {
            if (length(point) > length(best)) best = point
        }
        END { print best }
    ' /proc/self/mountinfo
}

# unshare makes such a namespace by turning / and every mount below it private, which fails
# where / is no mount point (in a chroot: the mount of the file system that holds / is outside
# it, and has no name here). There the new namespace makes each mount it can see private, one
# by one; and when DIR lies on that unnamed mount, DIR is first bound onto itself and made
# private, so that what is mounted under it stays inside. Should that one bind reach the
# namespace we came from (where the mount of / shares its mounts), it is undone there when the
# command ends.
isolated() {
    local under=$1 status=0 bound=0
    shift
    if [ "$(mount_of /)" = / ]; then
        unshare --mount --propagation private -- "$@"
        return
    fi
    [ -n "$(mount_of "$under")" ] || bound=1
    unshare --mount --propagation unchanged -- bash -euc '
        under=$1 bound=$2
        shift 2
        awk "{ print \$5 }" /proc/self/mountinfo | while read -r point; do
            mount --make-rprivate "$(printf "%b" "$point")"
        done
        if [ "$bound" = 1 ]; then
            mount --bind "$under" "$under"
            mount --make-private "$under"
        fi
        exec "$@"
    ' isolated "$under" "$bound" "$@" || status=$?
    if [ $bound = 1 ] && [ -n "$(mount_of "$under")" ]; then umount "$under"; fi
    return $status
}
