#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A restless desktop around a running game, in a real X window (Xvfb + openbox), for about 90 s:
# the keyboard focus flipping between the game and another program's window every 10-50 ms while
# arrows are tapped and Down is held; the window manager killed and started again a few times
# while the focus still flips; then menus and boxes opened and closed with Down held. Afterwards
# the game must be sound: resumed if it paused itself while the keys were away, a new game at
# speed 1 falls two rows a second, Left moves the piece, Ctrl+Q with Return ends it with status
# 0, and a sanitizer build wrote no report.
#
# usage: desktop_storm.sh GAME_BINARY [FOCUS_FLIPPER]
# FOCUS_FLIPPER defaults to the helper of the same build tree (tests/e2e/focus_flipper).
# STORM_SEED=N repeats the random choices of an earlier run. ASAN_OPTIONS, UBSAN_OPTIONS and
# LSAN_OPTIONS given are kept, with defaults when unset; their reports go to the work folder.
set -euo pipefail

game=${1:?usage: desktop_storm.sh GAME_BINARY [FOCUS_FLIPPER]}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
flipper=${2:-$(dirname "$game")/../../tests/e2e/focus_flipper}
x11_name=desktop_storm
source "$here/well_watch.sh"
x11_need xmessage "$x11_python"

[[ -x $game ]] || x11_fail "no game binary at $game"
[[ -x $flipper ]] || x11_fail "no focus_flipper at $flipper"
seed=${STORM_SEED:-$$}
RANDOM=$seed

# Without a quarantine limit ASan keeps every freed block for a while, and a long run's memory
# then grows by the hundreds of megabytes.
sanitizer_log=$x11_workdir/sanitizer
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:quarantine_size_mb=16}:log_path=$sanitizer_log"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}:log_path=$sanitizer_log"
# A suppressed leak is no report: its summary stays out of the report files.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../lsan.supp}:print_suppressions=0"

flip_seconds=50       # the focus flipping, window manager restarts included
restart_after=30      # seconds into the flipping when the restarts begin
wm_restarts=4
menu_seconds=35       # menus and boxes with Down held

x11_start 1024x768x24
# x11_start's openbox is a child of this shell; later ones are started here.
wm_pid=$(ps --ppid $$ -o pid=,comm= | awk '$2 == "openbox" { print $1 }' | tail -n1)
[[ -n $wm_pid ]] || x11_fail "found no openbox started by this test"
x11_open_game "$game"
well_find

alive() {
    kill -0 "$game_pid" 2>/dev/null ||
        x11_fail "the game died (seed $seed) during $1; output: $(tail -n 20 "$x11_workdir/game.log")" \
            "$(cat "$sanitizer_log".* 2>/dev/null)"
}

