#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game and its unit tier as a distribution's build daemon meets them, in a minimal Debian
# chroot of this machine's release. First with the game's build dependencies alone (group build
# of scripts/setup.sh): a plain configure, a build and an install of the game. Then, with the
# packages CONTRIBUTING.md lists for building the tests and running the unit tier added (groups
# test-build and unit): the same build with BUILD_TESTING=ON, ctest -L unit, and the real-window
# tests, which must all report themselves skipped for want of their tools. The sources are seen
# read-only, so the build writes nothing into them. Needs root, mmdebstrap and the network.
#
# usage: unit_chroot.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source tests/packaging/debian_chroot.sh

jobs=${JOBS:-2}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-unit-chroot.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
in_root() { CHROOT_BIND=$PWD:/src chroot_run "$root" "$@"; }

mapfile -t build_packages < <(bash scripts/setup.sh --list build)
mapfile -t test_packages < <(bash scripts/setup.sh --list test-build unit)

echo "-- a minimal chroot with the build group only: ${build_packages[*]}"
chroot_unpack "$(chroot_tarball "${build_packages[@]}")" "$root"

echo "-- plain configure, build and install of the game"
in_root bash -ec "
    cmake -S /src -B /tmp/build
    cmake --build /tmp/build -j$jobs
    DESTDIR=/tmp/staged cmake --install /tmp/build --prefix /usr | tail -n 3
    test -x /tmp/staged/usr/games/spadorn
    echo \"installed: \$(find /tmp/staged -type f | wc -l) files, /usr/games/spadorn among them\""

echo "-- adding the test-build and unit groups: ${test_packages[*]}"
in_root apt-get update -qq
in_root apt-get install -y -q --no-install-recommends "${test_packages[@]}" >"$scratch/apt.log" 2>&1 ||
    { echo "FAIL: apt-get install: $(tail -n 30 "$scratch/apt.log")" >&2; exit 1; }

echo "-- BUILD_TESTING=ON, build, ctest -L unit"
in_root bash -ec "
    cmake /tmp/build -DBUILD_TESTING=ON
    cmake --build /tmp/build -j$jobs
    ctest --test-dir /tmp/build -L unit --output-on-failure -j$jobs"

echo "-- the real-window tests without their tools: each reports itself skipped"
in_root bash -ec "
    e2e=\$(ctest --test-dir /tmp/build -N -L e2e | sed -n 's/^Total Tests: //p')
    ctest --test-dir /tmp/build -L e2e | tee /tmp/e2e.txt | tail -n 12
    skipped=\$(grep -c '(Skipped)\$' /tmp/e2e.txt)
    [ \"\$e2e\" -gt 0 ] && [ \"\$skipped\" = \"\$e2e\" ] ||
        { echo \"FAIL: \$skipped of \$e2e real-window tests skipped\" >&2; exit 1; }
    echo \"all \$e2e real-window tests skipped\""
echo
echo "PASS: the game with its build dependencies alone, the unit tier with the listed ones"
