#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under one desktop (scripts/lib/desktops.sh names them), on its own Xvfb display with
# its own session bus:
# - LAUNCHES starts: each opens maximised (by the window manager's state on X11 and Wayland;
#   sway tiles it instead) and fills the screen, its first layout is already the final one,
#   and on Wayland it asks for the maximised state once, not in a loop;
# - the play area is whole and centred in the window, and its captions read whole by OCR;
# - idle, the game uses little CPU (the figure and the resident memory are printed);
# - the quit and about boxes open whole and centred over the game (weston places them itself),
#   their titles read whole where the desktop draws them, and after a click on the game they
#   still answer Escape and Return;
# - where the desktop offers to minimise a box (KWin and openbox on X11, KWin on Wayland, Qt's
#   own title bar on weston and mutter), a minimised quit box does not stay away while the game
#   is on the screen; xfwm4 and mutter on X11 offer no minimising;
# - another window taking the keyboard pauses the game, and a Down held meanwhile counts as
#   released: resumed, the piece falls at the level's pace; once the keyboard is back Left moves
#   the piece;
# - after a fast drop the well on the screen is the game's well: read paused, it matches the
#   well painted anew with another cell shape, and after the restore below;
# - restored (by the window manager on X11, the compositor or the title bar on Wayland), the
#   window stays restored and the layout follows;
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
x11_need dbus-daemon dbus-send tesseract xmessage "$(desktop_program "$desktop")"
# On Wayland another program's window is weston's demo client.
case $desktop in mutter-wayland | kwin-wayland | weston | sway) x11_need weston-flower ;; esac
[[ $desktop != sway ]] || x11_need swaymsg
# Idle CPU above this share of one core is a fault (a bare Qt window with a 1 ms timer: ~1 %).
idle_cpu_limit=15

desktop_start "$desktop" "${DESKTOP_SCREEN:-1024x768}"
read -r area_x area_y area_w area_h <<<"$desktop_area"
failures=0

# game_start N [DEBUG]: starts the game with its layouts and activations logged (and the
# Wayland requests with DEBUG) and waits until it shows the well; sets game_pid, game_log and,
# on X11, wid.
game_start() {
    game_log=$x11_workdir/game-$1.log
    local env=(env "QT_LOGGING_RULES=spadorn.layout.debug=true;spadorn.quirks.debug=true;spadorn.focus.debug=true;spadorn.game.debug=true")
    [[ -z ${2:-} ]] || env+=(WAYLAND_DEBUG=client)
    if [[ $desktop_kind == x11 ]]; then
        # env hands its PID on to the game.
        x11_launch_window "$game_log" "$x11_game_caption" "${env[@]}" "$game"
        wid=$x11_window game_pid=$x11_last_pid game_waitable_pid=$x11_last_pid
    else
        desktop_launch "$game_log" "${env[@]}" "$game"
        game_pid=$x11_last_pid game_waitable_pid=$desktop_waitable_pid
    fi
    poll_until 30 eval 'x11_running "$game_pid" "the game" "$game_log" && grep -q "laid out for" "$game_log" &&
        x11_stable_screenshot "$well_shot" 5 && x11_probe frame "$well_shot" >/dev/null' ||
        x11_fail "no play area within 30 s; output: $(tail -n 20 "$game_log")"
}

# The window's client area on the screen, "X Y W H": X11 reads the window, on Wayland the game
# is the output's only window.
game_area() {
    if [[ $desktop_kind == x11 ]]; then x11_geometry "$wid"; else echo "$desktop_area"; fi
}

# opened_maximised: the game's window (X11) is maximised and fills the area; sets x y w h,
# fl fr ft fb and state, as check_opened reports them.
opened_maximised() {
    read -r x y w h < <(x11_geometry "$wid")
    read -r fl fr ft fb < <(x11_frame_extents "$wid")
    state=$(x11_net_wm_state "$wid")
    x11_is_maximised "$wid" && ((w + fl + fr >= area_w - 2 && h + ft + fb >= area_h * 85 / 100 &&
        x - fl >= 0 && y - ft >= 0 && x + w + fr <= area_w && y + h + fb <= area_h))
}

