#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under one desktop (scripts/lib/desktops.sh names them), on its own Xvfb display with
# its own session bus:
# - LAUNCHES starts: each opens maximised (by the window manager's state on X11 and Wayland;
#   sway tiles it instead) and fills the screen, its first layout is already the final one,
#   and on Wayland it asks for the maximised state once, not in a loop;
# - the play area is whole and centred in the window;
# - idle, the game uses little CPU (the figure and the resident memory are printed);
# - the quit and about boxes open whole and centred over the game, and after a click on the
#   game they still answer Escape and Return;
# - on X11, Down held while another window takes the keyboard counts as released;
# - on X11, restored by the window manager, the window stays restored and the layout follows;
# - Ctrl+Q answered with Return ends the game with status 0.
#
# usage: desktop_matrix.sh DESKTOP GAME_BINARY [LAUNCHES]
# DESKTOP_SCREEN (WxH, 1024x768) sets the X11 screen.
set -euo pipefail

desktop=${1:?usage: desktop_matrix.sh DESKTOP GAME_BINARY [LAUNCHES]}
game=${2:?usage: desktop_matrix.sh DESKTOP GAME_BINARY [LAUNCHES]}
launches=${3:-2}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name=desktop_$desktop
source "$here/well_watch.sh"
source "$here/../../scripts/lib/desktops.sh"

[[ -x $game ]] || x11_fail "no game binary at $game"
x11_need dbus-daemon "$(desktop_program "$desktop")"
# Idle CPU above this share of one core is a fault (a bare Qt window with a 1 ms timer: ~1 %).
idle_cpu_limit=15

desktop_start "$desktop" "${DESKTOP_SCREEN:-1024x768}"
read -r area_x area_y area_w area_h <<<"$desktop_area"
failures=0
check() {
    if ! eval "$1"; then
        x11_log "FAIL: $2"
        failures=$((failures + 1))
        x11_keep_workdir=1
    fi
}

# game_start N [DEBUG]: starts the game with its layouts logged (and the Wayland requests with
# DEBUG) and waits until it shows the well; sets game_pid, game_log and, on X11, wid.
game_start() {
    game_log=$x11_workdir/game-$1.log
    local env=(env QT_LOGGING_RULES=spadorn.layout.debug=true) deadline
    [[ -z ${2:-} ]] || env+=(WAYLAND_DEBUG=client)
    if [[ $desktop_kind == x11 ]]; then
        # env hands its PID on to the game.
        x11_launch_window "$game_log" "$x11_game_caption" "${env[@]}" "$game"
        wid=$x11_window game_pid=$x11_last_pid game_waitable_pid=$x11_last_pid
    else
        desktop_launch "$game_log" "${env[@]}" "$game"
        game_pid=$x11_last_pid game_waitable_pid=$desktop_waitable_pid
    fi
    deadline=$(($(now_ms) + 30000))
    until grep -q 'laid out for' "$game_log" && x11_stable_screenshot "$well_shot" 5 &&
        x11_probe frame "$well_shot" >/dev/null; do
        kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended at start: $(tail -n 20 "$game_log")"
        (($(now_ms) < deadline)) || x11_fail "no play area within 30 s; output: $(tail -n 20 "$game_log")"
    done
}

# The window's client area on the screen, "X Y W H": X11 reads the window, on Wayland the game
# is the output's only window.
game_area() {
    if [[ $desktop_kind == x11 ]]; then x11_geometry "$wid"; else echo "$desktop_area"; fi
}

# check_opened N: the window of start N is maximised (tiled on sway), fills the area and was
# laid out once at that size; on Wayland it asked for the maximised state once.
check_opened() {
    local n=$1 deadline x y w h fl fr ft fb sizes requests state=
    deadline=$(($(now_ms) + 10000))
    while [[ $desktop_kind == x11 ]]; do
        read -r x y w h < <(x11_geometry "$wid")
        read -r fl fr ft fb < <(x11_frame_extents "$wid")
        state=$(x11_net_wm_state "$wid")
        x11_is_maximised "$wid" && ((w + fl + fr >= area_w - 2 && h + ft + fb >= area_h * 85 / 100 &&
            x - fl >= 0 && y - ft >= 0 && x + w + fr <= area_w && y + h + fb <= area_h)) && break
        if (($(now_ms) >= deadline)); then
            check false "start $n: window ${w}x${h}+${x}+${y} (frame $fl $fr $ft $fb), state \"$state\", not maximised on ${area_w}x${area_h}"
            return
        fi
        sleep 0.05
    done
    sizes=$(sed -n 's/.*laid out for \([0-9x]*\).*/\1/p' "$game_log" | sort -u | tr '\n' ' ')
    if [[ $desktop_kind == wayland ]]; then
        # The background reaches both sides of the output: the window fills it.
        local point r g b
        for point in "$((area_x + 8)) $((area_y + area_h / 2))" "$((area_x + area_w - 9)) $((area_y + area_h - 60))"; do
            read -r x y <<<"$point"
            read -r r g b < <(convert "$well_shot" -crop "1x1+${x}+${y}" +repage -depth 8 txt:- |
                sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | head -n1)
            check "((r == 0 && b > 40))" "start $n: at $x,$y the output shows ($r,$g,$b), not the background: the window does not fill it"
        done
        # The request that goes out with the mapping is answered by the first configure;
        # none may follow it.
        if grep -q 'xdg_toplevel@[0-9]*\.configure' "$game_log"; then
            requests=$(sed -n '/xdg_toplevel@[0-9]*\.configure/,$p' "$game_log" | grep -c 'xdg_toplevel@[0-9]*\.set_maximized' || true)
            check "((requests == 0))" "start $n: $requests maximise requests after the first configure"
        fi
        if [[ $desktop != sway ]]; then
            state=$(sed -n 's/.*laid out for [0-9x]* *\(.*\)$/\1/p' "$game_log" | tail -n1)
            check "[[ \$state == *maximised* ]]" "start $n: the compositor did not maximise the window (\"$state\")"
        fi
    fi
    check "[[ \$sizes == *' ' && \$sizes != *' '*' '* ]]" "start $n: laid out at several sizes: $sizes"
    x11_log "start $n: opened ${state:+($state) }laid out at ${sizes}${requests:+, $requests maximise request(s) after the first configure}"
}

