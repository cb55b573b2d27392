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
source "$here/x11_session.sh"
caption=$x11_game_caption
source "$here/well_watch.sh"
x11_need xrandr /usr/bin/python3

[[ -x $game ]] || x11_fail "no game binary at $game"

# The play area measures 6375 x 7815 twips; its frame lies 2400 twips from its left side.
ekran_w=425 ekran_h=521 frame_offset_x=160 frame_offset_y=16

# check_window SCREEN_W SCREEN_H TIMEOUT_S: waits until the window is maximised in the window
# manager's state and fills the screen, then checks that the play area is centred and visible.
check_window() {
    local sw=$1 sh=$2 deadline=$(($(now_ms) + $3 * 1000)) x y w h fl fr ft fb state ekran_x ekran_y
    while :; do
        read -r x y w h < <(x11_geometry "$wid")
        read -r fl fr ft fb < <(x11_frame_extents "$wid")
        if x11_is_maximised "$wid" && ((x - fl >= 0 && y - ft >= 0 && x + w + fr <= sw && y + h + fb <= sh &&
            w + fl + fr >= sw - 2 && h + ft + fb >= sh * 85 / 100)); then
            break
        fi
        (($(now_ms) < deadline)) || x11_fail "on ${sw}x${sh} the window is ${w}x${h}+${x}+${y}" \
            "(decoration $fl $fr $ft $fb), state \"$(x11_net_wm_state "$wid")\""
        sleep 0.05
    done
    x11_log "on ${sw}x${sh}: window ${w}x${h}+${x}+${y}, state $(x11_net_wm_state "$wid")"
    # The layout timer moves the play area within a moment of the resize.
    deadline=$(($(now_ms) + 5000))
    while :; do
        well_find
        ekran_x=$((well_l - (well_pitch * 7 + 23) / 24 - frame_offset_x))
        ekran_y=$((well_t - (well_pitch * 7 + 23) / 24 - frame_offset_y))
        if ((ekran_x + ekran_w / 2 - sw / 2 <= 3 && sw / 2 - ekran_x - ekran_w / 2 <= 3 &&
            ekran_y >= y && ekran_y + ekran_h <= y + h)); then
            break
        fi
        (($(now_ms) < deadline)) || x11_fail "on ${sw}x${sh} the play area at ${ekran_x},${ekran_y} is not" \
            "centred in the window ${w}x${h}+${x}+${y}"
    done
    x11_log "on ${sw}x${sh}: play area at ${ekran_x},${ekran_y}, centred and visible"
}

x11_start 1920x1080x24
x11_launch_window "$x11_workdir/game.log" "$caption" "$game"
game_pid=$x11_last_pid wid=$x11_window
check_window 1920 1080 10

xrandr --newmode 1024x768_small 0 1024 0 0 0 768 0 0 0
xrandr --addmode screen 1024x768_small
xrandr --output screen --mode 1024x768_small
read -r screen_w screen_h < <(x11_screen_size)
((screen_w == 1024 && screen_h == 768)) || x11_fail "RandR left the screen at ${screen_w}x${screen_h}"
check_window 1024 768 10
kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended"

x11_log "PASS: maximised by the window manager, and fitted to the shrunk screen"