# check_opened N: the window of start N is maximised (tiled on sway), fills the area and was
# laid out once at that size; on Wayland it asked for the maximised state once.
check_opened() {
    local n=$1 x y w h fl fr ft fb sizes requests state=
    if [[ $desktop_kind == x11 ]] && ! poll_until 10 opened_maximised; then
        check false "start $n: window ${w}x${h}+${x}+${y} (frame $fl $fr $ft $fb), state \"$state\", not maximised on ${area_w}x${area_h}"
        return
    fi
    sizes=$(sed -n 's/.*laid out for \([0-9x]*\).*/\1/p' "$game_log" | sort -u | tr '\n' ' ')
    if [[ $desktop_kind == wayland ]]; then
        # The background reaches both sides of the output: the window fills it.
        # Out to the client area's last column and row, inside Qt's own 3 px frame (weston, mutter)
        # and sway's 2 px border; the bottom row's middle, clear of the pointer parked in the corner.
        local point r g b inset=0
        case $desktop in weston | mutter-wayland) inset=3 ;; sway) inset=2 ;; esac
        for point in "$((area_x + 8)) $((area_y + area_h / 2))" "$((area_x + area_w - 1 - inset)) $((area_y + area_h / 2))" \
            "$((area_x + area_w / 2)) $((area_y + area_h - 1 - inset))"; do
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
# The play area's captions, drawn in the labels' own font whatever the desktop, read whole (the
# numbers change as the game runs; the pause notice is hidden).
for name in "${x11_label_names[@]}"; do
    [[ $name == Pauza || ${x11_label_caption[$name]} =~ ^[0-9]+$ ]] && continue
    verdict=$(well_label_reads "$name") && reads=1 || reads=0
    check '((reads))' "the caption of label $name does not read whole: $verdict"
    ((reads)) && x11_log "caption of $name reads whole: ${x11_label_caption[$name]}"
done

# Idle: five seconds without input (a measuring time, not a wait).
cpu_pct=$(proc_cpu_share "$game_pid" 5)
rss_mb=$(($(proc_rss_kb "$game_pid") / 1024))
x11_log "idle: ${cpu_pct} % of a core, ${rss_mb} MB resident"
check "awk -v c=$cpu_pct -v l=$idle_cpu_limit 'BEGIN { exit !(c <= l) }'" "idle CPU ${cpu_pct} % of a core"

# game_active: the game's window had the keyboard last, by its own log.
game_active() { [[ $(grep -o 'window \(in\)\?active' "$game_log" | tail -n1) == 'window active' ]]; }
# game_inactive: another window has taken the keyboard from the game's, by its log.
game_inactive() { [[ $(grep -o 'window \(in\)\?active' "$game_log" | tail -n1) == 'window inactive' ]]; }
# activations: how often the game's window has got the keyboard so far, by its log.
activations() { grep -c 'window active' "$game_log" || true; }
# activated_since N: the game's window has got the keyboard since there were N activations.
activated_since() { (($(activations) > $1)) && game_active; }

# click_game: a click on the game's background, left of the play area. A nested compositor
# follows the pointer only once it has entered its window: it comes in from outside. The X
# server hands the moves and the click to the compositor in order.
click_game() {
    read -r gx gy gw gh < <(game_area)
    [[ $desktop_kind == x11 ]] || xdotool mousemove $((area_x + area_w + 20)) $((gy + gh / 2))
    xdotool mousemove $((gx + 30)) $((gy + gh / 2)) click 1
}
[[ $desktop_kind == x11 ]] && { timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"; }
[[ $desktop_kind == wayland ]] && click_game
poll_until 10 game_active || check false "the game's window did not get the keyboard"

# box_open: a box of the game is open (box_geometry).
box_open() { read -r l t r b < <(box_geometry) && ((r - l > 60)); }

# screen_changed BEFORE: the screen differs from the screenshot BEFORE.
screen_changed() { x11_screenshot "$x11_workdir/now.ppm" && ! cmp -s "$1" "$x11_workdir/now.ppm"; }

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
        # Rows of 40 pixels of the box's plain grey: weston's flower may hold a few such pixels.
        x11_probe bbox "$x11_workdir/box.ppm" $((area_x + 10)) $((area_y + 90)) \
            $((area_x + area_w - 10)) $((area_y + area_h - 10)) 239 239 239 40 2>/dev/null
    fi
}

