#!/usr/bin/env bash
# Checks that the tree's C++ is formatted with the root .clang-format, or formats it.
#
#   check-format.sh                 names every file clang-format would change and exits 1 if
#                                   there is one; fails when clang-format 14 is missing
#   check-format.sh --if-installed  the same, but only says so and exits 0 when it is missing
#                                   (`make check`, which installs nothing)
#   check-format.sh --fix           formats those files in place
#
# The files are git's: every tracked *.cpp and *.h, less the paths matched by `excluded`
# below (code generated or taken from elsewhere, which keeps its own layout). Other releases
# of clang-format lay out some constructs differently, so only release 14 (Debian 12's) is
# used: clang-format-14, or clang-format when that is release 14.
set -euo pipefail

cd "$(dirname "$0")/.."

# Extended regular expressions of paths left alone.
excluded=(
    '^(.*/)?third_party/'
    '^(.*/)?generated/'
)

mode=check
case "${1:-}" in
"") ;;
--if-installed) mode=if-installed ;;
--fix) mode=fix ;;
*)
    echo "usage: scripts/check-format.sh [--if-installed | --fix]" >&2
    exit 2
    ;;
esac

release_of() {
    "$1" --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p'
}

tool=
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1 && [ "$(release_of "$candidate")" = 14 ]; then
        tool=$candidate
        break
    fi
done
if [ -z "$tool" ]; then
    message="clang-format 14 is missing (Debian's clang-format; scripts/setup.sh test installs it)"
    if [ "$mode" = if-installed ]; then
        echo "check-format: skipped: $message"
        exit 0
    fi
    echo "check-format: $message" >&2
    exit 1
fi

git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
    { echo "check-format: not a git work tree: the files checked are git's" >&2; exit 1; }
filter=$(IFS='|'; echo "${excluded[*]}")
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | grep -Ev -- "$filter")
[ ${#files[@]} -gt 0 ] || { echo "check-format: no C++ files found" >&2; exit 1; }

if [ "$mode" = fix ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$tool" -i
    echo "check-format: formatted ${#files[@]} files with $tool"
    exit 0
fi

# One file at a time, in parallel; a file that needs formatting prints its name.
mapfile -t wrong < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 1 -P "$(nproc)" sh -c '"$0" --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' "$tool" |
    sort)
if [ ${#wrong[@]} -gt 0 ]; then
    echo "check-format: not formatted with .clang-format (scripts/check-format.sh --fix, or make format):" >&2
    printf '  %s\n' "${wrong[@]}" >&2
    for file in "${wrong[@]}"; do
        "$tool" "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" - | head -n 40 >&2 || true
    done
    exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says ($tool)"
