#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in a real X window (Xvfb + openbox): it opens maximised under its exact caption,
# Ctrl+N starts a game whose piece shows in the well, Left and Right move that piece by one
# column each, and Ctrl+Q answered with Return ends the program with exit status 0.
#
# usage: e2e_real_window.sh GAME_BINARY
set -euo pipefail

game=${1:?usage: e2e_real_window.sh GAME_BINARY}
x11_name=e2e
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/real_window.sh"
x11_need

[[ -x $game ]] || x11_fail "no game binary at $game"

((${#x11_palette[@]} == 16)) || x11_fail "expected 16 colours in display/palette.h, found ${#x11_palette[@]}"

ppm_pixels() { tail -c +"$(($(head -n3 "$1" | wc -c) + 1))" "$1" | od -An -v -tu1 -w3; }
ppm_width() { sed -n 2p "$1" | cut -d' ' -f1; }

# well_piece SHOT LEFT TOP RIGHT BOTTOM: "COLOUR COUNT MINX MAXX MINY MAXY NONBLACK" for the
# palette colour with most pixels inside the given rectangle (COLOUR 0 and COUNT 0 when there is
# none); NONBLACK counts every pixel there that is not black.
well_piece() {
    local shot=$1
    shift
    ppm_pixels "$shot" | awk -v W="$(ppm_width "$shot")" -v L="$1" -v T="$2" -v R="$3" -v B="$4" \
        -v colours="${x11_palette[*]}" '
        BEGIN { n = split(colours, list, " "); for (k = 1; k <= n; k++) index_of[list[k]] = k }
        {
            i = NR - 1; x = i % W; y = int(i / W)
            if (x < L || x > R || y < T || y > B) next
            if ($1 + $2 + $3 > 0) nonblack++
            c = index_of[$1 "," $2 "," $3]
            if (!c) next
            count[c]++
            if (!(c in minx) || x < minx[c]) minx[c] = x
            if (!(c in maxx) || x > maxx[c]) maxx[c] = x
            if (!(c in miny) || y < miny[c]) miny[c] = y
            if (!(c in maxy) || y > maxy[c]) maxy[c] = y
        }
        END {
            best = 0
            for (c in count) if (count[c] > count[best] + 0) best = c
            if (best) printf "%d %d %d %d %d %d %d\n", best, count[best], minx[best], maxx[best], miny[best], maxy[best], nonblack
            else printf "0 0 0 0 0 0 %d\n", nonblack + 0
        }'
}

shot_no=0
next_shot() { shot_no=$((shot_no + 1)); printf '%s/shot%02d-%s.ppm' "$x11_workdir" "$shot_no" "$1"; }

# wait_for_piece LABEL TIMEOUT_S CONDITION: screenshots until the piece in the well satisfies
# CONDITION (an arithmetic expression over colour, count, minx, maxx, miny, maxy); sets those.
wait_for_piece() {
    local label=$1 condition=$3 shot
    poll_every 0 "$2" piece_seen ||
        x11_fail "$label: not seen within $2 s (last: colour $colour, $count px, x $minx-$maxx; $shot)"
    x11_log "$label: colour ${x11_palette[colour - 1]} ($count px) in columns $minx-$maxx, rows $miny-$maxy"
}

# piece_seen: one settled screenshot of wait_for_piece (label, condition); sets shot and the
# piece's figures; true when its CONDITION holds.
piece_seen() {
    shot=$(next_shot "$label")
    x11_stable_screenshot "$shot" 5 || true
    read -r colour count minx maxx miny maxy nonblack < <(well_piece "$shot" $interior)
    # A piece cell is a 24 x 24 square (or a circle in it): at least a few hundred pixels.
    ((count >= 200)) && (($condition))
}

x11_start 1024x768x24
x11_start_game "$game"
x11_log "window $wid found $(($(now_ms) - x11_launched_ms)) ms after start"
# The window manager may take a moment after the window first shows.
x11_wait_maximised "$wid" 5
timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"

shot=$(next_shot idle)
x11_stable_screenshot "$shot" 10 || x11_fail "the screen did not settle within 10 s ($shot)"
x11_find_frame "$shot" || x11_fail "no frame of the well on the screen ($shot)"
pitch=$well_pitch interior="$well_l $well_t $well_r $well_b"
x11_log "well inside the frame: x $well_l-$well_r, y $well_t-$well_b, cell pitch $pitch px"
((well_r - well_l + 1 >= 9 * pitch && well_b - well_t + 1 >= 19 * pitch)) ||
    x11_fail "the well measures $((well_r - well_l + 1))x$((well_b - well_t + 1)) px for cells of $pitch px"
read -r colour count _ _ _ _ nonblack < <(well_piece "$shot" $interior)
((nonblack == 0)) || x11_fail "the well is not empty before the first game: $nonblack lit pixels ($shot)"

xdotool key ctrl+n
wait_for_piece "after Ctrl+N" 5 'colour > 0'
first_colour=$colour start_x=$minx

xdotool key Left
wait_for_piece "after Left" 3 "colour == first_colour && minx <= start_x - pitch + 3 && minx >= start_x - pitch - 3"

xdotool key Right Right
wait_for_piece "after Right Right" 3 "colour == first_colour && minx <= start_x + pitch + 3 && minx >= start_x + pitch - 3"

x11_quit_game

x11_log "PASS: maximised window, piece shown and moved, quit with status 0"