# box_title_band: "X Y W H" of the open box's title bar as the desktop draws it.
box_title_band() {
    local l t r b box x y w h fl fr ft fb
    case $desktop in
    mutter-wayland | weston)
        # Qt's own title bar: the box's top 30 pixels, in the box's colour. A box that reaches
        # up into the game's title and menu bars, of that colour too, shows no top edge there
        # (weston places boxes anywhere).
        read -r l t r b < <(box_geometry) || return 1
        ((t > area_y + 90)) || return 2
        echo "$l $t $((r - l + 1)) 30" ;;
    kwin-wayland | sway)
        # KWin's Breeze title bar in its light grey; sway's in its colour for the focused window.
        read -r l t r b < <(box_geometry) || return 1
        local colour="239 240 241"
        [[ $desktop == sway ]] && colour="40 85 119"
        read -r x y w h < <(x11_probe bbox "$x11_workdir/box.ppm" $((l - 4)) $((t - 60)) $((r + 4)) $((t - 1)) $colour) ||
            return 1
        echo "$x $y $((w - x + 1)) $((h - y + 1))" ;;
    *)
        box=$(x11_other_windows "$game_pid" "$wid" | head -n1)
        [[ -n $box ]] || return 1
        read -r x y w h < <(x11_geometry "$box")
        read -r fl fr ft fb < <(x11_frame_extents "$box")
        ((ft > 4)) || return 1
        echo "$((x - fl)) $((y - ft)) $((w + fl + fr)) $ft" ;;
    esac
}

# check_title NAME TITLE: the open box's title reads whole where the desktop draws it.
check_title() {
    local name=$1 title=$2 band shot=$x11_workdir/title-$1.ppm expected=$x11_workdir/title-$1.txt
    local read_file=$x11_workdir/title-$1-read.txt text= status
    printf '%s\n' "$title" >"$expected"
    # A window manager may draw the title bar a moment after the box is mapped and placed: the
    # screen is read again until the title reads whole or the time is up.
    if ! poll_every 0.2 5 title_read; then
        if ((status == 0)); then
            check false "$name box title \"$title\" does not read whole in its title bar ($band): \"$text\""
        else
            check false "$name: no title bar of the box found"
        fi
    elif ((status == 2)); then
        x11_log "$name box reaches into the game's own bars: its title not read"
    else
        x11_log "$name box title reads whole: \"$text\" (title bar $band)"
    fi
}

# title_read: one reading of the open box's title for check_title (shot, expected, read_file);
# true when it reads whole or the box reaches into the game's own bars (status 2); sets status,
# band and text.
title_read() {
    local option crop x y w h
    x11_stable_screenshot "$shot" 5 || true
    status=0
    band=$(box_title_band) || status=$?
    ((status != 2)) || return 0
    ((status == 0)) || return 1
    read -r x y w h <<<"$band"
    # Dark text on a light bar, or light text on a dark one; the whole bar, or the bar without
    # its icon and buttons, which OCR may read as letters glued to the title.
    for crop in "$x $y $w $h" "$((x + 24)) $y $((w - 24 - 86)) $h"; do
        for option in plain negate; do
            text=$(x11_ocr "$shot" $crop 7 $option)
            printf '%s\n' "$text" >"$read_file"
            "$x11_python" "$here/screen_text.py" compare "$expected" "$read_file" extra >/dev/null && return 0
        done
    done
    return 1
}

# kwin_script NAME JS: runs a KWin script (KWin's scripting over D-Bus); what it prints goes to
# KWin's log.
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

