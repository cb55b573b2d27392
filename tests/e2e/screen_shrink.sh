#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window stays maximised by the window manager's own state, and follows the screen when it
# shrinks (RandR on Xvfb, 1920x1080 to 1024x768, as when a laptop leaves a monitor): it fits the
# new screen, and the play area is centred in it and wholly visible.
#
# usage: screen_shrink.sh GAME_BINARY
set -euo pipefail

game=${1:?usage: screen_shrink.sh GAME_BINARY}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name=screen_shrink
source "$here/well_watch.sh"
x11_need xrandr "$x11_python"

[[ -x $game ]] || x11_fail "no game binary at $game"

# play_area_centred: the play area found on a settled screenshot lies centred across the screen of
# check_window (sw) and inside the window; sets ekran_w and ekran_h.
play_area_centred() {
    well_find
    ekran_w=$(x11_twips_px "${x11_layout[kEkranWidth]}") ekran_h=$(x11_twips_px "${x11_layout[kEkranHeight]}")
    ((ekran_x + ekran_w / 2 - sw / 2 <= 3 && sw / 2 - ekran_x - ekran_w / 2 <= 3 &&
        ekran_y >= win_y && ekran_y + ekran_h <= win_y + win_h))
}

# check_window TIMEOUT_S: waits until the window is maximised in the window manager's state and
# fills the screen, then checks that the play area is centred and visible.
check_window() {
    local sw sh ekran_w ekran_h
    read -r sw sh < <(x11_screen_size)
    x11_wait_maximised "$wid" "$1"
    # The layout timer moves the play area within a moment of the resize.
    poll_every 0 5 play_area_centred || x11_fail "on ${sw}x${sh} the play area at ${ekran_x},${ekran_y} is not" \
        "centred in the window ${win_w}x${win_h}+${win_x}+${win_y}"
    x11_log "on ${sw}x${sh}: play area at ${ekran_x},${ekran_y}, centred and visible"
}

x11_start 1920x1080x24
x11_start_game "$game"
check_window 10

xrandr --newmode 1024x768_small 0 1024 0 0 0 768 0 0 0
xrandr --addmode screen 1024x768_small
xrandr --output screen --mode 1024x768_small
read -r screen_w screen_h < <(x11_screen_size)
((screen_w == 1024 && screen_h == 768)) || x11_fail "RandR left the screen at ${screen_w}x${screen_h}"
check_window 10
kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended"

x11_log "PASS: maximised by the window manager, and fitted to the shrunk screen"
