# SPDX-License-Identifier: GPL-3.0-or-later
# Watching the well of the game in screenshots, on top of scripts/lib/real_window.sh (sourced
# here; set x11_name first). well_find must run first, with the game's window on the screen.

well_watch_dir=$(dirname "${BASH_SOURCE[0]}")
source "$well_watch_dir/../../scripts/lib/real_window.sh"

well_shot=$x11_workdir/well.ppm

# check CONDITION MESSAGE: evaluates CONDITION; when it is false, logs MESSAGE as a failure, counts
# it in `failures` and keeps the work folder, and the test goes on.
check() {
    if ! eval "$1"; then
        x11_log "FAIL: $2"
        failures=$((failures + 1))
        x11_keep_workdir=1
    fi
}

# well_open_game GAME: a 1024x768 display with its window manager, the game's window there with
# the keyboard focus, and its well found.
well_open_game() {
    [[ -x $1 ]] || x11_fail "no game binary at $1"
    x11_start 1024x768x24
    x11_open_game "$1"
    well_find
}

# well_find: x11_find_frame on a settled screenshot (well_l well_t well_r well_b, well_pitch,
# ekran_x ekran_y and the frame's edges).
well_find() {
    x11_stable_screenshot "$well_shot" 10 || x11_fail "the screen did not settle within 10 s"
    x11_find_frame "$well_shot" || x11_fail "no frame of the well on the screen ($well_shot)"
    x11_log "well inside x $well_l-$well_r, y $well_t-$well_b, cells of $well_pitch px"
}

# well_found: a settled screenshot shows the well's frame (sets what well_find sets).
well_found() { x11_stable_screenshot "$well_shot" 2 && x11_find_frame "$well_shot"; }

# well_read: one screenshot; sets well_lit, well_top and well_left (lit pixels in the well, the
# first lit pixel row and column, -1 when none).
well_read() {
    x11_screenshot "$well_shot"
    read -r well_lit well_top well_left < <(x11_probe well "$well_shot" "$well_l" "$well_t" "$well_r" "$well_b")
}

# well_wait_lit TIMEOUT_S: waits until something shows in the well.
well_wait_lit() { poll_every 0 "$1" eval 'well_read && ((well_lit > 0))'; }

# well_wait_left CONDITION TIMEOUT_S: waits until the first lit column (well_left) satisfies
# the arithmetic CONDITION.
well_wait_left() {
    local condition=$1
    poll_every 0 "$2" eval 'well_read && ((well_lit > 0)) && (($condition))'
}

# well_fall_rate PID WID MILLISECONDS: watches the well for the given time and prints the rows
# per second the falling piece drops: the top of the lit cells going down, counted between
# screenshots in which the piece has wholly entered the well (while it enters, its top stays at
# the top of the well) and no new piece has come (the top jumps back up). Prints a reason and
# returns 1 when a box of PID opens meanwhile.
well_fall_rate() {
    local end=$(($(now_ms) + $3)) previous=-1 previous_at=0 at fallen=0 watched=0
    while (($(now_ms) < end)); do
        if [[ -n $(x11_other_windows "$1" "$2") ]]; then
            echo "a box opened during the watch"
            return 1
        fi
        at=$(now_ms)
        well_read
        # A piece still entering, or just come, has its top in the first row of cells.
        if ((well_top > well_t + well_pitch)); then
            if ((previous >= 0 && well_top >= previous)); then
                fallen=$((fallen + well_top - previous))
                watched=$((watched + at - previous_at))
            fi
            previous=$well_top previous_at=$at
        else
            previous=-1
        fi
    done
    ((watched >= $3 / 2)) || { echo "the piece was in sight for only $watched ms"; return 1; }
    awk -v px="$fallen" -v pitch="$well_pitch" -v ms="$watched" \
        'BEGIN { printf "%.2f\n", px / pitch / (ms / 1000) }'
}

# well_label_reads NAME: whether OCR reads the named label of the play area whole, with its caption
# from the program's label table, on the screenshot well_find took (screen_text.py compare);
# prints the difference when it does not.
well_label_reads() {
    local expected=$x11_workdir/label-$1.txt read=$x11_workdir/label-$1-read.txt
    printf '%s\n' "${x11_label_caption[$1]}" >"$expected"
    x11_ocr "$well_shot" $(x11_label_box "$1") 7 clear-top >"$read"
    "$x11_python" "$well_watch_dir/screen_text.py" compare "$expected" "$read"
}

# well_label_value NAME: the number OCR reads in the named label of the play area on a settled
# screenshot (empty when it reads none).
well_label_value() {
    x11_stable_screenshot "$well_shot" 10 || true
    x11_find_frame "$well_shot" || return 0
    x11_ocr "$well_shot" $(x11_label_box "$1") 7 clear-top | tr -cd '0-9'
}

# well_cells FILE: well_find on a settled screen, then well_shot_cells FILE.
well_cells() {
    well_find
    well_shot_cells "$1"
}

# well_shot_cells FILE: the colour at the middle of each of the well's cells on the last
# screenshot into FILE (screen_probe.py cells: a line per row, "." for black).
well_shot_cells() {
    local x y
    x=$((ekran_x + $(x11_twips_px $((x11_layout[kBoardLeft] + x11_layout[kCellPitch] / 2)))))
    y=$((ekran_y + $(x11_twips_px $((x11_layout[kCellPitch] * 3 / 2)))))
    x11_probe cells "$well_shot" "$x" "$y" "$well_pitch" 10 20 >"$1"
}

# well_cells_differ PAINTED REPAINTED: whether two readings of well_cells differ; prints them
# side by side when they do.
well_cells_differ() {
    cmp -s "$1" "$2" && return 1
    paste -d'|' "$1" "$2"
}

# well_paused: whether the pause notice shows, on a new screenshot (well_find must have run).
# The notice's box reaches into the well's frame, which has the text's colour: only the part
# left of the frame is looked at.
well_paused() {
    local notice right
    read -r -a notice < <(x11_label_box Pauza)
    right=$((notice[0] + notice[2] - 1))
    ((right < frame_l)) || right=$((frame_l - 1))
    x11_screenshot "$well_shot"
    x11_probe bbox "$well_shot" "${notice[0]}" "${notice[1]}" "$right" $((notice[1] + notice[3] - 1)) \
        ${x11_layout[kLabelColor]} >/dev/null
}