# hidden_together BOX: the game and its box are both minimised.
hidden_together() { [[ $(x11_net_wm_state "$wid") == *_NET_WM_STATE_HIDDEN* && $(x11_net_wm_state "$1") == *_NET_WM_STATE_HIDDEN* ]]; }
# back_with_keyboard BOX: the box shows again and has the keyboard.
back_with_keyboard() { [[ $(x11_net_wm_state "$1") != *_NET_WM_STATE_HIDDEN* && $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }

# minimise_box NAME ANSWER TITLE: minimises the open box as the desktop's minimise button does,
# and checks that it does not stay away while the game is on the screen. KWin and openbox on X11
# minimise the game with its modal box, and bring both back when the player brings the game
# back; xfwm4 and mutter on X11 must not offer minimising at all.
minimise_box() {
    local name=$1 box l t r b w
    case $desktop in
    xfwm4 | mutter-x11)
        box=$(x11_other_windows "$game_pid" "$wid" | head -n1)
        if xprop -id "$box" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE; then
            check false "$name: $desktop offers to minimise the box"
        else
            x11_log "$name box: $desktop offers no minimising"
        fi
        return ;;
    kwin-x11 | openbox)
        box=$(x11_other_windows "$game_pid" "$wid" | head -n1)
        xdotool windowminimize "$box"
        poll_until 5 hidden_together "$box" || {
            check false "$name: minimised, the box left the game on the screen (game \"$(x11_net_wm_state "$wid")\", box \"$(x11_net_wm_state "$box")\")"
            return
        }
        x11_log "$name box minimised: $desktop minimised the game with it"
        # The player brings the game back, as from a task bar.
        timeout 10 xdotool windowactivate "$wid" || true
        poll_until 5 back_with_keyboard "$box" || {
            check false "$name: the game brought back, the box is not back with the keyboard (\"$(x11_net_wm_state "$box")\")"
            return
        }
        x11_log "$name box back with the keyboard when the game came back" ;;
    kwin-wayland)
        kwin_script minimise-$name "var c = workspace.clientList();
for (var i = 0; i < c.length; i++) if (c[i].caption == '$3') { c[i].minimized = true; print('spadorn: box minimised ' + c[i].minimized); }" ||
            { check false "$name: KWin's scripting did not answer"; return; }
        grep -q 'spadorn: box minimised true' "$x11_workdir/kwin-wayland.log" ||
            { check false "$name: KWin did not minimise the box: $(grep 'spadorn:' "$x11_workdir/kwin-wayland.log" | tail -n 1)"; return; }
        x11_log "$name box minimised by KWin" ;;
    mutter-wayland | weston)
        # Qt's title bar: the minimise button is the third from the right, 18 pixels wide, 5
        # apart, 8 from the right edge, in the middle of the 30 pixels high bar.
        read -r l t r b < <(box_geometry)
        w=$((r - l + 1))
        xdotool mousemove $((l + w - 8 - 2 * 5 - 3 * 18 + 9)) $((t + 15)) click 1
        poll_until 5 grep -q 'a minimised or maximised box is mapped anew' "$game_log" || {
            check false "$name: the click on the minimise button of Qt's title bar did not reach the box"
            return
        }
        x11_log "$name box minimised by its title bar's button" ;;
    *) return ;;
    esac
    poll_until 10 box_open || {
        check false "$name: minimised, the box stays away while the game is on the screen"
        return
    }
    x11_log "$name box on the screen again after it was minimised"
}

