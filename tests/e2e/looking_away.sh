#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under one desktop (scripts/lib/desktops.sh names them) while the player looks away
# from a running game in the maximised window:
# - background: the picture reaches the client area's last row and column of pixels;
# - menu: F10 drops the first menu ("Gra") down, the game holds while it is down and goes on by
#   itself after Escape, unpaused, and Left then moves the piece;
# - minimised: minimised and brought back the desktop's way, the game is paused (the notice
#   reads "Pauza", the piece stands) until Ctrl+P, and the window is back at its maximised size,
#   laid out for it, with the background still reaching the edges;
# - other window: another program's window takes the keyboard and gives it back: paused;
# - quit box: the game's own box does not pause the game, and it offers no maximising (X11: its
#   allowed actions; KWin on Wayland: its own word; Qt's title bar on weston and mutter: a click
#   on the box's maximise button leaves it at its size and place).
# A check the desktop gives no way to make is reported as not possible there, with the reason.
# The last lines give each check's verdict.
#
# usage: looking_away.sh DESKTOP GAME_BINARY
set -euo pipefail

desktop=${1:?usage: looking_away.sh DESKTOP GAME_BINARY}
game=${2:?usage: looking_away.sh DESKTOP GAME_BINARY}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name=looking_away_$desktop
source "$here/well_watch.sh"
source "$here/../../scripts/lib/desktops.sh"

[[ -x $game ]] || x11_fail "no game binary at $game"
x11_need dbus-daemon dbus-send tesseract xmessage "$(desktop_program "$desktop")"
case $desktop in mutter-wayland | kwin-wayland | weston | sway) x11_need weston-flower ;; esac
[[ $desktop != sway ]] || x11_need swaymsg
started_ms=$(now_ms)

desktop_start "$desktop"
read -r area_x area_y area_w area_h <<<"$desktop_area"

failures=0 verdicts=()
# begin NAME / verdict: the checks between them make the verdict of NAME; not_possible REASON
# gives it instead when the desktop offers no way to make them.
begin() { check_name=$1 failures_before=$failures; }
verdict() {
    ((failures > failures_before)) && verdicts+=("$check_name: fail") || verdicts+=("$check_name: pass")
    x11_log "verdict: ${verdicts[-1]}"
}
not_possible() {
    verdicts+=("$check_name: not possible ($1)")
    x11_log "verdict: ${verdicts[-1]}"
}

game_log=$x11_workdir/game.log
# game_start: the game with its layouts, activations and own pauses logged (and, where Qt draws
# the title bars, its Wayland requests: they show a click on a title bar's button arrive), until
# it shows the well; sets game_pid, game_waitable_pid and, on X11, wid.
game_start() {
    local env=(env "QT_LOGGING_RULES=spadorn.layout.debug=true;spadorn.game.debug=true;spadorn.focus.debug=true;spadorn.quirks.debug=true")
    [[ $desktop != @(weston|mutter-wayland) ]] || env+=(WAYLAND_DEBUG=client)
    if [[ $desktop_kind == x11 ]]; then
        x11_launch_window "$game_log" "$x11_game_caption" "${env[@]}" "$game"
        wid=$x11_window game_pid=$x11_last_pid game_waitable_pid=$x11_last_pid
    else
        desktop_launch "$game_log" "${env[@]}" "$game"
        game_pid=$x11_last_pid game_waitable_pid=$desktop_waitable_pid
    fi
    poll_until 30 game_shown || x11_fail "no play area within 30 s; output: $(grep -v '^\[' "$game_log" | tail -n 20)"
    well_find
    if [[ $desktop_kind == x11 ]]; then
        x11_wait_maximised "$wid" 10
        timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
    else
        click_game
    fi
    poll_until 10 game_active || x11_fail "the game's window did not get the keyboard"
    maximised=$(last_layout)
    [[ $desktop == sway || $maximised == *maximised ]] || x11_fail "the game opened laid out for $maximised, not maximised"
    x11_log "game $game_pid laid out for $maximised"
}
game_shown() {
    kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended at start: $(grep -v '^\[' "$game_log" | tail -n 20)"
    grep -q 'laid out for' "$game_log" && x11_stable_screenshot "$well_shot" 5 && x11_probe frame "$well_shot" >/dev/null
}

