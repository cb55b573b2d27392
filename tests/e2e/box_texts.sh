#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text a player reads, read back from the screen with OCR: the labels of the play area
# (against the program's label table) and the title and text of the quit, about, help and
# game-over boxes (against the texts the program itself reports through AT-SPI). A word cut
# off at an edge fails. Each box must also lie wholly on the screen.
#
# usage: box_texts.sh GAME_BINARY [SCREEN (default 1024x768) [SCALE (default 1)]]
set -euo pipefail

game=${1:?usage: box_texts.sh GAME_BINARY [SCREEN [SCALE]]}
screen=${2:-1024x768}
scale=${3:-1}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name="box_texts $screen x$scale"
source "$here/../../scripts/lib/real_window.sh"
x11_need tesseract dbus-daemon dbus-send "$x11_python" pyatspi

[[ -x $game ]] || x11_fail "no game binary at $game"

x11_start "${screen}x24"
x11_session_bus
read -r screen_w screen_h < <(x11_screen_size)
export QT_ACCESSIBILITY=1 QT_SCALE_FACTOR=$scale
x11_start_game "$game"
x11_wait_maximised "$wid" 10
timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"

# Called in subshells too: the clock keeps the names apart.
next_shot() { printf '%s/shot-%s-%s.ppm' "$x11_workdir" "$(now_ms)" "$1"; }

# settled_shot LABEL: a screenshot taken once the picture has stopped changing; prints its path.
settled_shot() {
    local shot
    shot=$(next_shot "$1")
    x11_stable_screenshot "$shot" 10 || x11_fail "$1: the screen did not settle within 10 s ($shot)"
    echo "$shot"
}

failures=0
# A comfortable line holds up to about 80 characters; more than 100 is a paragraph left unwrapped.
max_line_chars=100
# check_text WHAT EXPECTED_FILE READ_TEXT [extra]
check_text() {
    local what=$1 expected=$2 read_file=$x11_workdir/read-$(now_ms).txt verdict
    printf '%s\n' "$3" >"$read_file"
    if verdict=$("$x11_python" "$here/screen_text.py" compare "$expected" "$read_file" ${4:+"$4"}); then
        x11_log "$what reads whole: \"$(tr '\n' ' ' <"$expected" | sed 's/ *$//')\""
    else
        x11_log "FAIL: $what: $verdict"
        failures=$((failures + 1))
        x11_keep_workdir=1
    fi
}

# Labels: each label's rectangle from the table, placed by where the well's frame is seen.
shot=$(settled_shot idle)
x11_find_frame "$shot" || x11_fail "no frame of the well on the screen ($shot)"
x11_log "play area at $ekran_x,$ekran_y"

# read_label SHOT NAME
read_label() {
    local expected=$x11_workdir/label-$2.txt
    printf '%s\n' "${x11_label_caption[$2]}" >"$expected"
    check_text "label $2" "$expected" "$(x11_ocr "$1" $(x11_label_box "$2") 7 clear-top)"
}
for name in "${x11_label_names[@]}"; do
    [[ $name == Pauza ]] || read_label "$shot" "$name"
done

# The pause notice, shown by the pause command and hidden again by it.
xdotool key ctrl+p
poll_every 0 5 eval 'paused=$(settled_shot paused) && ! cmp -s "$paused" "$shot"' ||
    x11_fail "Ctrl+P changed nothing on the screen"
read_label "$paused" Pauza
xdotool key ctrl+p

# box_on_screen: the box of check_box lies wholly on the screen; sets bx by bw bh (the box) and
# fl fr ft fb (its decoration).
box_on_screen() {
    read -r bx by bw bh < <(x11_geometry "$box")
    read -r fl fr ft fb < <(x11_frame_extents "$box")
    ((bx - fl >= 0 && by - ft >= 0 && bx + bw + fr <= screen_w && by + bh + fb <= screen_h))
}

