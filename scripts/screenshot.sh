#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the picture of the game in play that the README shows: the release build runs in a real
# X window (Xvfb + openbox, 1024 x 768), a fast game with debris is started from the menu, a few
# pieces are turned and slid by keys on their way down, and the screen is saved as a PNG. The key
# plan is fixed, the pieces and the moment each key meets them are not.
#
# usage: screenshot.sh [GAME_BINARY [OUTPUT_PNG]]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

game=${1:-build/release/app/spadorn}
output=${2:-assets/screenshot.png}
x11_name=screenshot
source scripts/lib/real_window.sh

[[ -x $game ]] || x11_fail "no game binary at $game (bash scripts/run.sh builds it)"

x11_start 1024x768x24
# A window made the moment the window manager is up is now and then never mapped.
sleep 1
x11_open_game "$game"
x11_stable_screenshot "$x11_workdir/idle.ppm" 10 || x11_fail "the screen did not settle"
x11_find_frame "$x11_workdir/idle.ppm" || x11_fail "no frame of the well on the screen"

# keys KEY COUNT: KEY pressed COUNT times.
keys() {
    ((${2} > 0)) || return 0
    xdotool key --delay 60 $(printf "$1 %.0s" $(seq "$2"))
}

# menu_pick TITLE_WORD ITEM SUBITEM: opens the menu whose title starts with TITLE_WORD (found on
# screen by OCR), opens the submenu of its item number ITEM (counted from 1) and picks the entry
# SUBITEM places below the first one of that submenu, which is the one marked when it opens.
menu_pick() {
    local bar=$x11_workdir/menubar.png x
    x11_screenshot "$x11_workdir/menu.ppm"
    convert "$x11_workdir/menu.ppm" -crop 1024x22+0+17 +repage -resize 300% -colorspace Gray "$bar"
    read -r x < <(tesseract "$bar" - -l pol --psm 7 tsv 2>/dev/null |
        awk -F'\t' -v word="$1" '$12 == word { print int(($7 + $9 / 2) / 3); exit }')
    [[ -n $x ]] || x11_fail "no menu titled $1 on the screen"
    xdotool mousemove "$x" 28 click 1
    x11_wait_other_window "$game_pid" "$wid" 5 >/dev/null || x11_fail "the menu $1 did not open"
    keys Down "$2"
    xdotool key Right
    sleep 0.3
    keys Down "$3"
    xdotool key Return
    x11_wait_no_other_window "$game_pid" "$wid" 2.5 || true
}

# Speed level 8 ("Poziom trudności" > "Prędkość gry" > "8") brings the pieces down in about two
# seconds; five rows of debris ("Poziom klocków" > "5") give them something to land on.
menu_pick Poziom 1 7
menu_pick Poziom 2 5
xdotool mousemove 1000 700
timeout 10 xdotool windowactivate --sync "$wid" || true

# preview_sum: a checksum of the next-piece preview, four cells square; it changes when a piece
# comes in and the next one is drawn.
preview_side=$(x11_twips_px $((4 * x11_layout[kCellPitch])))
preview_crop=${preview_side}x${preview_side}+$((ekran_x + $(x11_twips_px "${x11_layout[kPreviewLeft]}")))+$((ekran_y + $(x11_twips_px "${x11_layout[kPreviewTop]}")))
preview_sum() {
    x11_screenshot "$x11_workdir/now.ppm"
    convert "$x11_workdir/now.ppm" -crop "$preview_crop" +repage ppm:- | md5sum
}

# Turns and columns to slide, one pair for each piece in turn; each waits for its piece to come
# in (or 3 s, when the next piece looks like the one before).
plan=("0 -4" "1 3" "0 -1" "1 -3" "0 2" "1 0")
before=$(preview_sum)
xdotool key ctrl+n
for step in "${plan[@]}"; do
    read -r turns slide <<<"$step"
    poll_every 0 3 eval 'now=$(preview_sum) && [[ $now != "$before" ]]' || true
    before=$now
    ((turns == 0)) || xdotool key Up
    if ((slide < 0)); then
        xdotool key --delay 30 $(printf 'Left %.0s' $(seq $((-slide))))
    elif ((slide > 0)); then
        xdotool key --delay 30 $(printf 'Right %.0s' $(seq "$slide"))
    fi
done
sleep 0.6

# The falling piece moves every 150 ms, so the picture is one screenshot, not a settled one.
shot=$x11_workdir/play.ppm
x11_screenshot "$shot"
[[ -z $(x11_other_windows "$game_pid" "$wid") ]] || x11_fail "a box is open over the game ($shot)"
convert "$shot" -strip "png:$output"
x11_log "saved $output ($(identify -format '%wx%h' "$output"))"

x11_quit_game