for ((n = 1; n < launches; n++)); do
    game_start "$n" debug
    check_opened "$n"
    x11_stop_pid "$game_pid"
done
game_start "$launches"
check_opened "$launches"

# The play area: centred across the window, and whole above the window's bottom.
well_find
read -r gx gy gw gh < <(game_area)
read -r frame_l _ frame_r frame_b _ < <(x11_probe frame "$well_shot")
ekran_centre=$((frame_l - 2400 * well_pitch / 360 + 6375 * well_pitch / 360 / 2))
check "((ekran_centre - gx - gw / 2 <= 3 && gx + gw / 2 - ekran_centre <= 3))" \
    "the play area (centre x $ekran_centre) is not centred in the window at x $gx, ${gw} px wide"
check "((frame_b < gy + gh && frame_b < area_y + area_h))" "the well's bottom ($frame_b) is below the window or the screen"
x11_log "play area centred at x $ekran_centre in ${gw}x${gh}+${gx}+${gy}, well bottom at $frame_b"

# Idle: five seconds without input.
cpu_before=$(proc_cpu_ticks "$game_pid") ms_before=$(now_ms)
sleep 5
cpu_after=$(proc_cpu_ticks "$game_pid") ms_after=$(now_ms)
cpu_pct=$(((cpu_after - cpu_before) * 1000 * 100 / $(getconf CLK_TCK) / (ms_after - ms_before)))
rss_mb=$(($(proc_rss_kb "$game_pid") / 1024))
x11_log "idle: ${cpu_pct} % of a core, ${rss_mb} MB resident"
check "((cpu_pct <= idle_cpu_limit))" "idle CPU ${cpu_pct} % of a core"