# check_box WHAT: reads the open box of the game against what the program reports, then leaves
# the box open.
check_box() {
    local what=$1 box title_file=$x11_workdir/$1-title.txt text_file=$x11_workdir/$1-text.txt
    local bx by bw bh fl fr ft fb shot read_text longest
    box=$(x11_wait_other_window "$game_pid" "$wid" 10) || x11_fail "$what: no box opened"
    "$x11_python" "$here/a11y_probe.py" box "$game_pid" 10 "$title_file" "$text_file" ||
        x11_fail "$what: the program reports no open box through AT-SPI"
    timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null || true
    # The window manager places a box a moment after it is mapped (under load, visibly later):
    # the box must come to lie wholly on the screen within a few seconds.
    if ! poll_until 5 box_on_screen; then
        x11_log "FAIL: $what: the box reaches beyond the ${screen_w}x${screen_h} screen"
        failures=$((failures + 1))
        x11_keep_workdir=1
    fi
    x11_log "$what box ${bw}x${bh}+${bx}+${by}, decoration $fl $fr $ft $fb"
    shot=$(settled_shot "$what")
    # The box's own text, with its buttons' words beside it, in lines short enough to read.
    read_text=$(x11_ocr "$shot" "$bx" "$by" "$bw" "$bh" 4)
    check_text "$what text" "$text_file" "$read_text" extra
    longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' <<<"$read_text")
    if ((longest > max_line_chars)); then
        x11_log "FAIL: $what: a line of $longest characters is too long to read"
        failures=$((failures + 1))
        x11_keep_workdir=1
    fi
    # The title as the window manager draws it, between the icon and the three buttons.
    if ((ft > 2)); then
        check_text "$what title" "$title_file" \
            "$(x11_ocr "$shot" $((bx + 24)) $((by - ft + 1)) $((bw > 96 ? bw - 86 : 10)) $((ft - 2)) 7 negate)" extra
    fi
}

# close_box KEY: answers the open box with KEY and waits until it is gone.
close_box() {
    xdotool key "$1"
    x11_wait_no_other_window "$game_pid" "$wid" 10 || x11_fail "the box stayed open after $1"
    timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
}

# open_menu_item TITLE ITEM: clicks the menu title and then its item, each found by OCR.
open_menu_item() {
    local shot x y wx wy ww wh popup px py pw ph
    read -r wx wy ww wh < <(x11_geometry "$wid")
    shot=$(settled_shot "menu-bar")
    read -r x y < <(x11_ocr_word "$shot" "$wx" "$wy" "$ww" $((40 * scale)) "$1") ||
        x11_fail "no menu title \"$1\" read on the menu bar ($shot)"
    xdotool mousemove "$x" "$y" click 1
    popup=$(x11_wait_other_window "$game_pid" "$wid" 5) || x11_fail "clicking \"$1\" opened no menu"
    shot=$(settled_shot "menu-$1")
    read -r px py pw ph < <(x11_geometry "$popup")
    x11_log "menu \"$1\" open: ${pw}x${ph}+${px}+${py}"
    # Inside the menu's outline.
    read -r x y < <(x11_ocr_word "$shot" $((px + 2)) $((py + 2)) $((pw - 4)) $((ph - 4)) "$2") ||
        x11_fail "no item \"$2\" read in the menu \"$1\" ($shot)"
    xdotool mousemove "$x" "$y" click 1
}

xdotool key ctrl+q
check_box quit
close_box Escape

open_menu_item Informacje programie
check_box about
close_box Return

open_menu_item Informacje przypadku
check_box help
close_box Return

# The game-over box: Down held from the start of a game drops every piece at full speed.
xdotool key ctrl+n keydown Down
box=$(x11_wait_other_window "$game_pid" "$wid" 60) || { xdotool keyup Down; x11_fail "no game-over box while Down was held"; }
xdotool keyup Down
check_box game-over
close_box Return

x11_quit_game

((failures == 0)) || x11_fail "$failures texts not read whole"
x11_log "PASS: labels and the four boxes read whole on a $screen screen at scale $scale"
