#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and runs every test: the release build with all its tests
# (engine, display, the Qt tests on the offscreen platform and the real-window tests under Xvfb),
# the Debian package (built twice, from this tree and from a copy of it elsewhere, and
# bit-identical, hardened, lintian, apt, its metadata, its unpacked binary in a real window, and
# installed, run and purged in a fresh chroot), the unit tier in a chroot holding only the listed
# dependencies, the same on Debian 13 in its own chroots (with the clang build, the real-window
# tests under openbox and weston and the package checked by Debian 13's lintian:
# tests/packaging/release_chroot.sh, which takes sid too), the engine and display tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short key-mashing run of the game;
# then the whole program under both sanitizers: its Qt tests, a minute of key mashing and the
# desktop storm. Stops at the first stage that fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# A real-window test whose tools are missing fails here instead of reporting itself skipped.
export SPADORN_E2E_REQUIRE_TOOLS=1

jobs=2
keymash_seconds=${KEYMASH_SECONDS:-10}
asan_keymash_seconds=${ASAN_KEYMASH_SECONDS:-60}
# Leaks are errors. ASan's default quarantine of freed memory grows the game by the hundreds of
# megabytes over a minute of keys, which the key-mashing memory check would take for a leak.
# The suppressions name only leaks of libraries outside the project.
sanitizer_env=(
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:quarantine_size_mb=16
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
)
summary=()
started=$SECONDS

print_summary() {
    echo
    echo "==== summary"
    printf '%s\n' "${summary[@]}"
}

# stage NAME COMMAND...: runs one stage with errexit in force inside it, and records the outcome.
stage() {
    local name=$1 t0=$SECONDS status=0
    shift
    echo
    echo "==== $name"
    set +e
    (set -e; "$@")
    status=$?
    set -e
    if ((status == 0)); then
        summary+=("PASS  $name ($((SECONDS - t0)) s)")
    else
        summary+=("FAIL  $name ($((SECONDS - t0)) s, exit status $status)")
        print_summary
        echo "test.sh: FAILED after $((SECONDS - started)) s"
        exit "$status"
    fi
}

build_release() {
    cmake --preset release
    cmake --build --preset release -j"$jobs"
}

test_release() {
    # The desktop storm runs on the sanitizer build below.
    ctest --preset release -LE e2e-storm
}

build_asan() {
    cmake --preset asan
    cmake --build --preset asan -j"$jobs"
}

test_asan() {
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --preset asan
}

# The package twice, each from scratch: from this tree, built inside it, and from a copy of its
# sources in a folder of another name, built beside that copy. The two must be the same to the
# bit. The first is then checked, and installed in a fresh chroot.
package() {
    local first second repro=build/repro
    # One time for both builds: the copy has no history to take it from.
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
    mkdir -p build
    bash scripts/package.sh build/package | tee build/package.log
    first=$(tail -n1 build/package.log)
    rm -rf "$repro"
    mkdir -p "$repro/sources-copy"
    git ls-files -z | tar --null --ignore-failed-read -T - -c | tar -x -C "$repro/sources-copy"
    (cd "$repro/sources-copy" && bash scripts/package.sh ../package) | tee "$repro/package.log"
    second=$(tail -n1 "$repro/package.log")
    echo
    sha256sum "$first" "$second"
    cmp "$first" "$second" || { echo "FAIL: two builds of the package differ (diffoscope tells where)" >&2; return 1; }
    echo "reproducible: the two packages are bit-identical"
    bash tests/packaging/check_package.sh "$first" build/package
    bash tests/packaging/clean_room.sh "$first"
}

unit_chroot() {
    bash tests/packaging/unit_chroot.sh
}

debian13_chroot() {
    JOBS=$jobs bash tests/packaging/release_chroot.sh trixie
}

keymash() {
    bash tests/e2e/keymash.sh build/release/app/spadorn "$keymash_seconds"
}

build_asan_app() {
    cmake --preset asan-app
    cmake --build --preset asan-app -j"$jobs"
}

test_asan_app() {
    env "${sanitizer_env[@]}" ctest --preset asan-app -L unit
}

keymash_asan_app() {
    env "${sanitizer_env[@]}" bash tests/e2e/keymash.sh build/asan-app/app/spadorn "$asan_keymash_seconds"
}

desktop_storm_asan_app() {
    env "${sanitizer_env[@]}" bash tests/e2e/desktop_storm.sh build/asan-app/app/spadorn \
        build/asan-app/tests/e2e/focus_flipper
}

stage "install packages" bash scripts/setup.sh
stage "build release" build_release
stage "tests, release (ctest)" test_release
stage "package: reproducible, hardened, lintian, apt, real window, clean-room install" package
stage "chroot: plain build with the build dependencies only, then the unit tier" unit_chroot
stage "Debian 13 chroots: plain build, clang build, unit tier, real-window tests, package" debian13_chroot
stage "build asan" build_asan
stage "tests, asan + ubsan (ctest)" test_asan
stage "key mashing, ${keymash_seconds} s" keymash
stage "build asan-app (the whole program)" build_asan_app
stage "tests without a real window, asan-app (ctest)" test_asan_app
stage "key mashing, asan-app, ${asan_keymash_seconds} s" keymash_asan_app
stage "desktop storm, asan-app" desktop_storm_asan_app

print_summary
echo "test.sh: all stages passed in $((SECONDS - started)) s"
