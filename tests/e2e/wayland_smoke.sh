#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a native Wayland client of weston, which runs nested in Xvfb: the window comes up
# maximised (the play area centred in weston's output, the background spanning its whole
# width), Ctrl+N shows a piece and Left moves it, the quit box shows its whole title and text
# (read with OCR against what the program reports through AT-SPI), and Ctrl+Q answered with
# Return ends the program with exit status 0. Keys go to weston's X window, which passes them on.
#
# usage: wayland_smoke.sh GAME_BINARY
set -euo pipefail

game=${1:?usage: wayland_smoke.sh GAME_BINARY}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name=wayland_smoke
source "$here/well_watch.sh"
source "$here/../../scripts/lib/desktops.sh"
x11_need weston tesseract dbus-daemon dbus-send "$x11_python" pyatspi

[[ -x $game ]] || x11_fail "no game binary at $game"

# weston's window with its title bar fits on the screen.
x11_start 1280x1024x24
x11_session_bus
socket=spadorn-e2e-$$
x11_launch "$x11_workdir/weston.log" weston --backend=x11-backend.so --width="$desktop_output_w" \
    --height="$desktop_output_h" --socket="$socket" --idle-time=0
weston_pid=$x11_last_pid
deadline=$(($(now_ms) + 20000))
# weston names neither itself nor its process on its window: it is the one of the output's size.
until [[ -S $XDG_RUNTIME_DIR/$socket ]] && weston_wid=$(desktop_output_window); do
    kill -0 "$weston_pid" 2>/dev/null || x11_fail "weston ended at start: $(tail -n 20 "$x11_workdir/weston.log")"
    (($(now_ms) < deadline)) || x11_fail "weston did not come up within 20 s"
    sleep 0.05
done
timeout 10 xdotool windowfocus --sync "$weston_wid" || x11_fail "could not focus weston's window"
read -r out_x out_y out_w out_h < <(x11_geometry "$weston_wid")
# weston draws the pointer itself: keep it in a corner, out of the well.
xdotool mousemove $((out_x + 2)) $((out_y + out_h - 2))
x11_log "weston on $XDG_RUNTIME_DIR/$socket, output ${out_w}x${out_h}+${out_x}+${out_y}"

WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_ACCESSIBILITY=1 x11_launch "$x11_workdir/game.log" "$game"
game_pid=$x11_last_pid

# The window is up once the well's frame shows and the picture has settled.
deadline=$(($(now_ms) + 30000))
until x11_stable_screenshot "$well_shot" 5 && x11_find_frame "$well_shot"; do
    kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended at start: $(tail -n 20 "$x11_workdir/game.log")"
    (($(now_ms) < deadline)) || x11_fail "no play area shown within 30 s; game output: $(tail -n 20 "$x11_workdir/game.log")"
done
well_find

# Maximised: the play area is centred across the output, and the background picture (blue
# tones only) fills the window to near both sides (inside the decoration's border) and near
# the bottom of the output (the picture is 700 twips shorter than the window).
ekran_centre=$((ekran_x + $(x11_twips_px "${x11_layout[kEkranWidth]}") / 2))
((ekran_centre - out_x - out_w / 2 <= 3 && out_x + out_w / 2 - ekran_centre <= 3)) ||
    x11_fail "the play area (centre x $ekran_centre) is not centred on the ${out_w} px wide output"
mid_y=$((out_y + out_h / 2))
for point in "$((out_x + 8)) $mid_y" "$((out_x + out_w - 9)) $mid_y" \
    "$((out_x + 8)) $((out_y + out_h - 60))" "$((out_x + out_w - 9)) $((out_y + out_h - 60))"; do
    read -r x y <<<"$point"
    read -r r g b < <(convert "$well_shot" -crop "1x1+${x}+${y}" +repage -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1)
    ((r == 0 && b > 40)) ||
        x11_fail "at $x,$y the ${out_w}x${out_h} output shows ($r,$g,$b), not the background: the window is not maximised"
done
x11_log "maximised: play area centred at x $ekran_centre, background at both edges of the output"

# A click on the background gives the game weston's keyboard focus.
xdotool mousemove $((out_x + 40)) $((out_y + out_h / 2)) click 1 mousemove $((out_x + 2)) $((out_y + out_h - 2))
xdotool key ctrl+n
well_wait_lit 10 || x11_fail "Ctrl+N showed no piece"
start=$well_left
xdotool key Left
well_wait_left "well_left <= start - well_pitch + 3 && well_left >= start - well_pitch - 3" 5 ||
    x11_fail "Left did not move the piece (first lit column $start, now $well_left)"
