#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the release preset and starts the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh
cmake --preset release
cmake --build --preset release -j2

game=build/release/app/spadorn
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "run: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set); the game is built, start it under a virtual X server with: xvfb-run -a $game" >&2
    exit 1
fi
exec "$game"