# last_layout: "WxH" or "WxH maximised" of the game's last layout, by its log.
last_layout() { sed -n 's/^spadorn.layout: laid out for \([0-9x]*\( maximised\)\?\)$/\1/p' "$game_log" | tail -n1; }
laid_out_maximised() { [[ $(last_layout) == "$maximised" ]]; }
# The game's window has the keyboard, or has lost it, by its log.
last_activation() { grep -o '^spadorn.focus: window \(in\)\?active$' "$game_log" | tail -n1; }
game_active() { [[ $(last_activation) == *' window active' ]]; }
game_inactive() { [[ $(last_activation) == *' window inactive' ]]; }
# away_pauses: how often the game has paused itself because the player looked away.
away_pauses() { grep -c '^spadorn.game: paused: the player looked away$' "$game_log" || true; }
paused_since() { (($(away_pauses) > $1)); }

# The game's window on the screen, "X Y W H": X11 reads the window; on Wayland the game is the
# output's only window.
game_area() {
    if [[ $desktop_kind == x11 ]]; then x11_geometry "$wid"; else echo "$desktop_area"; fi
}
# click_game: a click on the game's background, left of the play area. A nested compositor
# follows the pointer only once it has entered its window: it comes in from outside.
click_game() {
    local gx gy gw gh
    read -r gx gy gw gh < <(game_area)
    [[ $desktop_kind == x11 ]] || xdotool mousemove $((area_x + area_w + 20)) $((gy + gh / 2))
    xdotool mousemove $((gx + 30)) $((gy + gh / 2)) click 1
}
# keyboard_back: the game's window gets the keyboard again, as the desktop hands it back or
# after a click.
keyboard_back() {
    if [[ $desktop_kind == x11 ]]; then
        timeout 10 xdotool windowactivate --sync "$wid" || true
        poll_until 10 game_active
    else
        poll_until 3 game_active || { click_game; poll_until 10 game_active; }
    fi
}

# well_crop FILE: the inside of the well on a new screenshot.
well_crop() {
    x11_screenshot "$well_shot"
    convert "$well_shot" -crop "$((well_r - well_l + 1))x$((well_b - well_t + 1))+${well_l}+${well_t}" +repage "ppm:$1"
}
well_differs() { well_crop "$x11_workdir/crop-now.ppm" && ! cmp -s "$1" "$x11_workdir/crop-now.ppm"; }
# holds MS COMMAND [ARGS...]: COMMAND succeeds every time it runs for MS milliseconds. That
# something does not happen can only be seen over a while: this is a measuring time.
holds() {
    local end=$(($(now_ms) + $1))
    shift
    while (($(now_ms) < end)); do
        "$@" || return 1
    done
}
# well_stands MS: nothing in the well changes for MS milliseconds (1500: three ticks of the
# first speed).
well_stands() {
    well_crop "$x11_workdir/crop-first.ppm"
    holds "$1" eval '! well_differs "$x11_workdir/crop-first.ppm"'
}
# well_goes_on TIMEOUT_S: the well changes within TIMEOUT_S seconds (the piece falls a row
# every 500 ms at the first speed).
well_goes_on() {
    well_crop "$x11_workdir/crop-before.ppm"
    poll_until "$1" well_differs "$x11_workdir/crop-before.ppm"
}
# piece_in: a piece has wholly entered the well (its top has left the first row of cells).
piece_in() { well_read && ((well_lit > 0 && well_top > well_t + well_pitch)); }

# new_game: the game running (unpaused), a new game started and its piece wholly in the well.
new_game() {
    if well_paused; then
        xdotool key ctrl+p
        poll_until 5 eval '! well_paused' || check false "Ctrl+P did not lift the pause before a new game"
    fi
    xdotool key ctrl+n
    poll_until 10 piece_in || check false "Ctrl+N showed no piece falling into the well"
}

