#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The files a desktop and a distribution read: the desktop entry and the AppStream metadata pass
# their validators (the metadata without a pedantic hint, and with no home page: see
# appstream_check.sh), the manual page formats without a warning, and the changelog's newest
# entry is the project's version.
#
# usage: check_metadata.sh VERSION DESKTOP_FILE METAINFO MANPAGE CHANGELOG
set -euo pipefail

version=${1:?usage: check_metadata.sh VERSION DESKTOP_FILE METAINFO MANPAGE CHANGELOG}
desktop_file=$2 metainfo=$3 manpage=$4 changelog=$5
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

echo "desktop-file-validate $desktop_file"
out=$(desktop-file-validate "$desktop_file" 2>&1) || fail "desktop-file-validate: $out"
[[ -z $out ]] || fail "desktop-file-validate has something to say: $out"

source "$(dirname "${BASH_SOURCE[0]}")/appstream_check.sh"
appstream_validate validate "$metainfo" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in $metainfo"
# AppStream 1.0 reads the developer from <developer id=...><name>; <developer_name> is deprecated.
grep -q '<developer id="[^"]\+">' "$metainfo" || fail "no <developer id=...> in $metainfo"
! grep -q '<developer_name>' "$metainfo" || fail "$metainfo still has the deprecated <developer_name>"

echo "man --warnings $manpage"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manpage" 2>&1 >/dev/null) ||
    fail "man could not format $manpage: $warnings"
[[ -z $warnings ]] || fail "man page warnings: $warnings"
for section in 'SEE ALSO' BUGS; do
    grep -qE "^\.SH \"?$section\"?\$" "$manpage" || fail "the man page has no $section section"
done
head -n 5 "$manpage" | grep -q "^\.TH SPADORN 6 .*\"Spadorn $version\"" || fail "the man page header does not name version $version"

newest=$(dpkg-parsechangelog -l "$changelog" -S Version)
[[ $newest == "$version" ]] || fail "the newest changelog entry is $newest, the project is at $version"

((failed == 0)) && echo "PASS: desktop entry, metainfo, man page and changelog for $version"
exit "$failed"