# check_box NAME KEYS ANSWER TITLE [minimise]: KEYS open a box that must be whole and centred
# over the game, titled TITLE; with "minimise", the box is minimised and must come back; after a
# click on the game ANSWER must still close it.
check_box() {
    local name=$1 keys=$2 answer=$3 title=$4 minimise=${5:-} l t r b centre_x centre_y
    read -r gx gy gw gh < <(game_area)
    local key last=${keys##* }
    for key in $keys; do
        x11_screenshot "$x11_workdir/before-key.ppm"
        xdotool key "$key"
        [[ $key == "$last" ]] && break
        # A menu drops down as a popup surface of its own: the next key waits until it shows.
        poll_until 10 screen_changed "$x11_workdir/before-key.ppm" && x11_stable_screenshot "$x11_workdir/menu.ppm" 5 ||
            check false "$name: $key dropped no menu down"
    done
    poll_until 10 box_open || {
        check false "$name: no box opened"
        return
    }
    # Whole on the screen; centred over the game across to a few pixels, and down loosely, as
    # window managers differ (mutter puts a dialog higher). weston places a Wayland window with
    # a parent like any other; mutter centres it once the box is marked as a modal dialog
    # (app/quirks/modal_mark.h).
    local whole='((l >= area_x && t >= area_y && r < area_x + area_w && b < area_y + area_h))'
    local centred='((centre_x - gx - gw / 2 <= 30 && gx + gw / 2 - centre_x <= 30 && centre_y >= gy + gh / 4 && centre_y <= gy + gh * 3 / 4))'
    [[ $desktop == weston ]] && centred=true
    # box_in_place: reads the box's place; true when it is whole and centred.
    box_in_place() {
        read -r l t r b < <(box_geometry)
        centre_x=$(((l + r) / 2)) centre_y=$(((t + b) / 2))
        eval "$whole" && eval "$centred"
    }
    # The window manager places a box a moment after mapping it (openbox passes through the
    # screen's corner first, under a slow build visibly later): wait a while for its place.
    poll_until 5 box_in_place || true
    x11_log "$name box at x $l-$r, y $t-$b; game window centre $((gx + gw / 2)),$((gy + gh / 2))"
    check "$whole" "$name box is not whole on the screen"
    if [[ $centred == true ]]; then
        x11_log "$name box placed by $desktop, not checked for centring"
    else
        check "$centred" "$name box (centre $centre_x,$centre_y) is not centred over the game"
    fi
    check_title "$name" "$title"
    if [[ -n $minimise ]]; then
        minimise_box "$name" "$answer" "$title"
        # Back where it was asked for.
        poll_until 5 box_in_place || true
        check "$whole && $centred" "$name box back at x $l-$r, y $t-$b: not whole or not centred over the game"
    fi
    local activated=$(activations)
    click_game
    # Nothing tells when the desktop has dealt with a click on a window that a box blocks: the
    # keyboard may move to the game's window and back to the box, or not move at all.
    sleep 0.3
    xdotool key "$answer"
    if ! poll_every 0.1 5 eval '! box_open'; then
        check false "$name: after a click on the game, $answer did not close the box"
        # Give the box the keyboard some other way, so that the run can go on.
        [[ $desktop_kind == x11 ]] || xdotool mousemove $((area_x + area_w + 20)) $((t + 20)) mousemove $(((l + r) / 2)) $((t + 20)) click 1
        xdotool key "$answer"
        poll_until 5 eval '! box_open' || x11_fail "$name: the box does not close"
        poll_until 5 game_active || true
        return
    fi
    x11_log "$name box: $answer closed it after a click on the game"
    # The desktop hands the keyboard back to the game's window after the box is gone.
    poll_until 10 activated_since "$activated" || check false "$name: after the box closed the game's window did not get the keyboard back"
}
check_box quit ctrl+q Escape SPADORN minimise
check_box about "alt+i Return" Return "Informacje o programie."

# last_layout: "WxH" or "WxH maximised" of the game's last layout, by its log.
last_layout() { sed -n 's/.*laid out for \([0-9x]*\( maximised\)\?\).*/\1/p' "$game_log" | tail -n1; }
last_layout_size() { last_layout | cut -d' ' -f1; }

# wayland_switch_prepare / wayland_hold_down_and_switch: holds Down in the game and moves the
# keyboard to the other program's window (other_pid) before releasing it, the way each
# compositor offers: weston's and mutter's window switchers (in one go: the compositor takes the
# keys in order), sway's IPC, a KWin script loaded before. Held, Down drops pieces at full
# speed: the switch must come within a few pieces, before the well fills.
wayland_switch_prepare() {
    [[ $desktop == kwin-wayland ]] || return 0
    printf 'for (const c of workspace.clientList()) { if (c.pid == %d) workspace.activeClient = c; }\n' "$other_pid" \
        >"$x11_workdir/focus_other.js"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
        "string:$x11_workdir/focus_other.js" string:spadorn-focus-other >/dev/null || check false "KWin did not load the script"
}
wayland_hold_down_and_switch() {
    case $desktop in
    weston) xdotool keydown --delay 0 Down key --delay 0 super+Tab keyup --delay 0 Down ;;
    mutter-wayland) xdotool keydown --delay 0 Down key --delay 0 alt+Tab keyup --delay 0 Down ;;
    sway)
        xdotool keydown Down
        swaymsg -s "$desktop_sway_ipc" "[pid=$other_pid] focus" >/dev/null
        xdotool keyup Down
        ;;
    kwin-wayland)
        xdotool keydown Down
        dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
        xdotool keyup Down
        ;;
    esac
}

