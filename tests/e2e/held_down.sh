#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A held Down ends with the window's keyboard focus. Down is pressed, then the quit box opens
# (Ctrl+Q) and Down is released inside it before "Nie"; and again with another program's
# window (xmessage) taking the focus while Down is held, which pauses the game until it is
# resumed (Ctrl+P). Each time the piece must afterwards fall at the level's pace, measured from
# screenshots over a few seconds, and no game-over box may follow. Down is pressed in the same
# breath as the keys leave the window, so no more than a piece or two may land at full speed (a
# second would land three): the score tells how many did.
#
# usage: held_down.sh GAME_BINARY
set -euo pipefail

game=${1:?usage: held_down.sh GAME_BINARY}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name=held_down
source "$here/well_watch.sh"
x11_need xmessage "$x11_python"

well_open_game "$game"

# Level 1 drops a piece one row every 500 ms.
level_rows_per_s=2

# check_pace WHAT: measures the fall for 4 s; fails if a box opens meanwhile or the pace is not
# the level's, or if more than two pieces landed (4 points each) while Down held.
check_pace() {
    local rate score
    score=$(well_label_value Punkty)
    x11_log "$1: score $score"
    [[ -n $score ]] || x11_fail "$1: no score read"
    ((score <= 8)) || x11_fail "$1: $((score / 4)) pieces landed at full speed while the keys were elsewhere"
    rate=$(well_fall_rate "$game_pid" "$wid" 4000) || x11_fail "$1: $rate"
    x11_log "$1: the piece falls $rate rows/s (level 1: $level_rows_per_s)"
    awk -v r="$rate" -v l="$level_rows_per_s" 'BEGIN { exit !(r >= l * 0.5 && r <= l * 1.75) }' ||
        x11_fail "$1: the piece falls $rate rows/s, not at the level's $level_rows_per_s rows/s"
}

# Down released inside the quit box, then "Nie".
xdotool key ctrl+n
well_wait_lit 5 || x11_fail "Ctrl+N showed no piece"
xdotool keydown Down key ctrl+q
box=$(x11_wait_other_window "$game_pid" "$wid" 10) || { xdotool keyup Down; x11_fail "Ctrl+Q opened no box"; }
timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool keyup Down
xdotool key alt+n
x11_wait_no_other_window "$game_pid" "$wid" 10 || x11_fail "the quit box stayed open after Alt+N"
kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended on \"Nie\""
timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
check_pace "after Down released in the quit box"

# Down released while another program's window has the focus, which pauses the game.
xdotool key ctrl+n
well_wait_lit 5 || x11_fail "Ctrl+N showed no piece"
x11_open_other_window
# Straight to the other window, without a round trip through the window manager.
xdotool keydown Down windowfocus "$other" keyup Down
timeout 10 xdotool windowactivate --sync "$other" || x11_fail "could not activate xmessage"
poll_until 5 x11_game_paused || x11_fail "the game did not pause while another program's window had the keys"
if [[ -n $(x11_other_windows "$game_pid" "$wid") ]]; then
    x11_fail "a box of the game opened while the keys were with another window:" \
        "the game went on at full speed; score $(well_label_value Punkty)"
fi
timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window again"
x11_stop_pid "$other_pid"
x11_resume_if_paused
check_pace "after Down released in another window"

x11_log "PASS: a held Down ends when the window loses the keys"
