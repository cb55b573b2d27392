#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed game on a bare X server, with nothing but xvfb-run and xdotool beside the
# package: it opens a window under its exact caption, and Ctrl+Q answered with Return ends it
# with status 0. Made to run inside the clean-room chroot (run it under xvfb-run).
#
# usage: installed_smoke.sh GAME_BINARY CAPTION
set -euo pipefail

game=${1:?usage: installed_smoke.sh GAME_BINARY CAPTION}
caption=${2:?usage: installed_smoke.sh GAME_BINARY CAPTION}
log=$(mktemp)
fail() { echo "installed_smoke: FAIL: $*; game output: $(tail -n 20 "$log")" >&2; exit 1; }
now_ms() { date +%s%3N; }

# wait_window PID TIMEOUT_MS [EXCEPT_WID]: a visible window of PID other than EXCEPT_WID.
wait_window() {
    local deadline=$(($(now_ms) + $2)) wid
    while (($(now_ms) < deadline)); do
        kill -0 "$1" 2>/dev/null || return 1
        for wid in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
            [[ $wid == "${3:-}" ]] || { echo "$wid"; return 0; }
        done
        sleep 0.05
    done
    return 1
}

"$game" >"$log" 2>&1 &
pid=$!
wid=$(wait_window "$pid" 30000) || fail "no window within 30 s"
deadline=$(($(now_ms) + 5000))
until [[ $(xdotool getwindowname "$wid") == "$caption" ]]; do
    (($(now_ms) < deadline)) || fail "the window's caption is \"$(xdotool getwindowname "$wid")\", not \"$caption\""
    sleep 0.05
done
echo "installed_smoke: window $wid, caption \"$(xdotool getwindowname "$wid")\""

# Without a window manager the window gets the keyboard only when given the focus.
xdotool windowfocus --sync "$wid"
xdotool key ctrl+q
box=$(wait_window "$pid" 5000 "$wid") || fail "Ctrl+Q opened no box"
xdotool windowfocus --sync "$box"
xdotool key Return

deadline=$(($(now_ms) + 10000))
while kill -0 "$pid" 2>/dev/null; do
    (($(now_ms) < deadline)) || { kill -KILL "$pid"; fail "the game still runs 10 s after the box was answered"; }
    sleep 0.05
done
status=0
wait "$pid" || status=$?
((status == 0)) || fail "the game ended with status $status"
echo "installed_smoke: PASS: Ctrl+Q and Return ended the game with status 0"
