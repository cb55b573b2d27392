#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# After a fast drop the screen shows the well as the game holds it. While Down is held the game
# paints once a display frame, and only the cells that differ from what is on the screen; a
# change lost on the way would leave a cell wrong until something else painted over it.
# Each round starts a new game (Ctrl+N), holds Down for a different stretch (a row a display frame:
# pieces fall and land), lets it go and pauses at once (Ctrl+P), and reads the colour of each of
# the well's 200 cells. Then the screen changes size (RandR, 1920x1080 and 1024x768 by turns):
# the maximised window follows it and paints the whole well anew from the game's cells. The
# two readings must agree.
#
# usage: fast_drop_screen.sh GAME_BINARY
set -euo pipefail

game=${1:?usage: fast_drop_screen.sh GAME_BINARY}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name=fast_drop_screen
source "$here/well_watch.sh"
x11_need xrandr "$x11_python"

[[ -x $game ]] || x11_fail "no game binary at $game"

# screen_mode NAME: switches the screen to that mode and waits until the window fills it again.
screen_mode() {
    xrandr --output screen --mode "$1"
    x11_wait_maximised "$wid" 10
}

x11_start 1920x1080x24
xrandr --newmode 1024x768_small 0 1024 0 0 0 768 0 0 0
xrandr --addmode screen 1024x768_small
big_mode=$(xrandr | awk '/^ +1920x1080/ { print $1; exit }')
[[ -n $big_mode ]] || x11_fail "RandR lists no 1920x1080 mode: $(xrandr)"
x11_open_game "$game"
x11_wait_maximised "$wid" 10
well_find

# wait_paused: waits until the pause notice shows (paused=1) or a box of the game opens, which
# it answers (paused=0): a few upright pieces can reach the top within the stretch, and the keys
# sent after the game's end went to its box.
wait_paused() {
    local ended=0
    poll_every 0 5 eval 'well_paused || { [[ -n $(x11_other_windows "$game_pid" "$wid") ]] && ended=1; }' ||
        x11_fail "neither the pause notice nor a box showed after Ctrl+P"
    paused=1
    ((ended)) || return 0
    xdotool key Return
    x11_wait_no_other_window "$game_pid" "$wid" 10 || x11_fail "a box of the game did not close on Return"
    paused=0
}

modes=(1024x768_small "$big_mode")
# Milliseconds of Down, in one xdotool command so that they are near what the game gets: from a
# piece a few rows down to four landed.
holds=(190 560 960 80 720 400)
for ((round = 0; round < ${#holds[@]}; round++)); do
    xdotool key ctrl+n
    well_wait_lit 5 || x11_fail "round $round: no piece showed after Ctrl+N"
    xdotool keydown Down sleep "$(printf '0.%03d' "${holds[round]}")" keyup Down key ctrl+p
    wait_paused
    well_cells "$x11_workdir/painted.txt"
    screen_mode "${modes[round % 2]}"
    well_cells "$x11_workdir/repainted.txt"
    [[ -z $(x11_other_windows "$game_pid" "$wid") ]] || x11_fail "round $round: a box opened while the game stood still"
    if cells=$(well_cells_differ "$x11_workdir/painted.txt" "$x11_workdir/repainted.txt"); then
        x11_fail "round $round: after ${holds[round]} ms of fast drop the well on the screen differs from" \
            "the well painted anew (left: as painted during the drop; right: anew):" "$cells"
    fi
    lit=$(grep -o '[0-9a-f]\{6\}' "$x11_workdir/painted.txt" | wc -l)
    x11_log "round $round: Down held ${holds[round]} ms$( ((paused)) || echo ', the game ended'), $lit cells lit," \
        "the same after the repaint"
    if ((paused)); then xdotool key ctrl+p; fi
done
kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended"

x11_log "PASS: after each fast drop the well on the screen is the game's well"
