#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a distribution and a player meet it: CPack makes it from a built tree;
# its control fields hold the section and the run-time needs that no library link shows; lintian
# finds no error and no warning, and no information tag beyond those kept on purpose; apt can
# install it here; and unpacked into a scratch root, its desktop entry and metadata validate,
# AppStream compose makes a component with an icon from it, and its binary passes the real-window
# smoke test.
#
# usage: check_package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

build=${1:-build/release}
# The only information tag kept: CPack strips the binary with plain strip, which leaves the
# compiler's name and version in its .comment section.
kept_info_tags=(binary-has-unneeded-section)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo; echo "-- $*"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt (configure the build first)"

step "cpack -G DEB"
rm -f "$build"/package/spadorn_*.deb
(cd "$build" && cpack -G DEB -B package)
debs=("$build"/package/spadorn_"$version"_*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "expected one package spadorn_${version}_*.deb, found: ${debs[*]}"
deb=$(realpath "${debs[0]}")

step "control fields of $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends Recommends
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Version) == "$version" ]] || fail "Version $(field Version), the project is at $version"
[[ $(field Section) == games ]] || fail "Section $(field Section), not games"
for need in qt6-translations-l10n fonts-urw-base35 fonts-dejavu-core libqt6widgets6 libc6; do
    grep -qE "(^|, )$need( |,|$)" <<<"$(field Depends)" || fail "Depends lacks $need"
done
[[ $(field Recommends) == qt6-wayland ]] || fail "Recommends $(field Recommends), not qt6-wayland"

step "lintian"
lintian --display-info --fail-on error,warning "$deb" 2>/dev/null | tee "$scratch/lintian.txt" ||
    fail "lintian reports an error or a warning"
while read -r severity _ tag _; do
    [[ $severity == I: ]] || continue
    [[ " ${kept_info_tags[*]} " == *" $tag "* ]] || fail "lintian information tag $tag is not one kept on purpose"
done <"$scratch/lintian.txt"
echo "lintian: no error, no warning; information tags kept: ${kept_info_tags[*]}"

step "apt-get install --simulate"
apt-get install --simulate "$deb" | tee "$scratch/apt.txt" | grep -E '^(Inst|Conf) ' || true
grep -q "^Inst spadorn ($version " "$scratch/apt.txt" || fail "apt would not install the package: $(cat "$scratch/apt.txt")"

step "dpkg -x into $scratch/root"
root=$scratch/root
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/pl.vorlen.Spadorn.desktop
metainfo=$root/usr/share/metainfo/pl.vorlen.Spadorn.metainfo.xml
for file in usr/games/spadorn usr/share/man/man6/spadorn.6.gz usr/share/doc/spadorn/copyright \
    usr/share/doc/spadorn/changelog.gz usr/share/icons/hicolor/scalable/apps/pl.vorlen.Spadorn.svg \
    usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/pl.vorlen.Spadorn.png; do
    [[ -s $root/$file ]] || fail "the package has no $file"
done

step "desktop entry and metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

step "appstreamcli compose"
appstreamcli compose --no-net --origin=spadorn --result-root="$scratch/compose" "$root"
catalogue=$(zcat "$scratch"/compose/usr/share/swcatalog/xml/spadorn.xml.gz)
grep -q '<id>pl.vorlen.Spadorn</id>' <<<"$catalogue" || fail "the catalogue has no component pl.vorlen.Spadorn"
grep -q '<icon type="cached" width="64" height="64">pl.vorlen.Spadorn.png</icon>' <<<"$catalogue" ||
    fail "the component has no 64 px icon: $catalogue"
[[ -s $scratch/compose/usr/share/swcatalog/icons/spadorn/64x64/pl.vorlen.Spadorn.png ]] ||
    fail "compose wrote no 64 px icon"
echo "compose: component pl.vorlen.Spadorn with its icons"

step "the unpacked binary in a real window"
bash tests/e2e/smoke_window.sh "$root/usr/games/spadorn" "$desktop"

echo
echo "PASS: $(basename "$deb")"
