#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a distribution and a player meet it: its control fields hold the section
# and the run-time needs that no library link shows; lintian finds no error, no warning and no
# information tag (the home page AppStream 1.0 asks for aside: appstream_check.sh); apt can
# install it here; its binary is hardened as a Debian build makes it
# (hardening-check, and _FORTIFY_SOURCE on every compile line of the build) and carries no
# .comment section; and unpacked into a scratch root, its desktop entry and metadata validate,
# AppStream compose makes a component with an icon from it, and its binary passes the
# real-window smoke test.
#
# usage: check_package.sh PACKAGE.deb BUILD_DIR   (the build scripts/package.sh made it in)
set -euo pipefail

usage="usage: check_package.sh PACKAGE.deb BUILD_DIR"
deb=$(realpath "${1:?$usage}")
build=$(realpath "${2:?$usage}")
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

scratch=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo; echo "-- $*"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
[[ $(basename "$deb") == spadorn_"$version"_*.deb ]] || fail "$(basename "$deb") is not spadorn_${version}_*.deb"

step "control fields of $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends Recommends
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Version) == "$version" ]] || fail "Version $(field Version), the project is at $version"
[[ $(field Section) == games ]] || fail "Section $(field Section), not games"
for need in qt6-translations-l10n fonts-urw-base35 fonts-dejavu-core libqt6widgets6 libc6; do
    grep -qE "(^|, )$need( |,|$)" <<<"$(field Depends)" || fail "Depends lacks $need"
done
[[ $(field Recommends) == qt6-wayland ]] || fail "Recommends $(field Recommends), not qt6-wayland"

source tests/packaging/appstream_check.sh
lintian_options=(--display-info --fail-on error,warning,info)
# lintian runs appstreamcli validate-tree itself, with no way to lower a tag: where the validator
# asks for a home page it reports appstream-metadata-validation-failed for that alone. The
# metadata is validated below with only that tag lowered.
((appstream_asks_homepage == 0)) || lintian_options+=(--suppress-tags appstream-metadata-validation-failed)

step "lintian ${lintian_options[*]}"
lintian "${lintian_options[@]}" "$deb" 2>/dev/null | tee "$scratch/lintian.txt" ||
    fail "lintian reports an error, a warning or an information tag"
[[ ! -s $scratch/lintian.txt ]] || fail "lintian has something to say"
echo "lintian: no error, no warning, no information tag"

step "apt-get install --simulate"
apt-get install --simulate "$deb" | tee "$scratch/apt.txt" | grep -E '^(Inst|Conf) ' || true
grep -q "^Inst spadorn ($version " "$scratch/apt.txt" || fail "apt would not install the package: $(cat "$scratch/apt.txt")"

step "dpkg -x into $scratch/root"
root=$scratch/root
dpkg -x "$deb" "$root"
desktop=$root/usr/share/applications/pl.vorlen.Spadorn.desktop
metainfo=$root/usr/share/metainfo/pl.vorlen.spadorn.metainfo.xml
for file in usr/games/spadorn usr/share/man/man6/spadorn.6.gz usr/share/doc/spadorn/copyright \
    usr/share/doc/spadorn/changelog.gz usr/share/icons/hicolor/scalable/apps/pl.vorlen.Spadorn.svg \
    usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/pl.vorlen.Spadorn.png; do
    [[ -s $root/$file ]] || fail "the package has no $file"
done

step "hardening of usr/games/spadorn"
# Its exit status also counts the fortify line, which is checked below by other means.
hardening-check "$root/usr/games/spadorn" >"$scratch/hardening.txt" || true
cat "$scratch/hardening.txt"
for feature in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' 'Immediate binding'; do
    grep -q "^ $feature: yes" "$scratch/hardening.txt" || fail "hardening-check: $feature is not yes"
done
# hardening-check finds fortified calls only where the compiler could not prove a call safe, so
# the flag itself is checked on every compile line.
commands=$build/compile_commands.json
[[ -s $commands ]] || fail "no $commands"
compiles=$(grep -c '"command":' "$commands")
unfortified=$(grep '"command":' "$commands" | grep -v -- '-D_FORTIFY_SOURCE=[1-9]' || true)
((compiles > 0)) && [[ -z $unfortified ]] || fail "compile lines without _FORTIFY_SOURCE: $unfortified"
echo "compile_commands.json: _FORTIFY_SOURCE on all $compiles compile lines"
if readelf -S -W "$root/usr/games/spadorn" | grep -q ' \.comment '; then
    fail "usr/games/spadorn keeps a .comment section"
fi
echo "usr/games/spadorn: no .comment section"

step "desktop entry and metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstream_validate validate "$metainfo" || fail "appstreamcli validate"
appstream_validate validate-tree "$root" || fail "appstreamcli validate-tree"

step "appstreamcli compose"
appstreamcli compose --no-net --origin=spadorn --result-root="$scratch/compose" "$root"
catalogue=$(zcat "$scratch"/compose/usr/share/swcatalog/xml/spadorn.xml.gz)
grep -q '<id>pl.vorlen.spadorn</id>' <<<"$catalogue" || fail "the catalogue has no component pl.vorlen.spadorn"
# PNG, or JPEG XL where AppStream makes that (sid's 1.2 does).
grep -qE '<icon type="cached" width="64" height="64">pl\.vorlen\.spadorn\.(png|jxl)</icon>' <<<"$catalogue" ||
    fail "the component has no 64 px icon: $catalogue"
compgen -G "$scratch/compose/usr/share/swcatalog/icons/spadorn/64x64/pl.vorlen.spadorn.*" >/dev/null ||
    fail "compose wrote no 64 px icon"
echo "compose: component pl.vorlen.spadorn with its icons"

step "the unpacked binary in a real window"
bash tests/e2e/smoke_window.sh "$root/usr/games/spadorn" "$desktop"

echo
echo "PASS: $(basename "$deb")"