# notice_reads: the pause notice, left of the well's frame, reads "Pauza" on the last screenshot.
notice_reads() {
    local notice right expected=$x11_workdir/notice.txt read=$x11_workdir/notice-read.txt
    read -r -a notice < <(x11_label_box Pauza)
    right=$((notice[0] + notice[2] - 1))
    ((right < frame_l)) || right=$((frame_l - 1))
    printf '%s\n' "${x11_label_caption[Pauza]}" >"$expected"
    x11_ocr "$well_shot" "${notice[0]}" "${notice[1]}" $((right - notice[0] + 1)) "${notice[3]}" 7 clear-top >"$read"
    "$x11_python" "$here/screen_text.py" compare "$expected" "$read" >/dev/null
}
# check_paused WHAT: the game is paused as the pause command pauses it: the notice reads "Pauza",
# the piece stands, and Ctrl+P lets it fall again.
check_paused() {
    local what=$1
    if ! poll_until 5 well_paused; then
        check false "$what: no pause notice left of the well ($well_shot)"
        return
    fi
    notice_reads || check false "$what: the pause notice does not read \"Pauza\": \"$(tr '\n' ' ' <"$x11_workdir/notice-read.txt")\""
    well_read
    check '((well_lit > 0))' "$what: no piece in the well"
    check 'well_stands 1500' "$what: the well changed within 1.5 s of the pause"
    x11_log "$what: paused (notice \"$(tr -d '\n' <"$x11_workdir/notice-read.txt")\", the well stood 1.5 s)"
    xdotool key ctrl+p
    poll_until 5 eval '! well_paused' || check false "$what: Ctrl+P did not lift the pause notice"
    check 'well_goes_on 3' "$what: after Ctrl+P nothing fell within 3 s"
}
# check_not_paused WHAT PAUSES: the game runs on unpaused, PAUSES the count of its own pauses before.
check_not_paused() {
    check "! paused_since $2" "$1: the game paused itself: $(grep 'paused:' "$game_log" | tail -n1)"
    check '! well_paused' "$1: the pause notice shows"
    check 'well_goes_on 3' "$1: nothing fell within 3 s"
}

# Where the client area ends inside the window on Wayland: Qt's own decoration (weston, mutter)
# keeps a frame of 3 px on the sides and the bottom of a maximised window, sway a border of 2 px.
case $desktop in
weston | mutter-wayland) inset=3 ;;
sway) inset=2 ;;
*) inset=0 ;;
esac
# off_blue X Y W H: the pixels of a rectangle of the last screenshot that are not the
# background picture's blue (no red, some blue): "COUNT FIRST_PIXEL".
off_blue() {
    convert "$well_shot" -crop "${3}x${4}+${1}+${2}" +repage -depth 8 txt:- | awk -F'[(),:]+' -v X="$1" -v Y="$2" '
        NR > 1 && !($4 == 0 && $6 > 40) { if (!n++) first = X + $1 "," Y + $2 " (" $4 "," $5 "," $6 ")" }
        END { print n + 0, first }'
}
# check_background WHEN: the last row of the client area, and its last column below the top of
# the well's frame (below the menu bar), show the picture.
check_background() {
    local l t w h r b bad
    x11_stable_screenshot "$well_shot" 5 || true
    if [[ $desktop_kind == x11 ]]; then
        read -r l t w h < <(x11_geometry "$wid")
        r=$((l + w - 1)) b=$((t + h - 1))
    else
        l=$((area_x + inset)) r=$((area_x + area_w - 1 - inset)) b=$((area_y + area_h - 1 - inset))
    fi
    read -r -a bad < <(off_blue "$l" "$b" $((r - l + 1)) 1)
    check '((bad[0] == 0))' "$1: ${bad[0]} pixels of the client area's last row (y $b, x $l-$r) are not the picture, the first at ${bad[*]:1}"
    read -r -a bad < <(off_blue "$r" "$frame_t" 1 $((b - frame_t + 1)))
    check '((bad[0] == 0))' "$1: ${bad[0]} pixels of the client area's last column (x $r, y $frame_t-$b) are not the picture, the first at ${bad[*]:1}"
    x11_log "$1: background checked along y $b (x $l-$r) and x $r (y $frame_t-$b)"
}

