#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A quick look at a game binary in a real X window (Xvfb + openbox), made for a binary that was
# installed or unpacked from the package: it opens maximised under its exact caption, carries the
# window class its desktop entry names and an icon in every size, and Ctrl+Q answered with Return
# ends it with exit status 0.
#
# usage: smoke_window.sh GAME_BINARY DESKTOP_FILE
set -euo pipefail

game=${1:?usage: smoke_window.sh GAME_BINARY DESKTOP_FILE}
desktop_file=${2:?usage: smoke_window.sh GAME_BINARY DESKTOP_FILE}
icon_sizes='16 24 32 48 64 128 256'
x11_name=smoke
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"
x11_need
caption=$x11_game_caption

[[ -x $game ]] || x11_fail "no game binary at $game"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[[ -n $wm_class ]] || x11_fail "$desktop_file names no StartupWMClass"

x11_start 1024x768x24
read -r screen_w screen_h < <(x11_screen_size)
# A window created the moment the window manager is up is now and then never mapped; the
# launch starts the game a second time if no window shows.
x11_launch_window "$x11_workdir/game.log" "$caption" "$game"
game_pid=$x11_last_pid wid=$x11_window

# Maximised: the window manager holds it so, and it takes the whole width and all the height
# below the title bar.
maximised() {
    read -r win_x win_y win_w win_h < <(x11_geometry "$wid")
    wm_state=$(xprop -id "$wid" _NET_WM_STATE 2>/dev/null || true)
    [[ $wm_state == *_NET_WM_STATE_MAXIMIZED_VERT* && $wm_state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] &&
        ((win_x <= 2 && win_w >= screen_w - 4 && win_h >= screen_h * 85 / 100))
}
deadline=$(($(now_ms) + 5000))
until maximised; do
    (($(now_ms) < deadline)) ||
        x11_fail "window ${win_w}x${win_h}+${win_x}+${win_y} on ${screen_w}x${screen_h} is not maximised (${wm_state:-no state})"
    sleep 0.05
done
x11_log "maximised: ${win_w}x${win_h}+${win_x}+${win_y} on ${screen_w}x${screen_h}"

class=$(xprop -id "$wid" WM_CLASS)
grep -q "\"$wm_class\"\$" <<<"$class" || x11_fail "window class $class is not the desktop entry's \"$wm_class\""
x11_log "window class: ${class#*= }"

# xprop reads only the start of a long property unless told otherwise.
offered=$(xprop -len 4000000 -id "$wid" -notype _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' |
    sed -E 's/Icon \(([0-9]+) x [0-9]+\)/\1/' | sort -n | tr '\n' ' ')
[[ $offered == "$icon_sizes " ]] || x11_fail "window icon sizes: \"$offered\", expected \"$icon_sizes\""
x11_log "window icon sizes: $offered"

timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
xdotool key ctrl+q
box=$(x11_wait_other_window "$game_pid" "$wid" 5) || x11_fail "Ctrl+Q opened no box"
timeout 10 xdotool windowactivate --sync "$box" || true
xdotool key Return

x11_expect_exit "$game_pid" "$x11_workdir/game.log"

x11_log "PASS: $game"
