#!/usr/bin/env bash
# Checks a built package as Debian's own tools read it, and prints what they say:
#   - lintian, with every tag it has (info and pedantic too); any error fails;
#   - the files a desktop and a software centre look for, the icons at the sizes their
#     folders name, and the dependencies on Qt and its platform plugins;
#   - the desktop entry (desktop-file-validate), the AppStream metainfo (appstreamcli) and the
#     manual page (man --warnings), each with no complaint at all.
#
#   check-package.sh PACKAGE.deb
set -euo pipefail
deb=${1:?usage: check-package.sh PACKAGE.deb}
# What man prints, col reads and grep matches is UTF-8 whatever the caller's locale (an empty
# environment is C, where col drops every letter beyond ASCII); C.UTF-8 is there on every
# Debian 12, without the locales package.
export LC_ALL=C.UTF-8

fail() {
    echo "check-package: FAILED: $*" >&2
    exit 1
}
for tool in dpkg-deb lintian appstreamcli desktop-file-validate identify man; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing: run scripts/setup.sh package"
done
[ -f "$deb" ] || fail "$deb does not exist: run make package"

work=$(mktemp -d /tmp/simulationsfeld-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
root=$work/root

echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb --field "$deb" Package Version Architecture Installed-Size Depends Recommends
echo "== files"
dpkg-deb --contents "$deb" | awk '{ print $1, $3, $6 }'

echo "== lintian"
# Root may run lintian here: it only reads the package.
lintian --allow-root --display-info --display-experimental --pedantic --color never \
    --fail-on error "$deb" >"$work/lintian.txt" 2>&1 && lintian_status=0 || lintian_status=$?
if [ -s "$work/lintian.txt" ]; then cat "$work/lintian.txt"; else echo "(no tags)"; fi
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors (status $lintian_status)"

echo "== contents"
for file in usr/bin/simulationsfeld usr/share/applications/simulationsfeld.desktop \
    usr/share/man/man1/simulationsfeld.1.gz usr/share/doc/simulationsfeld/copyright \
    usr/share/doc/simulationsfeld/changelog.gz; do
    [ -f "$root/$file" ] || fail "the package has no /$file"
done
entry=$root/usr/share/applications/simulationsfeld.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "no scalable icon under the entry's icon name '$icon'"
pngs=0
for png in "$root"/usr/share/icons/hicolor/*x*/apps/"$icon".png; do
    [ -e "$png" ] || continue
    size=${png%/apps/*}
    size=${size##*/}
    [ "$(identify -format '%wx%h' "$png")" = "$size" ] || fail "${png#"$root"} is not $size"
    pngs=$((pngs + 1))
done
[ "$pngs" -ge 2 ] || fail "only $pngs PNG icons named '$icon'; desktops without SVG need them"
echo "desktop entry valid; icon '$icon': SVG and $pngs PNG sizes"

metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfos[0]}" ] && [ ${#metainfos[@]} -eq 1 ] || fail "expected one metainfo file"
metainfo=${metainfos[0]}
grep -q '<launchable type="desktop-id">simulationsfeld.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name simulationsfeld.desktop as its launchable"
# --no-net: the screenshot's address is checked for form, not fetched.
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli rejects the metainfo"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"

man_warnings=$(MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/simulationsfeld.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man warns about the manual page: $man_warnings"
echo "manual page: no warnings"

# German: the manual page that `man -L de` shows, and the texts of the entry and the metainfo.
manpage_de=$root/usr/share/man/de/man1/simulationsfeld.1.gz
[ -f "$manpage_de" ] || fail "the package has no German manual page /usr/share/man/de/man1"
man_de=$(MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 "$manpage_de" 2>"$work/man-de-warnings.txt" | col -b)
[ ! -s "$work/man-de-warnings.txt" ] ||
    fail "man warns about the German manual page: $(cat "$work/man-de-warnings.txt")"
for heading in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN RÜCKGABEWERT UMGEBUNG; do
    grep -q "^$heading" <<<"$man_de" || fail "the German manual page has no section $heading"
done
grep -q 'zwei Kugeln prallen in einem Kasten' <<<"$man_de" ||
    fail "the German manual page does not name the program in German"
# Where man-db looks for `man -L de simulationsfeld`, with the package's tree as its path.
found=$(MANPATH=$root/usr/share/man man -L de -w simulationsfeld 2>&1) || true
[ "$found" = "$manpage_de" ] || fail "man -L de finds '$found', not the German page"
for key in GenericName Comment Keywords; do
    grep -q "^$key\[de\]=." "$entry" || fail "the desktop entry has no German $key"
done
# Every text of the metainfo has its German twin.
for element in name summary p caption developer_name; do
    english=$(grep -c "<$element>" "$metainfo" || true)
    german=$(grep -c "<$element xml:lang=\"de\">" "$metainfo" || true)
    [ "$english" -eq "$german" ] ||
        fail "the metainfo has $english <$element> texts and $german in German"
done
grep -q '<summary xml:lang="de">Zwei Kugeln prallen in einem Kasten</summary>' "$metainfo" ||
    fail "the metainfo's German summary is not the German one"
echo "German: manual page, desktop entry and metainfo"

depends=$(dpkg-deb --field "$deb" Depends)
recommends=$(dpkg-deb --field "$deb" Recommends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
[[ "$depends, $recommends," == *"qt6-wayland"[\ ,]* ]] ||
    fail "neither Depends nor Recommends names qt6-wayland"
echo "check-package: $(basename "$deb") passed"
