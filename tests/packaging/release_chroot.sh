#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on another Debian release, in fresh minimal chroots of it made from this machine's
# archive (debian_chroot.sh; each kept a day): Debian 13 (trixie) unless SUITE says otherwise,
# such as sid. First with the build group of scripts/setup.sh alone: a plain configure and build
# with the release's GCC, without a warning from the compiler or CMake. Then in a chroot that
# also holds the groups for the tests, the real-window tests and the package, and clang: the
# game and its tests built with clang, again without a warning; the unit tier; the real-window
# tests (label e2e, but for the desktop storm) and the desktop checks under openbox and weston,
# with every tool required; and the package made there, checked by check_package.sh with that
# release's lintian and AppStream. The sources are seen read-only. Needs root, mmdebstrap and
# the network.
#
# usage: release_chroot.sh [SUITE]   (default trixie)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
chroot_suite=${1:-trixie}
source tests/packaging/debian_chroot.sh

jobs=${JOBS:-2}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-release-chroot.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
started=$SECONDS
in_root() { CHROOT_BIND=$PWD:/src chroot_run "$root" "$@"; }
step() { echo; echo "-- [$((SECONDS - started)) s] $*"; }
fail() { echo "FAIL ($chroot_suite): $*" >&2; exit 1; }
# no_warnings LOG: a build log without a compiler, linker or CMake warning.
no_warnings() {
    local warnings
    warnings=$(grep -E ': warning:|^CMake (Deprecation )?Warning' "$1" || true)
    [[ -z $warnings ]] || fail "$(grep -c . <<<"$warnings") warning(s):"$'\n'"$warnings"
}
versions() {
    in_root dpkg-query -W -f='${Package} ${Version}\n' "$@" | sed 's/^/  /'
}

mapfile -t build_packages < <(SPADORN_SUITE=$chroot_suite bash scripts/setup.sh --list build)
mapfile -t test_packages < <(SPADORN_SUITE=$chroot_suite bash scripts/setup.sh --list build test-build unit e2e package; echo clang)

step "$chroot_suite: a minimal chroot with the build group only: ${build_packages[*]}"
chroot_unpack "$(chroot_tarball "${build_packages[@]}")" "$root"
versions qt6-base-dev g++ cmake

step "plain configure and build with GCC"
in_root bash -c "cmake -S /src -B /tmp/build && cmake --build /tmp/build -j$jobs" >"$scratch/gcc.log" 2>&1 ||
    fail "plain build: $(tail -n 30 "$scratch/gcc.log")"
no_warnings "$scratch/gcc.log"
in_root test -x /tmp/build/app/spadorn || fail "the plain build made no app/spadorn"
echo "built app/spadorn, no warning"
rm -rf "$root"

step "a chroot with the groups build, test-build, unit, e2e and package, and clang"
chroot_unpack "$(chroot_tarball "${test_packages[@]}")" "$root"
versions clang lintian appstream

step "the game and its tests, optimised, with clang"
in_root env CC=clang CXX=clang++ bash -c "cmake -S /src -B /tmp/build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON &&
    cmake --build /tmp/build -j$jobs" >"$scratch/clang.log" 2>&1 || fail "clang build: $(tail -n 30 "$scratch/clang.log")"
no_warnings "$scratch/clang.log"
echo "built the game and its tests, no warning"

# run_tests NAME COMMAND...: runs tests in the chroot; on success shows each test's line (the
# unit tier only its summary), on failure every line that tells of one and the output's end.
run_tests() {
    local name=$1 lines='^ *[0-9]+/[0-9]+ Test +#|tests passed'
    shift
    [[ $name != unit ]] || lines='tests passed'
    in_root env SPADORN_E2E_REQUIRE_TOOLS=1 "$@" >"$scratch/$name.log" 2>&1 ||
        fail "$name:"$'\n'"$(grep -E 'FAIL|\*\*\*Failed' "$scratch/$name.log")"$'\n'"$(tail -n 20 "$scratch/$name.log")"
    grep -E "$lines" "$scratch/$name.log"
}

step "ctest -L unit"
run_tests unit ctest --test-dir /tmp/build -L unit -j"$jobs" --output-on-failure

step "the real-window tests (but the desktop storm) and the desktops openbox and weston"
run_tests e2e ctest --test-dir /tmp/build -L e2e -LE e2e-storm --output-on-failure
run_tests desktops ctest --test-dir /tmp/build -R '^desktop_(openbox|weston)$' --output-on-failure

step "the package, made and checked with $chroot_suite's lintian and AppStream"
in_root env JOBS="$jobs" bash /src/scripts/package.sh /tmp/package >"$scratch/package.log" 2>&1 ||
    fail "package.sh: $(tail -n 30 "$scratch/package.log")"
no_warnings "$scratch/package.log"
deb=$(tail -n 1 "$scratch/package.log")
# apt's lists, for check_package.sh's simulated install.
in_root apt-get update -qq
in_root bash /src/tests/packaging/check_package.sh "$deb" /tmp/package

echo
echo "PASS ($chroot_suite, $((SECONDS - started)) s): the plain build with the build group alone, the clang"
echo "build of the tests, the unit tier, the real-window tests and the package"