# pick WORD...: sets picked to one of the words, drawn from this shell's seeded RANDOM.
pick() {
    local options=("$@")
    picked=${options[RANDOM % ${#options[@]}]}
}

# close_game_windows: closes every box or menu of the game with Escape (No in the quit box, OK
# in the others) until only the main window is left. A dropped menu holds the keyboard by
# itself; a box is a managed window and gets the focus first.
close_game_windows() {
    local attempt box
    for ((attempt = 0; attempt < 10; attempt++)); do
        box=$(x11_other_windows "$game_pid" "$wid" | tail -n1)
        [[ -n $box ]] || return 0
        if ! xwininfo -id "$box" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
            timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
        fi
        xdotool key Escape
        x11_wait_no_other_window "$game_pid" "$wid" 1 || true
    done
    [[ -z $(x11_other_windows "$game_pid" "$wid") ]] || x11_fail "the game's boxes would not close with Escape"
}

# wm_ready: true while the window manager named on the root window has its check window. The
# root window keeps naming a window manager that died; its window is gone, though a new one
# may get the same id.
wm_check_window() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }'; }
wm_ready() {
    local check
    check=$(wm_check_window)
    [[ -n $check ]] && xprop -id "$check" _NET_WM_NAME >/dev/null 2>&1
}

# restart_wm N: kills the running openbox by its PID, with SIGKILL on odd N (no chance to let go
# of its windows) and SIGTERM on even N, and starts a new one, which must take over.
restart_wm() {
    local log=$x11_workdir/openbox-$1.log
    if (($1 % 2)); then
        kill -KILL "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    else
        x11_stop_pid "$wm_pid"
    fi
    poll_every 0.02 5 eval '! wm_ready' || x11_fail "the killed openbox's check window outlived it by 5 s"
    x11_launch "$log" openbox --sm-disable
    wm_pid=$x11_last_pid
    poll_until 15 eval 'x11_running "$wm_pid" openbox "$log" && wm_ready' ||
        x11_fail "openbox did not come back within 15 s at restart $1"
}

# --- The focus flipping, with arrows, Down held, and the window manager restarted.
x11_open_other_window
xdotool key ctrl+n
well_wait_lit 5 || x11_fail "Ctrl+N showed no piece"

x11_log "flipping the focus for $flip_seconds s, $wm_restarts window manager restarts (seed $seed)"
x11_launch "$x11_workdir/flipper.log" "$flipper" "$wid" "$other" "$flip_seconds" 10 50 "$seed"
flipper_pid=$x11_last_pid
flip_start=$(now_ms)
restarts=0
keys=0
game_overs=0
while kill -0 "$flipper_pid" 2>/dev/null; do
    elapsed=$(($(now_ms) - flip_start))
    if ((restarts < wm_restarts && elapsed >= (restart_after + restarts * 4) * 1000)); then
        restarts=$((restarts + 1))
        xdotool keydown Down
        restart_wm "$restarts"
        xdotool keyup Down
        x11_log "window manager restart $restarts done"
    elif ((RANDOM % 4 == 0)); then
        xdotool keydown Down
        sleep "0.$((1 + RANDOM % 9))"
        xdotool keyup Down
    else
        pick Left Right Up Left Right
        xdotool key "$picked"
    fi
    keys=$((keys + 1))
    sleep "0.0$((1 + RANDOM % 5))"
    alive "the focus flipping"
    # A held Down soon ends a game. The game-over box is answered where it is, without taking the
    # focus from the flipper, and a new game starts in whichever window has the focus then.
    for box in $(x11_other_windows "$game_pid" "$wid"); do
        # The box may be gone already: the window manager restarts or another Escape closed it.
        xdotool key --window "$box" Escape 2>/dev/null || true
        game_overs=$((game_overs + 1))
        xdotool key ctrl+n
    done
    (($(now_ms) - flip_start < (flip_seconds + 20) * 1000)) || x11_fail "focus_flipper did not end by itself"
done
wait "$flipper_pid" || x11_fail "focus_flipper failed: $(cat "$x11_workdir/flipper.log")"
flips=$(sed -n 's/.*flips=\([0-9]*\).*/\1/p' "$x11_workdir/flipper.log")
x11_log "$(cat "$x11_workdir/flipper.log"), $keys key actions, $game_overs Escapes sent to boxes"
# One flip at most every 50 ms and the X round trip: fewer than one every 100 ms means no storm.
((${flips:-0} >= flip_seconds * 10)) || x11_fail "only ${flips:-0} focus changes in $flip_seconds s"
((restarts == wm_restarts)) || x11_fail "only $restarts window manager restarts happened during the flipping"
x11_stop_pid "$other_pid"

# wait_game_window KIND TIMEOUT_S: waits for a menu (KIND menu, a window the window manager
# does not handle) or a box (KIND box) of the game; prints its id.
wait_game_window() {
    local found=
    poll_until "$2" game_window_of_kind "$1" || return 1
    echo "$found"
}

# game_window_of_kind KIND: sets found to an open menu or box (KIND) of the game.
game_window_of_kind() {
    local window kind
    for window in $(x11_other_windows "$game_pid" "$wid"); do
        kind=box
        xwininfo -id "$window" 2>/dev/null | grep -q 'Override Redirect State: yes' && kind=menu
        [[ $kind == "$1" ]] && found=$window && return 0
    done
    return 1
}

# --- Menus and boxes with Down held: Down goes down in the same breath as the key that opens the
# menu or box, stays held inside it for a while, and is let go inside it or after it closed.
x11_log "menus and boxes with Down held for $menu_seconds s"
opened=0
end=$(($(now_ms) + menu_seconds * 1000))
while (($(now_ms) < end)); do
    close_game_windows
    timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
    # A fresh game each time, so that the pieces that land while Down is held never end it.
    xdotool key ctrl+n
    # The quit box, the Informacje and Gra menus, and a box from the Informacje menu.
    pick quit:ctrl+q:box menu-i:alt+i:menu menu-g:alt+g:menu about:alt+i:menu
    IFS=: read -r what opener kind <<<"$picked"
    xdotool keydown Down key "$opener"
    if ! wait_game_window "$kind" 5 >/dev/null; then
        xdotool keyup Down
        x11_fail "$what opened no $kind (seed $seed)"
    fi
    if [[ $what == about ]]; then
        # Either entry of the menu opens a box; the held Down may have moved between them.
        xdotool keyup Down key Return
        wait_game_window box 5 >/dev/null || x11_fail "Return in the Informacje menu opened no box (seed $seed)"
        xdotool keydown Down
    fi
    opened=$((opened + 1))
    # Long enough, now and then, for the X server's auto-repeat to start inside.
    sleep "0.$((RANDOM % 9))"
    ((RANDOM % 2)) && xdotool keyup Down
    close_game_windows
    xdotool keyup Down
    alive "the menus and boxes"
done
x11_log "opened and closed $opened menus and boxes"

# --- The game afterwards.
close_game_windows
timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window after the storm"
# The focus taken away paused the game.
x11_resume_if_paused
xdotool key ctrl+n
well_wait_lit 5 || x11_fail "Ctrl+N showed no piece after the storm"
# Speed 1 drops a piece one row every 500 ms.
rate=$(well_fall_rate "$game_pid" "$wid" 4000) || x11_fail "after the storm: $rate"
x11_log "after the storm the piece falls $rate rows/s (speed 1: 2 rows/s)"
awk -v r="$rate" 'BEGIN { exit !(r >= 1.5 && r <= 2.6) }' ||
    x11_fail "after the storm the piece falls $rate rows/s, not 2 rows/s (seed $seed)"

well_read
start=$well_left
xdotool key Left
well_wait_left "well_left <= start - well_pitch + 3 && well_left >= start - well_pitch - 3" 3 ||
    x11_fail "after the storm Left did not move the piece (first lit column $start, now $well_left)"

xdotool key ctrl+q
box=$(x11_wait_other_window "$game_pid" "$wid" 10) || x11_fail "Ctrl+Q opened no box after the storm"
timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
x11_expect_exit "$game_pid" "$x11_workdir/game.log"

reports=$(ls "$sanitizer_log".* 2>/dev/null || true)
[[ -z $reports ]] || x11_fail "sanitizer reports: $reports; $(cat "$sanitizer_log".*)"
x11_log "PASS: $flips focus changes, $restarts window manager restarts, $opened menus and boxes;" \
    "the game falls at speed 1, moves, quits with status 0, no sanitizer report"