# Another program's window taking the keyboard pauses the game, and Down held meanwhile counts as
# released: once the keyboard is back on the game's window the game is paused, and resumed with
# Ctrl+P the piece falls at level 1's pace (2 rows a second), not at full speed. Left then moves
# the piece.
if [[ $desktop_kind == x11 ]]; then
    # In a corner, clear of the well that the screenshots watch.
    x11_open_other_window -geometry +0+0
    xdotool key ctrl+n
    well_wait_lit 5 || check false "Ctrl+N showed no piece"
    xdotool keydown Down windowfocus "$other" keyup Down
    timeout 10 xdotool windowactivate --sync "$other" || true
    poll_until 5 x11_game_paused "$game_log" || check false "another window took the keyboard and the game went on"
    away_rate=$(well_fall_rate "$game_pid" "$wid" 1500) || away_rate=-1
    check "awk -v r='$away_rate' 'BEGIN { exit !(r == 0) }'" "paused while another window has the keys, the piece falls $away_rate rows/s"
    activated=$(activations)
    x11_stop_pid "$other_pid"
    timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
    poll_until 10 activated_since "$activated" || check false "the game's window did not get the keyboard back"
    x11_game_paused "$game_log" || check false "the game resumed by itself when the keyboard came back"
    x11_resume_if_paused "$game_log"
    rate=$(well_fall_rate "$game_pid" "$wid" 3000) || rate=-1
else
    # weston's demo client; the game's window then gets the keyboard back by a click.
    laid_out_before=$(last_layout)
    desktop_launch "$x11_workdir/other.log" weston-flower
    other_pid=$x11_last_pid other_waitable_pid=$desktop_waitable_pid
    poll_until 10 game_inactive || check false "the other program's window did not take the keyboard"
    wayland_switch_prepare
    click_game
    poll_until 10 game_active || check false "a click did not give the game's window the keyboard back"
    # sway tiles the two windows side by side: the well moves.
    well_find
    for attempt in 1 2 3; do
        xdotool key ctrl+n
        well_wait_lit 5 || check false "Ctrl+N showed no piece"
        wayland_hold_down_and_switch
        poll_until 10 game_inactive || check false "$desktop did not switch the keyboard to the other program's window"
        # Now and then mutter switches only once the held Down has filled the well: the game's
        # end box then stands open, and the hold is tried again.
        box_open || break
        x11_log "the well filled before $desktop moved the keyboard (attempt $attempt)"
        xdotool mousemove $(((l + r) / 2)) $((t + 10)) click 1 key Return
        poll_until 5 eval '! box_open' || x11_fail "the game's end box does not close"
        click_game
        poll_until 10 game_active || check false "a click did not give the game's window the keyboard back"
    done
    x11_stop_pid "$other_pid"
    x11_stop_pid "$other_waitable_pid"
    # With the other window gone the compositor hands the keyboard back, or a click does.
    poll_until 5 game_active || { click_game; poll_until 10 game_active; } ||
        check false "the game's window did not get the keyboard back after the other window closed"
    poll_until 10 eval '[[ $(last_layout) == "$laid_out_before" ]]' ||
        check false "after the other window closed the game is laid out for $(last_layout), not $laid_out_before"
    well_find
    x11_game_paused "$game_log" || check false "another window took the keyboard and the game went on"
    x11_resume_if_paused "$game_log"
    # The other window has gone, so it is the game's own release of Down that counts here.
    rate=$(well_fall_rate "$game_pid" "" 3000) || rate=-1
fi
check "awk -v r='$rate' 'BEGIN { exit !(r >= 1 && r <= 3.5) }'" "resumed after Down held into another window, the piece falls $rate rows/s, not 2"
x11_log "Down held into another window: the piece then falls $rate rows/s"
# piece_left: the first lit column of the falling piece's top row of cells (below it lie the
# pieces that have landed), -1 when nothing is lit.
piece_left() {
    local lit top
    well_read
    ((well_lit > 0)) || { echo -1; return; }
    read -r lit top piece_x < <(x11_probe well "$well_shot" "$well_l" "$well_top" "$well_r" $((well_top + well_pitch - 1)))
    echo "$piece_x"
}
piece_moved_left() { piece_x=$(piece_left) && ((piece_x >= 0 && piece_x < left_before)); }
# fresh_piece: the well holds one piece, in its first two rows: a new game's first.
fresh_piece() { well_read && ((well_lit > 0 && well_lit <= 4 * well_pitch * well_pitch && well_top <= well_t + 2 * well_pitch)); }
# A new game, so that no landing brings a new piece in while Left is watched.
xdotool key ctrl+n
poll_until 5 fresh_piece || check false "Ctrl+N showed no new piece (lit $well_lit px, top $well_top, well from $well_t, cells $well_pitch)"
left_before=$(piece_left)
if ((left_before >= 0)); then
    xdotool key Left
    if poll_until 5 piece_moved_left; then
        x11_log "keyboard back: Left moved the piece from x $left_before to $piece_x"
    else
        check false "with the keyboard back, Left did not move the piece (first column $piece_x, before $left_before)"
    fi
