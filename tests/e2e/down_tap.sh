#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A tap of Down moves the falling piece a few rows; only a longer hold lands it. Each case
# starts a new game at speed 1 (Ctrl+N) with its first piece in the well's top rows, holds Down
# for an exact time (key_hold: the press and the release from one process) and pauses the game
# at once (Ctrl+P), long before the level's next tick; then the colours of the well's cells are
# read from the screen:
# - taps of 40, 60 and 100 ms: the one piece has moved down and is still in the air, nothing
#   lies on the well's floor;
# - a hold of 450 ms: one piece lies on the floor and the next is in the air above it, clear of
#   it.
#
# usage: down_tap.sh GAME_BINARY KEY_HOLD_BINARY
set -euo pipefail

game=${1:?usage: down_tap.sh GAME_BINARY KEY_HOLD_BINARY}
key_hold=${2:?usage: down_tap.sh GAME_BINARY KEY_HOLD_BINARY}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name=down_tap
source "$here/well_watch.sh"
x11_need "$x11_python"

[[ -x $key_hold ]] || x11_fail "no key_hold binary at $key_hold"
well_open_game "$game"

# well_bands FILE: the lit cells of a well_cells reading in bands of neighbouring rows, a line
# "TOP BOTTOM CELLS" per band, top first; rows count from 1 at the top to 20 on the floor.
well_bands() {
    awk '{ n = 0; for (i = 1; i <= NF; i++) if ($i != ".") n++ }
        n && bands && NR == bottom + 1 { bottom = NR; cells += n; next }
        n { if (bands) print top, bottom, cells; top = bottom = NR; cells = n; bands++ }
        END { if (bands) print top, bottom, cells }' "$1"
}

# fresh_piece: the well holds a new game's piece in its top two rows and nothing else; sets
# top_before (its top row).
fresh_piece() {
    local bands
    x11_screenshot "$well_shot"
    well_shot_cells "$x11_workdir/before.txt"
    bands=$(well_bands "$x11_workdir/before.txt")
    [[ $bands =~ ^([12])\ [0-9]+\ 4$ ]] && top_before=${BASH_REMATCH[1]}
}

# still: the pause notice shows, or a box of the game has opened (the game ended: ended=1).
still() {
    if [[ -n $(x11_other_windows "$game_pid" "$wid") ]]; then
        ended=1
        return 0
    fi
    well_paused
}

failures=0
verdict() {
    x11_log "$1"
    [[ $1 != FAIL:* ]] || { failures=$((failures + 1)); x11_keep_workdir=1; }
}

paused=0
for hold in 40 60 100 450; do
    if ((paused)); then
        xdotool key ctrl+p
        poll_until 5 eval '! well_paused' || x11_fail "Ctrl+P did not lift the pause"
    fi
    xdotool key ctrl+n
    poll_until 5 fresh_piece || x11_fail "Ctrl+N showed no new piece in the well's top rows: $(well_bands "$x11_workdir/before.txt" | tr '\n' ';')"
    held=$("$key_hold" Down "$hold") || x11_fail "key_hold failed: $held"
    held=${held#key_hold: }
    xdotool key ctrl+p
    ended=0
    poll_until 5 still || x11_fail "neither the pause notice nor a box showed after Ctrl+P"
    if ((ended)); then
        verdict "FAIL: $held: the game ended"
        xdotool key Return
        x11_wait_no_other_window "$game_pid" "$wid" 10 || x11_fail "the game's end box did not close on Return"
        timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
        paused=0
        continue
    fi
    paused=1
    well_cells "$x11_workdir/after-$hold.txt"
    mapfile -t bands < <(well_bands "$x11_workdir/after-$hold.txt")
    seen="lit rows (top bottom cells): ${bands[*]/%/;}"
    if ((hold < 450)); then
        read -r top bottom cells <<<"${bands[0]:-0 0 0}"
        if ((${#bands[@]} != 1 || cells != 4 || bottom == 20)); then
            verdict "FAIL: $held: a piece landed, or the one piece is not whole; $seen"
        elif ((top <= top_before)); then
            verdict "FAIL: $held: the piece did not move down from row $top_before; $seen"
        else
            verdict "$held: the piece went from row $top_before to row $top, in the air; the floor is empty"
        fi
    else
        read -r top bottom cells <<<"${bands[1]:-0 0 0}"
        read -r next_top next_bottom next_cells <<<"${bands[0]}"
        if ((${#bands[@]} != 2 || bottom != 20 || cells != 4 || next_cells != 4)); then
            verdict "FAIL: $held: not one piece on the floor and the next one clear of it; $seen"
        else
            verdict "$held: one piece on the floor (rows $top-20), the next in the air in rows $next_top-$next_bottom"
        fi
    fi
done
kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended"

((failures == 0)) || x11_fail "$failures of the four Down holds went wrong"
x11_log "PASS: taps of Down move the piece a few rows and land nothing; 450 ms lands one piece"
