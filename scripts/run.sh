#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the game needs, builds the game alone (no tests, benchmarks or tools) and starts it.
# Without a display it says so first, still installs and builds, and ends with status 1.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

game=build/game/app/spadorn
display=yes
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    display=no
    echo "run: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set): the game will be built but not started" >&2
fi

bash scripts/setup.sh game
cmake --preset game
cmake --build --preset game -j2 --target spadorn

if [[ $display == no ]]; then
    echo "run: the game is built; start it under a virtual X server (Debian package xvfb) with: xvfb-run -a $game" >&2
    exit 1
fi
exec "$game"