else
    check false "no piece in the well to move with Left"
fi

# After a fast drop the well on the screen is the game's well. Down is held for 30 or 45 rows (a
# row a frame, in one xdotool command: pieces land) and let go, the game is paused (Ctrl+P) and
# the colours of the well's cells are read; then another cell shape (F5) has every cell painted
# anew from the game's cells, and they are read again, and once more after the restore below,
# which paints the whole window anew.
# drop_and_pause HOLD_MS: a new game, Down held HOLD_MS, then paused; sets paused (0 when the
# game ended all the same and its box was answered: it then stands still too).
# one_piece: the well holds one piece at most, wherever it is: a new game's first, whose fall a
# compositor that falls behind for a moment may show only when it is lower down.
one_piece() { well_read && ((well_lit > 0 && well_lit <= 4 * well_pitch * well_pitch)); }
drop_and_pause() {
    local ended=0
    xdotool key ctrl+n
    poll_until 10 one_piece || check false "Ctrl+N showed no new game's piece before a fast drop (lit $well_lit px)"
    xdotool keydown --delay 0 Down sleep "$(printf '0.%03d' "$1")" keyup --delay 0 Down key --delay 0 ctrl+p
    poll_every 0 5 eval 'well_paused || { box_open && ended=1; }' ||
        x11_fail "neither the pause notice nor a box showed after a fast drop and Ctrl+P"
    paused=1
    ((ended)) || return 0
    x11_log "the game ended within a fast drop of $1 ms"
    if [[ $desktop_kind == x11 ]]; then xdotool key Return; else xdotool mousemove $(((l + r) / 2)) $((t + 10)) click 1 key Return; fi
    poll_until 5 eval '! box_open' || x11_fail "the game's end box does not close"
    click_game
    poll_until 10 game_active || check false "a click did not give the game's window the keyboard back"
    paused=0
}
# well_running: the pause notice is gone.
well_running() { ! well_paused; }
paused=0
for hold in 480 720; do
    if ((paused)); then
        xdotool key ctrl+p
        poll_until 5 well_running || check false "Ctrl+P did not lift the pause"
    fi
    drop_and_pause "$hold"
    well_cells "$x11_workdir/painted.txt"
    x11_screenshot "$x11_workdir/before_shape.ppm"
    x11_fkey 5
    poll_until 5 screen_changed "$x11_workdir/before_shape.ppm" || check false "F5 did not change the cells' shape"
    well_cells "$x11_workdir/repainted.txt"
    x11_fkey 6
    if cells=$(well_cells_differ "$x11_workdir/painted.txt" "$x11_workdir/repainted.txt"); then
        check false "after a fast drop of $hold ms the well on the screen differs from the well painted anew (left: as painted during the drop; right: anew): $cells"
    else
        x11_log "fast drop of $hold ms: $(grep -o '[0-9a-f]\{6\}' "$x11_workdir/painted.txt" | wc -l) cells lit," \
            "the same painted anew"
    fi
done

