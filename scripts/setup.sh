#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the project needs, by group (CONTRIBUTING.md says what each is
# for). `setup.sh game` installs only what building and running the game takes; without an
# argument everything for building, running, testing and measuring it; `setup.sh GROUP...` the
# groups named; `setup.sh --list [GROUP...]` only prints their packages, one a line (without a
# group, every group's). Safe to run again: when every package is already installed it only says so.
# On Debian 13 and later (this machine's release, or SPADORN_SUITE for another one's list) the
# few names that changed there are given as that release has them.
set -euo pipefail

declare -A groups=(
    # Building the game: a plain `cmake -B build && cmake --build build`.
    # libwayland-dev (with wayland-scanner) and qt6-base-private-dev (Qt's native interface) for
    # the boxes' mark on Wayland.
    [build]="build-essential cmake pkgconf qt6-base-dev libxcb1-dev libfontconfig-dev libwayland-dev qt6-base-private-dev"
    # Running it: what the package depends on and recommends beside its libraries.
    [run]="qt6-translations-l10n fonts-urw-base35 fonts-dejavu-core qt6-wayland"
    # Building the tests (BUILD_TESTING=ON).
    [test-build]="libgtest-dev"
    # Running the tests that need no display (ctest -L unit): the fonts and Polish texts the Qt
    # tests compare against, the validators of the packaging metadata, and the asset script.
    [unit]="qt6-translations-l10n fonts-urw-base35 fonts-dejavu-core fonts-liberation fonts-dejavu-extra desktop-file-utils appstream man-db dpkg-dev python3"
    # Running the real-window tests (ctest -L e2e), the key-mashing run and the desktop storm (its
    # focus flipper is built against Xlib, the key holder of the Down taps against XTest).
    [e2e]="xvfb xauth xdotool x11-utils x11-apps imagemagick openbox x11-xserver-utils tesseract-ocr tesseract-ocr-pol weston dbus at-spi2-core python3 python3-pyatspi qt6-wayland fonts-dejavu-extra libx11-dev libxtst-dev"
    # The benchmarks (SPADORN_BUILD_BENCH=ON) and the measuring programs (SPADORN_BUILD_TOOLS=ON).
    [bench]="libbenchmark-dev"
    [tools]="libx11-dev libxdamage-dev libxtst-dev"
    # The package stage of scripts/test.sh: lintian, AppStream compose (librsvg2-common loads the
    # SVG icon for it), hardening-check and the clean-room chroots.
    [package]="lintian appstream appstream-compose librsvg2-common dpkg-dev file devscripts mmdebstrap desktop-file-utils"
    [coverage]="gcovr"
    # The desktops the real-window desktop checks run the game under (ctest -L desktop).
    [desktops]="xfwm4 mutter kwin-x11 kwin-wayland kwin-style-breeze sway dbus-x11"
)
game_groups=(build run)
all_groups=(build run test-build unit e2e desktops bench tools package coverage)

# Debian 13 moved Liberation Sans Narrow out of fonts-liberation into a package of its own.
suite=${SPADORN_SUITE:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}
declare -A later_names=([fonts-liberation]="fonts-liberation fonts-liberation-sans-narrow")

packages_of() {
    local group package
    for group in "$@"; do
        [[ -n ${groups[$group]+set} ]] || { echo "setup: no package group $group (${!groups[*]})" >&2; exit 2; }
        for package in ${groups[$group]}; do
            if [[ $suite != bookworm && -n ${later_names[$package]+set} ]]; then
                tr ' ' '\n' <<<"${later_names[$package]}"
            else
                echo "$package"
            fi
        done
    done | awk '!seen[$0]++'
}

case ${1:-all} in
--list)
    shift
    if (($# == 0)); then packages_of "${all_groups[@]}"; else packages_of "$@"; fi
    exit 0
    ;;
game) mapfile -t packages < <(packages_of "${game_groups[@]}") ;;
all) mapfile -t packages < <(packages_of "${all_groups[@]}") ;;
-*)
    echo "usage: setup.sh [game|all|GROUP...] | setup.sh --list GROUP..." >&2
    exit 2
    ;;
*) mapfile -t packages < <(packages_of "$@") ;;
esac

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    echo "setup: all ${#packages[@]} packages already installed"
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if ((EUID != 0)); then
    if command -v sudo >/dev/null; then
        sudo_cmd=(sudo)
    else
        echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
echo "setup: done"
