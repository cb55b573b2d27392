#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tests that need no display, as a distribution's build daemon runs them: in a minimal Debian
# chroot of this machine's release that holds only the packages CONTRIBUTING.md lists for
# building the game and its tests and for running the unit tier (scripts/setup.sh groups build,
# test-build and unit), a plain configure with BUILD_TESTING=ON, a build, and ctest -L unit. The
# sources are seen read-only, so the build writes nothing into them. Needs root, mmdebstrap and
# the network.
#
# usage: unit_chroot.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tests/packaging/debian_chroot.sh

jobs=${JOBS:-2}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-unit-chroot.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

mapfile -t packages < <(bash scripts/setup.sh --list build test-build unit)
echo "-- a minimal chroot with: ${packages[*]}"
chroot_unpack "$(chroot_tarball "${packages[@]}")" "$root"

echo "-- configure, build and ctest -L unit inside it"
CHROOT_BIND=$PWD:/src chroot_run "$root" bash -c "
    set -e
    cmake -S /src -B /tmp/build -DBUILD_TESTING=ON
    cmake --build /tmp/build -j$jobs
    ctest --test-dir /tmp/build -L unit --output-on-failure -j$jobs"
echo
echo "PASS: the unit tier in a chroot with the listed packages only"
