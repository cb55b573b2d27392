#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display the game says so in a line of its own and ends with status 1, whether no
# display is named or the one named cannot be reached.
# usage: no_display.sh GAME
set -uo pipefail
game=$1
expected='spadorn: no display to open the window on'
failures=0

check() {
    local case=$1 output status
    shift
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$game" 2>&1 </dev/null)
    status=$?
    if ((status != 1)) || ! grep -q "^$expected" <<<"$output"; then
        echo "FAIL $case: status $status, output: $output"
        failures=$((failures + 1))
    else
        echo "ok   $case"
    fi
}

check "no display named"
check "display that is not there" DISPLAY=:9999
check "Wayland display that is not there" WAYLAND_DISPLAY=spadorn-none QT_QPA_PLATFORM=wayland
exit $((failures > 0))
