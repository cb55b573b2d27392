#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the project needs. `setup.sh game` installs only what building
# and running the game takes; without an argument everything for building, running, testing and
# measuring it. Safe to run again: when every package is already installed it only says so.
set -euo pipefail

game_packages=(
    build-essential g++ cmake
    qt6-base-dev qt6-translations-l10n qt6-wayland libgl-dev libxcb1-dev
    fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35
)
dev_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils x11-apps imagemagick openbox
    x11-xserver-utils tesseract-ocr tesseract-ocr-pol weston
    dbus at-spi2-core python3-pyatspi libxdamage-dev libxtst-dev
    gcovr desktop-file-utils
    lintian appstream appstream-compose dpkg-dev file man-db python3
)

case ${1:-all} in
game) packages=("${game_packages[@]}") ;;
all) packages=("${game_packages[@]}" "${dev_packages[@]}") ;;
*)
    echo "usage: setup.sh [game|all]" >&2
    exit 2
    ;;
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
