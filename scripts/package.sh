#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package as a release is made: in a fresh build folder, a plain configure (the
# game alone, no tests), optimised, with the hardening flags of a Debian build, then CPack. The
# same sources give the same package: SOURCE_DATE_EPOCH, which the resource compiler and the
# archive's time stamps follow, is the time of the last commit, or in a tree without git of the
# newest entry of packaging/changelog, unless the caller has set it.
#
# usage: package.sh [BUILD_DIR]   (default build/package); prints the package's path last.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build/package}
jobs=${JOBS:-2}

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    # Only this tree's own history counts, not that of a repository it was unpacked into.
    if [[ $(git rev-parse --show-toplevel 2>/dev/null) == "$PWD" ]]; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
    fi
fi
export SOURCE_DATE_EPOCH
echo "package: SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC'))"

# Always from scratch: the resource compiler's output keeps the time stamp of the build that made
# it, and nothing makes an earlier build redo it when SOURCE_DATE_EPOCH changes.
if [[ -e $build ]]; then
    [[ -f $build/CMakeCache.txt ]] || { echo "package: $build exists and is no build folder" >&2; exit 1; }
    rm -rf "$build"
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSPADORN_HARDENING=ON
cmake --build "$build" -j"$jobs"
rm -f "$build"/package/spadorn_*.deb
(cd "$build" && cpack -G DEB -B package)
realpath "$build"/package/spadorn_*.deb