x11_log "Ctrl+N showed a piece at x $start, Left moved it to $well_left"

# The quit box is another surface, placed where the compositor likes: anywhere on the output,
# over the window's title and menu bars too, which are of the box's light grey. So the box is
# the light grey where the screen before Ctrl+Q was not of that grey (the falling piece keeps
# changing the picture, so a mere change would not do).
box_grey='rgb(239,239,239)'
out_crop=${out_w}x${out_h}+${out_x}+${out_y}
# box_grey_mask SHOT: white where SHOT is of the box's grey, black elsewhere (on stdout, as PGM).
box_grey_mask() { convert "$1" -fill white -fuzz 2% -opaque "$box_grey" -fill black +opaque white -colorspace Gray pgm:-; }
# new_grey SHOT OUT: SHOT with black wherever the screen before Ctrl+Q was of the box's grey.
new_grey() {
    box_grey_mask "$x11_workdir/before.ppm" | convert "$1" \( - -negate \) -compose Multiply -composite "$2"
}
box_share() {
    new_grey "$1" "$x11_workdir/new-grey.ppm"
    convert "$x11_workdir/new-grey.ppm" -crop "$out_crop" +repage -fill white -fuzz 2% -opaque "$box_grey" \
        -fill black +opaque white -colorspace Gray -format '%[fx:mean]' info:
}
x11_screenshot "$x11_workdir/before.ppm"
xdotool key ctrl+q
deadline=$(($(now_ms) + 10000))
until x11_screenshot "$x11_workdir/quit.ppm" && awk -v s="$(box_share "$x11_workdir/quit.ppm")" 'BEGIN { exit !(s > 0.005) }'; do
    (($(now_ms) < deadline)) || x11_fail "Ctrl+Q showed no box"
done

# The box's whole title and text: the box is the light grey region that was not there before,
# in rows of 20 pixels or more (not the odd pixel of a text drawn anew).
"$x11_python" "$here/a11y_probe.py" box "$game_pid" 10 "$x11_workdir/quit-title.txt" "$x11_workdir/quit-text.txt" ||
    x11_fail "the program reports no open box through AT-SPI"
x11_stable_screenshot "$x11_workdir/quit.ppm" 5 || true
new_grey "$x11_workdir/quit.ppm" "$x11_workdir/new-grey.ppm"
read -r box_l box_t box_r box_b < <(x11_probe bbox "$x11_workdir/new-grey.ppm" "$out_x" "$out_y" \
    $((out_x + out_w - 1)) $((out_y + out_h - 1)) 239 239 239 20) || x11_fail "the quit box is not to be found"
# Where the box covers the title or menu bar, the part over it was of that grey before: its top
# is then the top of the band of rows right above what was found that held that grey in a tenth
# or more of the box's width (a row through the menu's words is far from all grey).
if ((box_t > out_y)); then
    band=$(box_grey_mask "$x11_workdir/before.ppm" |
        convert - -crop "$((box_r - box_l + 1))x$((box_t - out_y))+${box_l}+${out_y}" +repage -scale '1x!' -depth 8 txt:- |
        awk -F'[,:() ]+' 'NR > 1 { grey[$2] = $3 } END { for (y = NR - 2; y >= 0 && grey[y] >= 26; y--) n++; print n + 0 }')
    box_t=$((box_t - band))
fi
x11_log "quit box at x $box_l-$box_r, y $box_t-$box_b"
x11_ocr "$x11_workdir/quit.ppm" "$box_l" "$box_t" $((box_r - box_l + 1)) $((box_b - box_t + 1)) 4 >"$x11_workdir/quit-read.txt"
text_failures=0
for part in title text; do
    if verdict=$("$x11_python" "$here/screen_text.py" compare "$x11_workdir/quit-$part.txt" "$x11_workdir/quit-read.txt" extra); then
        x11_log "quit box $part reads whole: \"$(tr '\n' ' ' <"$x11_workdir/quit-$part.txt" | sed 's/ *$//')\""
    else
        x11_log "FAIL: quit box $part: $verdict"
        text_failures=$((text_failures + 1))
    fi
done

xdotool key Return
x11_expect_exit "$game_pid" "$x11_workdir/game.log"

((text_failures == 0)) || x11_fail "the quit box on Wayland is not read whole"
x11_log "PASS: on Wayland the window is maximised, a piece shows and moves, and Ctrl+Q ends it with status 0"
