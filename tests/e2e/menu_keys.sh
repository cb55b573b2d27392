#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whenever no menu is dropped down, the arrow keys reach the game: after a lone Alt, after a menu
# opened with the mouse and closed with Escape, and after a menu dropped down with Alt+G or F10
# (which must show it) and closed with Escape, Left moves the falling piece one column.
#
# usage: menu_keys.sh GAME_BINARY
set -euo pipefail

game=${1:?usage: menu_keys.sh GAME_BINARY}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name=menu_keys
source "$here/well_watch.sh"
x11_need tesseract "$x11_python"

well_open_game "$game"

xdotool key ctrl+n
well_wait_lit 5 || x11_fail "Ctrl+N showed no piece"

# left_moves_piece AFTER: Left must move the piece one column to the left.
left_moves_piece() {
    local start
    well_read
    start=$well_left
    xdotool key Left
    well_wait_left "well_left <= start - well_pitch + 3 && well_left >= start - well_pitch - 3" 3 ||
        x11_fail "after $1, Left did not move the piece (first lit column $start, now $well_left)"
    x11_log "after $1, Left moved the piece from x $start to $well_left"
}

# Back to the right between the checks, so that the piece never reaches the wall.
xdotool key alt
left_moves_piece "a lone Alt"
xdotool key Right

read -r wx wy ww _ < <(x11_geometry "$wid")
x11_stable_screenshot "$x11_workdir/menu-bar.ppm" 5 || true
read -r x y < <(x11_ocr_word "$x11_workdir/menu-bar.ppm" "$wx" "$wy" "$ww" 40 Gra) ||
    x11_fail "no menu title \"Gra\" read on the menu bar"
xdotool mousemove "$x" "$y" click 1
x11_wait_other_window "$game_pid" "$wid" 5 >/dev/null || x11_fail "clicking \"Gra\" opened no menu"
# Away from the menu bar, so that the pointer hovers over no title.
xdotool mousemove $((wx + ww / 2)) $((wy + 300))
xdotool key Escape
x11_wait_no_other_window "$game_pid" "$wid" 5 || x11_fail "Escape did not close the menu"
left_moves_piece "a menu opened with the mouse and closed with Escape"
xdotool key Right

xdotool key alt+g
x11_wait_other_window "$game_pid" "$wid" 5 >/dev/null || x11_fail "Alt+G dropped no menu down"
xdotool key Escape
x11_wait_no_other_window "$game_pid" "$wid" 5 || x11_fail "Escape did not close the menu"
left_moves_piece "a menu dropped down with Alt+G and closed with Escape"
xdotool key Right

x11_fkey 10
x11_wait_other_window "$game_pid" "$wid" 5 >/dev/null || x11_fail "F10 dropped no menu down"
xdotool key Escape
x11_wait_no_other_window "$game_pid" "$wid" 5 || x11_fail "Escape did not close the menu"
left_moves_piece "a menu dropped down with F10 and closed with Escape"

x11_log "PASS: the arrow keys reach the game whenever no menu is down"
