#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in a real X window (Xvfb + openbox): it opens maximised under its exact caption,
# Ctrl+N starts a game whose piece shows in the well, Left and Right move that piece by one
# column each, and Ctrl+Q answered with Return ends the program with exit status 0.
#
# usage: e2e_real_window.sh GAME_BINARY PALETTE_HEADER
set -euo pipefail

game=${1:?usage: e2e_real_window.sh GAME_BINARY PALETTE_HEADER}
palette_header=${2:?usage: e2e_real_window.sh GAME_BINARY PALETTE_HEADER}
x11_name=e2e
source "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"
x11_need
caption=$x11_game_caption

[[ -x $game ]] || x11_fail "no game binary at $game"

# The 16 piece colours as "r,g,b" in palette order, read from the program's own palette.
mapfile -t palette < <(grep -oE '\{ *[0-9]+, *[0-9]+, *[0-9]+ *\}' "$palette_header" | tr -d '{} ')
((${#palette[@]} == 16)) || x11_fail "expected 16 colours in $palette_header, found ${#palette[@]}"

ppm_pixels() { tail -c +"$(($(head -n3 "$1" | wc -c) + 1))" "$1" | od -An -v -tu1 -w3; }
ppm_width() { sed -n 2p "$1" | cut -d' ' -f1; }

# well_interior SHOT: "LEFT TOP RIGHT BOTTOM PITCH", the inside of the cyan frame of the well
# (bounds inclusive) and the width of one cell, both in screen pixels. The frame is the cyan
# rectangle outline whose sides are the longest straight cyan runs on the screen.
well_interior() {
    ppm_pixels "$1" | awk -v W="$(ppm_width "$1")" '
        $1 == 0 && $2 == 255 && $3 == 255 { i = NR - 1; col[i % W]++; row[int(i / W)]++ }
        function group(count, lo, hi, bounds,   maxc, v, first, last) {
            maxc = 0
            for (v in count) if (count[v] > maxc) maxc = count[v]
            if (maxc < 100) return 0
            first = hi; last = lo
            for (v = lo; v <= hi; v++) if (count[v] >= 0.9 * maxc) { if (v < first) first = v; if (v > last) last = v }
            for (bounds["in1"] = first; count[bounds["in1"] + 1] >= 0.9 * maxc; bounds["in1"]++) ;
            for (bounds["in2"] = last; count[bounds["in2"] - 1] >= 0.9 * maxc; bounds["in2"]--) ;
            bounds["outer"] = last - first + 1
            return bounds["in2"] - bounds["in1"] > 50
        }
        END {
            if (!group(col, 0, W - 1, x) || !group(row, 0, NR / W - 1, y)) exit 1
            # The frame measures 3855 twips across and a cell 360.
            printf "%d %d %d %d %d\n", x["in1"] + 1, y["in1"] + 1, x["in2"] - 1, y["in2"] - 1, int(x["outer"] * 360 / 3855 + 0.5)
        }'
}

# well_piece SHOT LEFT TOP RIGHT BOTTOM: "COLOUR COUNT MINX MAXX MINY MAXY NONBLACK" for the
# palette colour with most pixels inside the given rectangle (COLOUR 0 and COUNT 0 when there is
# none); NONBLACK counts every pixel there that is not black.
well_piece() {
    local shot=$1
    shift
    ppm_pixels "$shot" | awk -v W="$(ppm_width "$shot")" -v L="$1" -v T="$2" -v R="$3" -v B="$4" \
        -v colours="${palette[*]}" '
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
    local label=$1 deadline=$(($(now_ms) + $2 * 1000)) condition=$3 shot
    while :; do
        shot=$(next_shot "$label")
        x11_stable_screenshot "$shot" 5 || true
        read -r colour count minx maxx miny maxy nonblack < <(well_piece "$shot" $interior)
        # A piece cell is a 24 x 24 square (or a circle in it): at least a few hundred pixels.
        if ((count >= 200)) && (($condition)); then
            x11_log "$label: colour ${palette[colour - 1]} ($count px) in columns $minx-$maxx, rows $miny-$maxy"
            return 0
        fi
        (($(now_ms) < deadline)) ||
            x11_fail "$label: not seen within $2 s (last: colour $colour, $count px, x $minx-$maxx; $shot)"
    done
}

x11_start 1024x768x24
read -r screen_w screen_h < <(x11_screen_size)

started=$(now_ms)
x11_launch_window "$x11_workdir/game.log" "$caption" "$game"
game_pid=$x11_last_pid wid=$x11_window
x11_log "window $wid found $(($(now_ms) - started)) ms after start"

# Maximised: the window manager gives it the whole width and all the height below its title bar,
# which may take it a moment after the window first appears.
maximised() { ((win_x <= 2 && win_w >= screen_w - 4 && win_h >= screen_h * 85 / 100)); }
deadline=$(($(now_ms) + 5000))
while read -r win_x win_y win_w win_h < <(x11_geometry "$wid") && ! maximised && (($(now_ms) < deadline)); do
    sleep 0.05
done
x11_log "window geometry ${win_w}x${win_h}+${win_x}+${win_y} on a ${screen_w}x${screen_h} screen"
maximised || x11_fail "window ${win_w}x${win_h}+${win_x}+${win_y} is not maximised on ${screen_w}x${screen_h}"

timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"

shot=$(next_shot idle)
x11_stable_screenshot "$shot" 10 || x11_fail "the screen did not settle within 10 s ($shot)"
interior=$(well_interior "$shot") || x11_fail "no cyan frame of the well on the screen ($shot)"
read -r well_l well_t well_r well_b pitch <<<"$interior"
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

xdotool key ctrl+q
box=$(x11_wait_other_window "$game_pid" "$wid" 5) || x11_fail "Ctrl+Q opened no box"
x11_log "quit box $box: \"$(xdotool getwindowname "$box" 2>/dev/null || true)\""
timeout 10 xdotool windowactivate --sync "$box" || true
x11_stable_screenshot "$(next_shot quit-box)" 5 || true
xdotool key Return

x11_expect_exit "$game_pid" "$x11_workdir/game.log"

x11_log "PASS: maximised window, piece shown and moved, quit with status 0"