# kwin_script NAME JS: runs a KWin script over D-Bus; what it prints goes to KWin's log.
kwin_script() {
    local file=$x11_workdir/$1.js id
    printf '%s\n' "$2" >"$file"
    id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
        "string:$file" "string:$1" | awk '/int32/ { print $2 }') || return 1
    [[ -n $id ]] || return 1
    dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null &&
        dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
            "string:$1" >/dev/null
}
kwin_said() { grep -q "spadorn: $1" "$x11_workdir/kwin-wayland.log"; }
# requests NAME: how many xdg_toplevel requests NAME the game has sent (WAYLAND_DEBUG).
requests() { grep -c -- "-> xdg_toplevel@[0-9]*\.$1()" "$game_log" || true; }
requests_since() { (($(requests "$1") > $2)); }

game_start

begin background
check_background "opened maximised"
verdict

# The menu: F10 drops "Gra" down (its first item "Nowa Gra" shows below the menu bar, left of
# the play area); while it is down nothing falls.
begin menu
menu_shows() {
    local gx gy gw gh
    read -r gx gy gw gh < <(game_area)
    x11_screenshot "$x11_workdir/menu.ppm"
    x11_ocr_word "$x11_workdir/menu.ppm" "$gx" "$gy" $((ekran_x - gx - 4)) $((gh / 2)) Nowa >/dev/null
}
new_game
pauses=$(away_pauses)
x11_fkey 10
if poll_until 5 menu_shows; then
    x11_log "F10 dropped the menu \"Gra\" down"
    check 'well_stands 1500' "the well changed while the menu was down"
    xdotool key Escape
    poll_until 5 eval '! menu_shows' || check false "Escape did not close the menu"
    check_not_paused "after the menu closed" "$pauses"
    well_read
    start=$well_left
    xdotool key Left
    if well_wait_left "well_left <= start - well_pitch + 3 && well_left >= start - well_pitch - 3" 3; then
        x11_log "after the menu closed Left moved the piece from x $start to $well_left"
    else
        check false "after the menu closed Left did not move the piece a column (first lit column $start, now $well_left)"
    fi
else
    check false "F10 showed no menu with \"Nowa Gra\" ($x11_workdir/menu.ppm)"
    xdotool key Escape
fi
verdict

# Minimised the way the desktop offers and brought back: X11 through the window manager,
# weston and mutter on Wayland through the minimise button of Qt's title bar (the third from
# the right, 63 px from the window's right edge, in the middle of its 30 px) and their window
# switchers, KWin through its scripting, sway through its scratchpad (shown again floating,
# then tiled as it was).
begin minimised
x11_hidden() { [[ $(x11_net_wm_state "$wid") == *_NET_WM_STATE_HIDDEN* ]] || xwininfo -id "$wid" | grep -q IsUnMapped; }
new_game
pauses=$(away_pauses)
minimised=0
case $desktop in
openbox | xfwm4 | mutter-x11 | kwin-x11)
    read -r _ _ max_w max_h < <(x11_geometry "$wid")
    xdotool windowminimize "$wid"
    if poll_until 5 x11_hidden; then
        minimised=1
        poll_until 5 paused_since "$pauses" || check false "minimised, the game did not pause itself"
        timeout 10 xdotool windowactivate --sync "$wid" || check false "xdotool windowactivate did not bring the window back"
        poll_until 10 x11_fills_screen "$wid" ||
            check false "brought back, the window is ${win_w}x${win_h}, \"$(x11_net_wm_state "$wid")\": not maximised"
        check '((win_w == max_w && win_h == max_h))' "brought back at ${win_w}x${win_h}, maximised it was ${max_w}x${max_h}"
    elif actions=$(xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS) && [[ $actions != *_NET_WM_ACTION_MINIMIZE* ]]; then
        # The game's window asks for no minimise button, and mutter takes that as no minimising.
        not_possible "the game's window offers no minimising and $desktop refuses it (allowed:${actions#*=})"
    else
        check false "$desktop did not minimise the window, though it allows it: \"$(x11_net_wm_state "$wid")\""
    fi
    ;;