# click_game: a click on the game's background, left of the play area. A nested compositor
# follows the pointer only once it has entered its window: it comes in from outside.
click_game() {
    read -r gx gy gw gh < <(game_area)
    [[ $desktop_kind == x11 ]] || { xdotool mousemove $((area_x + area_w + 20)) $((gy + gh / 2)); sleep 0.1; }
    xdotool mousemove $((gx + 30)) $((gy + gh / 2))
    sleep 0.1
    xdotool click 1
}
[[ $desktop_kind == x11 ]] && { timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"; }
[[ $desktop_kind == wayland ]] && click_game

# box_geometry: "L T R B" of the open box with its frame, or nothing.
box_geometry() {
    if [[ $desktop_kind == x11 ]]; then
        local box x y w h fl fr ft fb
        box=$(x11_other_windows "$game_pid" "$wid" | head -n1)
        [[ -n $box ]] || return 1
        read -r x y w h < <(x11_geometry "$box")
        read -r fl fr ft fb < <(x11_frame_extents "$box")
        echo "$((x - fl)) $((y - ft)) $((x + w + fr - 1)) $((y + h + fb - 1))"
    else
        x11_screenshot "$x11_workdir/box.ppm"
        x11_probe bbox "$x11_workdir/box.ppm" $((area_x + 10)) $((area_y + 90)) \
            $((area_x + area_w - 10)) $((area_y + area_h - 10)) 239 239 239 2>/dev/null
    fi
}

# check_box NAME KEYS ANSWER: KEYS open a box that must be whole and centred over the game;
# after a click on the game ANSWER must still close it.
check_box() {
    local name=$1 keys=$2 answer=$3 deadline l t r b centre_x centre_y
    read -r gx gy gw gh < <(game_area)
    local key
    for key in $keys; do
        xdotool key "$key"
        # A menu drops down as a popup surface of its own, which takes a moment.
        sleep 1
    done
    deadline=$(($(now_ms) + 10000))
    until read -r l t r b < <(box_geometry) && ((r - l > 60)); do
        if (($(now_ms) >= deadline)); then
            check false "$name: no box opened"
            return
        fi
        sleep 0.1
    done
    # Whole on the screen; centred over the game across to a few pixels, and down loosely, as
    # window managers differ (mutter puts a dialog higher). weston and mutter place a Wayland
    # window with a parent like any other (mutter centres only GTK's modal dialogs, through a
    # protocol of GTK's own).
    local whole='((l >= area_x && t >= area_y && r < area_x + area_w && b < area_y + area_h))'
    local centred='((centre_x - gx - gw / 2 <= 30 && gx + gw / 2 - centre_x <= 30 && centre_y >= gy + gh / 4 && centre_y <= gy + gh * 3 / 4))'
    [[ $desktop == weston || $desktop == mutter-wayland ]] && centred=true
    # The window manager places a box a moment after mapping it (openbox passes through the
    # screen's corner first, under a slow build visibly later): wait a while for its place.
    deadline=$(($(now_ms) + 5000))
    while read -r l t r b < <(box_geometry); centre_x=$(((l + r) / 2)) centre_y=$(((t + b) / 2)); ! { eval "$whole" && eval "$centred"; }; do
        (($(now_ms) < deadline)) || break
        sleep 0.1
    done
    x11_log "$name box at x $l-$r, y $t-$b; game window centre $((gx + gw / 2)),$((gy + gh / 2))"
    check "$whole" "$name box is not whole on the screen"
    if [[ $centred == true ]]; then
        x11_log "$name box placed by $desktop, not checked for centring"
    else
        check "$centred" "$name box (centre $centre_x,$centre_y) is not centred over the game"
    fi
    click_game
    sleep 0.3
    xdotool key "$answer"
    deadline=$(($(now_ms) + 5000))
    while read -r l t r b < <(box_geometry) && ((r - l > 60)); do
        if (($(now_ms) >= deadline)); then
            check false "$name: after a click on the game, $answer did not close the box"
            # Give the box the keyboard some other way, so that the run can go on.
            [[ $desktop_kind == x11 ]] || xdotool mousemove $((area_x + area_w + 20)) $((t + 20)) mousemove $(((l + r) / 2)) $((t + 20)) click 1
            xdotool key "$answer"
            sleep 1
            return
        fi
        sleep 0.1
    done
    x11_log "$name box: $answer closed it after a click on the game"
    # The compositor hands the keyboard back to the game window after the box's surface is gone.
    sleep 1
}
check_box quit ctrl+q Escape
check_box about "alt+i Return" Return

# On X11, Down held while another program's window takes the keyboard counts as released:
# the piece then falls at level 1's pace (2 rows a second), not at full speed.
if [[ $desktop_kind == x11 ]]; then
    # In a corner, clear of the well that the screenshots watch.
    x11_open_other_window -geometry +0+0
    xdotool key ctrl+n
    well_wait_lit 5 || check false "Ctrl+N showed no piece"
    xdotool keydown Down windowfocus "$other" keyup Down
    timeout 10 xdotool windowactivate --sync "$other" || true
    rate=$(well_fall_rate "$game_pid" "$wid" 3000) || rate=-1
    check "awk -v r='$rate' 'BEGIN { exit !(r >= 1 && r <= 3.5) }'" "after Down held into another window the piece falls $rate rows/s, not 2"
    x11_log "Down held into another window: the piece then falls $rate rows/s"
    x11_stop_pid "$x11_last_pid"
    timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
fi

# Restored by the window manager (a double-click on the title), the window keeps that size:
# the game does not maximise it again, and the layout follows.
if [[ $desktop_kind == x11 ]]; then
    read -r fl fr ft fb < <(x11_frame_extents "$wid")
    read -r _ _ max_w max_h < <(x11_geometry "$wid")
    xdotool mousemove $((area_w / 2 + 100)) $((ft / 2)) click --repeat 2 --delay 80 1
    deadline=$(($(now_ms) + 5000))
    until ! x11_is_maximised "$wid" && read -r x y w h < <(x11_geometry "$wid") && ((w != max_w || h != max_h)); do
        (($(now_ms) < deadline)) || { check false "a double-click on the title did not restore the window"; break; }
        sleep 0.05
    done
    sleep 2
    read -r x y w h < <(x11_geometry "$wid")
    read -r fl fr ft fb < <(x11_frame_extents "$wid")
    laid_out=$(sed -n 's/.*laid out for \([0-9x]*\).*/\1/p' "$game_log" | tail -n1)
    check "! x11_is_maximised \"\$wid\" && ((w != max_w || h != max_h))" "the restored window was maximised again: ${w}x${h}, \"$(x11_net_wm_state "$wid")\""
    check "[[ \$laid_out == $((w + fl + fr))x$((h + ft + fb)) ]]" "restored to ${w}x${h} (frame $fl $fr $ft $fb), the layout is for $laid_out"
    x11_log "restored: window ${w}x${h}+${x}+${y} stays so, laid out for $laid_out"
fi

kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended"
[[ $desktop_kind == x11 ]] && { timeout 10 xdotool windowactivate --sync "$wid" || true; }
xdotool key ctrl+q
sleep 1
xdotool key Return
x11_expect_exit "$game_waitable_pid" "$game_log"

((failures == 0)) || x11_fail "$failures check(s) failed under $desktop"
x11_log "PASS under $desktop"
