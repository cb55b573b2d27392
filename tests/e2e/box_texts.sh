#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text a player reads, read back from the screen with OCR: the labels of the play area
# (against the program's label table) and the title and text of the quit, about, help and
# game-over boxes (against the texts the program itself reports through AT-SPI). A word cut
# off at an edge fails. Each box must also lie wholly on the screen.
#
# usage: box_texts.sh GAME_BINARY LAYOUT_HEADER [SCREEN (default 1024x768) [SCALE (default 1)]]
set -euo pipefail

game=${1:?usage: box_texts.sh GAME_BINARY LAYOUT_HEADER [SCREEN [SCALE]]}
layout_header=${2:?usage: box_texts.sh GAME_BINARY LAYOUT_HEADER [SCREEN [SCALE]]}
screen=${3:-1024x768}
scale=${4:-1}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name="box_texts $screen x$scale"
source "$here/x11_session.sh"
x11_need tesseract dbus-daemon dbus-send /usr/bin/python3 pyatspi
caption=$x11_game_caption

[[ -x $game ]] || x11_fail "no game binary at $game"
text_tool() { /usr/bin/python3 "$here/screen_text.py" "$@"; }
probe() { /usr/bin/python3 "$here/screen_probe.py" "$@"; }

x11_start "${screen}x24"
x11_session_bus
read -r screen_w screen_h < <(x11_screen_size)
export QT_ACCESSIBILITY=1 QT_SCALE_FACTOR=$scale
x11_launch_window "$x11_workdir/game.log" "$caption" "$game"
game_pid=$x11_last_pid wid=$x11_window

deadline=$(($(now_ms) + 10000))
until x11_is_maximised "$wid"; do
    (($(now_ms) < deadline)) || break
    sleep 0.05
done
timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"

shot_no=0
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
    if verdict=$(text_tool compare "$expected" "$read_file" ${4:+"$4"}); then
        x11_log "$what reads whole: \"$(tr '\n' ' ' <"$expected" | sed 's/ *$//')\""
    else
        x11_log "FAIL: $what: $verdict"
        failures=$((failures + 1))
        x11_keep_workdir=1
    fi
}

# Labels: each label's rectangle from the table, placed by where the well's frame is seen.
shot=$(settled_shot idle)
read -r frame_l frame_t _ _ _ < <(probe frame "$shot") || x11_fail "no frame of the well on the screen ($shot)"
px() { echo $(($1 * scale / 15)); }
ekran_x=$((frame_l - $(px 2400))) ekran_y=$((frame_t - $(px 240)))
x11_log "play area at $ekran_x,$ekran_y"

# read_label SHOT NAME CAPTION LEFT TOP WIDTH HEIGHT (twips)
read_label() {
    local shot=$1 name=$2 caption=$3 expected=$x11_workdir/label-$2.txt
    printf '%s\n' "$caption" >"$expected"
    check_text "label $name" "$expected" \
        "$(x11_ocr "$shot" $((ekran_x + $(px "$4"))) $((ekran_y + $(px "$5"))) "$(px "$6")" "$(px "$7")" 7 clear-top)"
}
while IFS=$'\t' read -r name caption rect; do
    [[ $name == Pauza ]] && continue
    read_label "$shot" "$name" "$caption" $rect
done < <(text_tool labels "$layout_header")

# The pause notice, shown by the pause command and hidden again by it.
xdotool key ctrl+p
deadline=$(($(now_ms) + 5000))
while :; do
    paused=$(settled_shot paused)
    cmp -s "$paused" "$shot" || break
    (($(now_ms) < deadline)) || x11_fail "Ctrl+P changed nothing on the screen"
done
read_label "$paused" $(text_tool labels "$layout_header" | awk -F'\t' '$1 == "Pauza" { print $1, $2, $3 }')
xdotool key ctrl+p

# check_box WHAT: reads the open box of the game against what the program reports, then leaves
# the box open.
check_box() {
    local what=$1 box title_file=$x11_workdir/$1-title.txt text_file=$x11_workdir/$1-text.txt
    local bx by bw bh fl fr ft fb shot read_text longest
    box=$(x11_wait_other_window "$game_pid" "$wid" 10) || x11_fail "$what: no box opened"
    /usr/bin/python3 "$here/a11y_probe.py" box "$game_pid" 10 "$title_file" "$text_file" ||
        x11_fail "$what: the program reports no open box through AT-SPI"
    timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null || true
    shot=$(settled_shot "$what")
    read -r bx by bw bh < <(x11_geometry "$box")
    read -r fl fr ft fb < <(x11_frame_extents "$box")
    x11_log "$what box ${bw}x${bh}+${bx}+${by}, decoration $fl $fr $ft $fb"
    if ((bx - fl < 0 || by - ft < 0 || bx + bw + fr > screen_w || by + bh + fb > screen_h)); then
        x11_log "FAIL: $what: the box reaches beyond the ${screen_w}x${screen_h} screen"
        failures=$((failures + 1))
        x11_keep_workdir=1
    fi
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
    deadline=$(($(now_ms) + 10000))
    while [[ -n $(x11_other_windows "$game_pid" "$wid") ]]; do
        (($(now_ms) < deadline)) || x11_fail "the box stayed open after $1"
        sleep 0.05
    done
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

# The game-over box: Down held from the start of a game drops every piece at once.
xdotool key ctrl+n keydown Down
box=$(x11_wait_other_window "$game_pid" "$wid" 60) || { xdotool keyup Down; x11_fail "no game-over box while Down was held"; }
xdotool keyup Down
check_box game-over
close_box Return

xdotool key ctrl+q
x11_wait_other_window "$game_pid" "$wid" 10 >/dev/null || x11_fail "Ctrl+Q opened no box"
xdotool key Return
deadline=$(($(now_ms) + 10000))
while kill -0 "$game_pid" 2>/dev/null && (($(now_ms) < deadline)); do sleep 0.05; done
kill -0 "$game_pid" 2>/dev/null && x11_fail "the game still runs after the quit box was answered"

((failures == 0)) || x11_fail "$failures texts not read whole"
x11_log "PASS: labels and the four boxes read whole on a $screen screen at scale $scale"