weston | mutter-wayland)
    asked=$(requests set_minimized)
    max_h=${maximised#*x} max_h=${max_h%% *}
    xdotool mousemove $((area_x + area_w + 20)) $((area_y + area_h - max_h + 15)) \
        mousemove $((area_x + area_w - 63)) $((area_y + area_h - max_h + 15)) click 1
    if poll_until 5 requests_since set_minimized "$asked"; then
        minimised=1
        poll_until 5 paused_since "$pauses" || check false "minimised, the game did not pause itself"
        if [[ $desktop == weston ]]; then
            # weston 10's window switcher brings the window back, but in about half the runs
            # shows nothing of it once it has asked to be maximised again, although weston
            # gives it the keyboard and the maximised size: started anew below.
            minimised=0 restart=1
            not_possible "weston's window switcher at times shows nothing of a window brought back and maximised"
        else
            # The compositor's window switcher brings the minimised window back.
            xdotool key alt+Tab
            poll_until 10 game_active || check false "the window switcher did not bring the game back"
        fi
    else
        check false "a click on the minimise button of Qt's title bar sent no request to minimise"
    fi
    ;;
kwin-wayland)
    kwin_script minimise "for (const c of workspace.clientList()) if (c.pid == $game_pid) { c.minimized = true; print('spadorn: minimised ' + c.minimized); }" ||
        check false "KWin's scripting did not answer"
    if poll_until 5 kwin_said 'minimised true'; then
        minimised=1
        poll_until 5 paused_since "$pauses" || check false "minimised, the game did not pause itself"
        kwin_script restore "for (const c of workspace.clientList()) if (c.pid == $game_pid) { c.minimized = false; workspace.activeClient = c; print('spadorn: restored ' + !c.minimized); }" ||
            check false "KWin's scripting did not answer"
        poll_until 5 kwin_said 'restored true' || check false "KWin did not bring the game back"
        poll_until 10 game_active || check false "brought back, the game did not get the keyboard"
    else
        check false "KWin did not minimise the game"
    fi
    ;;
sway)
    swaymsg -s "$desktop_sway_ipc" "[pid=$game_pid] move scratchpad" >/dev/null || check false "sway did not hide the game"
    minimised=1
    poll_until 5 paused_since "$pauses" || check false "hidden in the scratchpad, the game did not pause itself"
    swaymsg -s "$desktop_sway_ipc" "[pid=$game_pid] scratchpad show" >/dev/null &&
        swaymsg -s "$desktop_sway_ipc" "[pid=$game_pid] floating disable" >/dev/null || check false "sway did not show the game again"
    poll_until 10 game_active || check false "shown again, the game did not get the keyboard"
    ;;
esac
if ((minimised)); then
    poll_until 5 laid_out_maximised || check false "brought back, the game is laid out for $(last_layout), not for $maximised"
    x11_log "brought back: laid out for $(last_layout)"
    # A desktop's animation of the window coming back may still be on the screen.
    poll_until 5 well_found || x11_fail "brought back, no frame of the well on the screen ($well_shot)"
    x11_log "well inside x $well_l-$well_r, y $well_t-$well_b, cells of $well_pitch px"
    check_paused "minimised and brought back"
    ! laid_out_maximised || check_background "brought back"
fi
[[ ${verdicts[-1]:-} == "$check_name: not possible"* ]] || verdict
# Later checks need the maximised window: a game that came back otherwise starts anew.
if ((${restart:-0})) || ! laid_out_maximised; then
    x11_log "the game is laid out for $(last_layout): started again, maximised"
    x11_stop_pid "$game_pid"
    x11_stop_pid "$game_waitable_pid"
    game_start
