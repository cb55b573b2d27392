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
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/real_window.sh"
x11_need

[[ -x $game ]] || x11_fail "no game binary at $game"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
[[ -n $wm_class ]] || x11_fail "$desktop_file names no StartupWMClass"

x11_start 1024x768x24
x11_start_game "$game"
x11_wait_maximised "$wid" 5

class=$(xprop -id "$wid" WM_CLASS)
grep -q "\"$wm_class\"\$" <<<"$class" || x11_fail "window class $class is not the desktop entry's \"$wm_class\""
x11_log "window class: ${class#*= }"

# xprop reads only the start of a long property unless told otherwise.
offered=$(xprop -len 4000000 -id "$wid" -notype _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' |
    sed -E 's/Icon \(([0-9]+) x [0-9]+\)/\1/' | sort -n | tr '\n' ' ')
[[ $offered == "$icon_sizes " ]] || x11_fail "window icon sizes: \"$offered\", expected \"$icon_sizes\""
x11_log "window icon sizes: $offered"

timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
x11_quit_game

x11_log "PASS: $game"