# Restored (a double-click on the title on X11), the window keeps that size: the game does not
# maximise it again, and the layout follows. On Wayland: the button that Qt draws on its title
# bar where the compositor leaves the decoration to the program (weston, mutter), a
# double-click on KWin's title bar, and on sway, which tiles and maximises nothing, a floating
# window of sway's size.
if [[ $desktop_kind == x11 ]]; then
    read -r fl fr ft fb < <(x11_frame_extents "$wid")
    read -r _ _ max_w max_h < <(x11_geometry "$wid")
    xdotool mousemove $((area_w / 2 + 100)) $((ft / 2)) click --repeat 2 --delay 80 1
    poll_until 5 eval '! x11_is_maximised "$wid" && read -r x y w h < <(x11_geometry "$wid") && ((w != max_w || h != max_h))' ||
        check false "a double-click on the title did not restore the window"
    read -r x y w h < <(x11_geometry "$wid")
    read -r fl fr ft fb < <(x11_frame_extents "$wid")
    restored=$((w + fl + fr))x$((h + ft + fb))
    poll_until 5 eval '[[ $(last_layout_size) == "$restored" ]]' || true
    # A window that stays restored sends nothing to wait for: only a while shows it stays.
    sleep 1
    read -r x y w h < <(x11_geometry "$wid")
    read -r fl fr ft fb < <(x11_frame_extents "$wid")
    laid_out=$(last_layout_size)
    check "! x11_is_maximised \"\$wid\" && ((w != max_w || h != max_h))" "the restored window was maximised again: ${w}x${h}, \"$(x11_net_wm_state "$wid")\""
    check "[[ \$laid_out == $((w + fl + fr))x$((h + ft + fb)) ]]" "restored to ${w}x${h} (frame $fl $fr $ft $fb), the layout is for $laid_out"
    x11_log "restored: window ${w}x${h}+${x}+${y} stays so, laid out for $laid_out"
else
    maximised=$(last_layout)
    max_h=${maximised#*x} max_h=${max_h%% *}
    case $desktop in
    # Qt's title bar: 30 px high, the maximise button 49 to 31 px from the right edge.
    # A panel (weston's) may lie above the window: the window ends at the output's bottom.
    weston | mutter-wayland) xdotool mousemove $((area_x + area_w - 40)) $((area_y + area_h - max_h + 15)) click 1 ;;
    kwin-wayland) xdotool mousemove $((area_x + area_w / 2 + 100)) $((area_y + 10)) click --repeat 2 --delay 80 1 ;;
    sway) swaymsg -s "$desktop_sway_ipc" "[pid=$game_pid] floating enable" >/dev/null ;;
    esac
    restored_now() { [[ $(last_layout) != "$maximised" && $(last_layout) != *maximised ]]; }
    poll_until 5 restored_now || check false "the window was not restored: laid out for $(last_layout)"
    # A window that stays restored sends nothing to wait for: only a while shows it stays.
    sleep 1
    laid_out=$(last_layout)
    check "[[ \$laid_out != *maximised && \$laid_out != \"\$maximised\" ]]" "the restored window was maximised again: laid out for $laid_out"
    if [[ $desktop == sway ]]; then
        sway_size=$(swaymsg -s "$desktop_sway_ipc" -t get_tree | /usr/bin/python3 -c '
import json, sys
def find(node, pid):
    if node.get("pid") == pid:
        return node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = find(child, pid)
        if found:
            return found
node = find(json.load(sys.stdin), int(sys.argv[1]))
print("%dx%d %s" % (node["window_rect"]["width"], node["window_rect"]["height"], node["type"]) if node else "none")' "$game_pid")
        check "[[ \$sway_size == \"\$laid_out floating_con\" ]]" "sway shows the floating window as $sway_size, the layout is for $laid_out"
    fi
    x11_log "restored: laid out for $laid_out (maximised: $maximised)${sway_size:+, sway: $sway_size}"
fi

# The well of the last fast drop, still standing, painted anew with the whole restored window.
if x11_stable_screenshot "$well_shot" 10 && x11_find_frame "$well_shot"; then
    well_cells "$x11_workdir/restored.txt"
    if cells=$(well_cells_differ "$x11_workdir/painted.txt" "$x11_workdir/restored.txt"); then
        check false "the well of the last fast drop differs from the well painted anew in the restored window (left: as painted during the drop; right: restored): $cells"
    else
        x11_log "the restored window paints the well of the last fast drop as it was"
    fi
else
    x11_log "the restored window shows no whole frame of the well: its cells are not read"
fi

kill -0 "$game_pid" 2>/dev/null || x11_fail "the game ended"
[[ $desktop_kind == x11 ]] && { timeout 10 xdotool windowactivate --sync "$wid" || true; }
poll_until 10 game_active || x11_fail "the game's window does not have the keyboard at the end"
xdotool key ctrl+q
poll_until 10 box_open || x11_fail "Ctrl+Q opened no box at the end"
xdotool key Return
x11_expect_exit "$game_waitable_pid" "$game_log"

((failures == 0)) || x11_fail "$failures check(s) failed under $desktop"
x11_log "PASS under $desktop"