fi

# Another program's window takes the keyboard and gives it back: xmessage on X11 (in the
# screen's corner), weston's demo client on Wayland.
begin "other window"
new_game
pauses=$(away_pauses)
if [[ $desktop_kind == x11 ]]; then
    x11_launch "$x11_workdir/xmessage.log" xmessage -geometry +0+0 "Inne okno"
    other_pid=$x11_last_pid other_waitable_pid=$x11_last_pid
    # xmessage does not name its process on its window; on this private display its class will do.
    poll_until 15 eval 'other=$(xdotool search --onlyvisible --classname "^xmessage$" 2>/dev/null | head -n1) && [[ -n $other ]]' ||
        x11_fail "xmessage showed no window"
    timeout 10 xdotool windowactivate --sync "$other" || check false "could not give xmessage the keyboard"
else
    desktop_launch "$x11_workdir/other.log" weston-flower
    other_pid=$x11_last_pid other_waitable_pid=$desktop_waitable_pid
fi
poll_until 10 game_inactive || check false "the other program's window did not take the keyboard"
poll_until 5 paused_since "$pauses" || check false "with another program's window on the keys, the game did not pause itself"
x11_stop_pid "$other_pid"
x11_stop_pid "$other_waitable_pid"
keyboard_back || check false "the other window gone, the game's window did not get the keyboard back"
# sway tiled the two side by side: the game is laid out for the whole output again.
poll_until 10 laid_out_maximised || check false "the other window gone, the game is laid out for $(last_layout), not $maximised"
well_find
check_paused "another window took the keyboard and gave it back"
verdict

# The quit box, a box of the game's own: the game holds while it is open and goes on unpaused
# when it is answered No (Escape); the box offers no maximising.
# box_geometry (Wayland): "L T R B" of the box's plain grey, below the game's title and menu bars.
box_geometry() {
    x11_screenshot "$x11_workdir/box.ppm"
    x11_probe bbox "$x11_workdir/box.ppm" $((area_x + 10)) $((area_y + 90)) \
        $((area_x + area_w - 10)) $((area_y + area_h - 10)) 239 239 239 40 2>/dev/null
}
box_open() {
    if [[ $desktop_kind == x11 ]]; then
        [[ -n $(x11_other_windows "$game_pid" "$wid") ]]
    else
        local l t r b
        read -r l t r b < <(box_geometry) && ((r - l > 60))
    fi
}
# box_at PLACE: the box is at PLACE; the places it was seen at otherwise gather in box_seen.
box_at() {
    local now
    now=$(box_geometry) || now=none
    [[ $box_seen == *"[$now]"* ]] || box_seen+=" [$now]"
    [[ $now == "$1" ]]
}
# box_back PLACED: the box is back at its size, and where mutter centres it also at its place;
# weston maps a box anew wherever it likes, and had it first maybe partly below the output.
box_back() {
    local now pl pt pr pb l t r b
    if [[ $desktop != weston ]]; then
        box_at "$1"
        return
    fi
    now=$(box_geometry) || now=none
    [[ $box_seen == *"[$now]"* ]] || box_seen+=" [$now]"
    read -r pl pt pr pb <<<"$1"
    read -r l t r b <<<"$now" || return 1
    # Placed first at the output's bottom edge, part of the box may have been off it.
    ((r - l == pr - pl && b - t >= pb - pt && b - t <= pb - pt + 40))
}
# box_settled: the box is where it was at the last call (sets placed).
box_settled() {
    local now
    now=$(box_geometry) || return 1
    [[ $now == "${placed:-}" ]] && return 0
    placed=$now
    return 1
}
allowed_actions() { xprop -id "$box" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/.*= *//p'; }
# close_box: Escape closes the open box and the game's window gets the keyboard back.
close_box() {
    xdotool key Escape
    poll_until 5 eval '! box_open' || x11_fail "Escape did not close the quit box"
    keyboard_back || check false "the quit box closed, the game's window did not get the keyboard back"
}
# finish: the verdicts, the time taken and the exit status.
finish() {
    local line
    for line in "${verdicts[@]}"; do x11_log "summary: $line"; done
    x11_log "ran $((($(now_ms) - started_ms) / 1000)) s"
    ((failures == 0)) || x11_fail "$failures check(s) failed under $desktop"
    x11_log "PASS under $desktop"
    exit 0
}

begin "box: no pause"
new_game
pauses=$(away_pauses)
xdotool key ctrl+q
poll_until 10 box_open || x11_fail "Ctrl+Q opened no box"
close_box
check_not_paused "after the quit box" "$pauses"
verdict

begin "box: no maximise"
xdotool key ctrl+q
poll_until 10 box_open || x11_fail "Ctrl+Q opened no box"
case $desktop in
openbox | xfwm4 | mutter-x11 | kwin-x11)
    box=$(x11_other_windows "$game_pid" "$wid" | head -n1)
    poll_until 5 eval '[[ -n $(allowed_actions) ]]' || check false "$desktop lists no allowed actions of the box"
    actions=$(allowed_actions)
    check '[[ $actions != *_NET_WM_ACTION_MAXIMIZE* ]]' "$desktop offers to maximise the quit box: $actions"
    x11_log "quit box: $desktop allows $actions"
    ;;
kwin-wayland)
    kwin_script box "for (const c of workspace.clientList()) if (c.caption == 'SPADORN') print('spadorn: box maximizable ' + c.maximizable);" ||
        check false "KWin's scripting did not answer"
    poll_until 5 kwin_said 'box maximizable' || check false "KWin found no quit box"
    said=$(grep -o 'spadorn: box maximizable [a-z]*' "$x11_workdir/kwin-wayland.log" | tail -n1 || true)
    check '[[ $said == *false ]]' "KWin offers to maximise the quit box (\"$said\")"
    x11_log "quit box: KWin says \"$said\""
    ;;
weston | mutter-wayland)
    # The box's place once it has settled; then the maximise button of its title bar (the
    # second from the right, 40 px from its right edge) is clicked.
    placed=
    poll_until 5 box_settled || check false "the quit box did not settle: at $placed"
    read -r l t r b <<<"$placed"
    if ((t <= area_y + 91)); then
        not_possible "$desktop placed the box over the game's title and menu bars, of its colour: its title bar is not found"
    else
        asked=$(requests set_maximized) box_seen=
        xdotool mousemove $((area_x + area_w + 20)) $((t + 15)) mousemove $((r - 39)) $((t + 15)) click 1
        if poll_until 5 requests_since set_maximized "$asked"; then
            # The box is maximised and goes back: a while shows that it stays back.
            back=0
            poll_until 5 box_back "$placed" && holds 1000 box_back "$placed" && back=1
            if ! kill -0 "$game_pid" 2>/dev/null; then
                check false "maximised through Qt's title bar, the quit box ended the game: $(grep -m1 'error [0-9]*:' "$game_log")"
                verdict
                finish
            fi
            check '((back))' "maximised through Qt's title bar, the quit box is not back at $placed (weston: at its size): its grey below the game's bars seen at$box_seen"
            x11_log "quit box at $placed, maximised through its title bar: back at $(box_geometry)"
        else
            check false "a click on the maximise button of the box's title bar (at $((r - 39)),$((t + 15))) sent no request"
        fi
    fi
    ;;
sway) not_possible "sway draws no buttons on its title bars and offers a box no maximising" ;;
esac
[[ ${verdicts[-1]:-} == "$check_name: not possible"* ]] || verdict
close_box

kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended"
keyboard_back || x11_fail "the game's window does not have the keyboard at the end"
xdotool key ctrl+q
poll_until 10 box_open || x11_fail "Ctrl+Q opened no box at the end"
xdotool key Return
x11_expect_exit "$game_waitable_pid" "$game_log"
finish
