#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Key to pixels: how long a key takes to reach the screen in the game and in a bare Qt window
# (bare_qt_window, which repaints one cell on a key press), side by side. key_to_pixels sends Left
# and Right by turns through XTest and times each to the X server's next DAMAGE report. Each key
# goes a set delay after the drawing of a tick has ended, 0-15 ms and 16-31 ms by turns. The game
# is spadorn_probe (the game's window in a game that never ends), beside the bare window in the
# same rhythm:
#   speed1    the game at its slowest level (a tick every 500 ms), beside bare500ms, the bare
#             window repainting a second square on its own every 500 ms (SPADORN_TICK_MS);
#   speed10   the fastest level (50 ms), beside bare50ms;
#   fastdrop  Down held (a row every 16 ms), delays 0-15 ms, beside baredrop, the bare window's
#             square falling a cell every 16 ms while Down is held.
# On a virtual machine a key that comes after half a second of quiet is slower to show in any
# program (up to 10-13 ms, in about one key in twenty): hence the bare window in the same rhythm.
# The programs run alternately, several rounds each, once on Xvfb (1280x1024) + openbox and once
# as Wayland clients of weston nested in that Xvfb (keys to weston's X window, the DAMAGE reports
# of that window). The keyboard's auto-repeat is off meanwhile.
#
# It prints, per platform, program and range of delays, the number of keys, median, p95, mean and
# spread (lowest-highest) in ms, and the keys not timed: those that showed nothing within 300 ms,
# and those that the game found changing nothing (a key that comes just as a piece has landed;
# the probe notes them, SPADORN_PROBE_KEYS); then for each platform and pair, over all its keys,
#   KEYS <platform> <speed1|speed10|fastdrop> median_ms=<game - bare> p95_ms=<game - bare>
#
# usage: bench/key_latency.sh [BUILD_DIR (default build/release)]
# GAME_DIR (BUILD_DIR) is where the game's probe is taken from, to measure another build of the game
# with the same tools. KEY_ROUNDS (3), KEY_COUNT (64 keys a run; half of it at speed 1, where a key
# waits for a tick) and KEY_PLATFORMS ("x11 wayland") change the runs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${1:-$here/../build/release}
game_dir=${GAME_DIR:-$build_dir}
probe=$game_dir/bench/tools/spadorn_probe
bare=$build_dir/bench/tools/bare_qt_window
keys=$build_dir/bench/tools/key_to_pixels
rounds=${KEY_ROUNDS:-3}
count=${KEY_COUNT:-64}
platforms=${KEY_PLATFORMS:-x11 wayland}
bare_caption=bare_qt_window
x11_name=key_latency
source "$here/../scripts/lib/real_window.sh"
game_caption=$x11_game_caption

for binary in "$probe" "$bare" "$keys"; do
    [[ -x $binary ]] || x11_fail "no $binary: build the release preset first (cmake --build --preset release)"
done

x11_start 1280x1024x24
sleep 1
xset r off
echo "load before: $(uptime)"
samples=$x11_workdir/samples

# wait_for_log LOG PATTERN TIMEOUT_S: polls a program's output for an extended regular expression.
wait_for_log() {
    local deadline=$(($(now_ms) + $3 * 1000))
    until grep -Eq "$2" "$1" 2>/dev/null; do
        (($(now_ms) < deadline)) || return 1
        sleep 0.05
    done
}

# Wayland: a weston in a window of the Xvfb, the kiosk shell (the client fills it; no panel, no
# clock); sets weston_wid and the socket the clients use.
start_weston() {
    local deadline
    weston_socket=spadorn-keys-$$
    x11_launch "$x11_workdir/weston.log" weston --backend=x11-backend.so --width=1024 --height=768 \
        --socket="$weston_socket" --idle-time=0 --shell=kiosk-shell.so --use-pixman
    weston_pid=$x11_last_pid
    deadline=$(($(now_ms) + 20000))
    weston_wid=
    # weston names its X window in its log once the output is up.
    until [[ -n $weston_wid && -S $XDG_RUNTIME_DIR/$weston_socket ]]; do
        kill -0 "$weston_pid" 2>/dev/null || x11_fail "weston ended at start: $(tail -n 20 "$x11_workdir/weston.log")"
        (($(now_ms) < deadline)) || x11_fail "weston showed no window"
        weston_wid=$(sed -n 's/.*x11 output .*window id \([0-9]*\).*/\1/p' "$x11_workdir/weston.log" | head -n1)
        sleep 0.05
    done
    timeout 10 xdotool windowactivate --sync "$weston_wid" || x11_fail "could not activate weston's window"
}

# launch PLATFORM NAME BINARY CAPTION READY_PATTERN [VAR=VALUE...]: starts a program, waits for its
# window (X11) or for its first report (Wayland) and for READY_PATTERN in its output; sets pid.
launch() {
    local platform=$1 name=$2 binary=$3 caption=$4 ready=$5 log=$x11_workdir/$2.$RANDOM.log
    shift 5
    if [[ $platform == x11 ]]; then
        x11_launch_window "$log" "$caption" env SPADORN_TICK_STATS=1 "$@" "$binary"
        timeout 10 xdotool windowactivate --sync "$x11_window" || x11_fail "could not activate $name"
    else
        x11_launch "$log" env SPADORN_TICK_STATS=1 QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$weston_socket" "$@" "$binary"
    fi
    pid=$x11_last_pid
    wait_for_log "$log" "$ready" 20 || x11_fail "$name did not get ready: $(tail -n 20 "$log")"
}

# run PLATFORM CONFIG AFTER COUNT [key_to_pixels options]: one run of key_to_pixels; its samples are
# added to the file of that platform and configuration.
run_keys() {
    local platform=$1 config=$2 after=$3 n=$4 damage=() attempt
    shift 4
    [[ $platform == wayland ]] && damage=(--damage "$weston_wid")
    # A window that has only just been mapped may miss its first keys: a few keys first until one shows.
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        "$keys" --after key --delays 40-40 --count 2 "${damage[@]}" | grep -q latency_us && break
    done
    "$keys" --after "$after" --count "$n" "${damage[@]}" "$@" | sed "s/^/$config /" >>"$samples.$platform"
}

# game PLATFORM: the game at speed 1 and 10, then in a fast drop, one program each.
measure_game() {
    local platform=$1 speed nothing
    for speed in 1 10; do
        nothing=$x11_workdir/changed-nothing.$platform.$speed
        launch "$platform" "speed$speed" "$probe" "$game_caption" 'ticks=[1-9]' SPADORN_PROBE_SPEED=$speed \
            SPADORN_PROBE_KEYS="$nothing"
        run_keys "$platform" "speed$speed" tick $((speed == 1 ? count / 2 : count)) --changed-nothing "$nothing"
        x11_stop_pid "$pid"
    done
    nothing=$x11_workdir/changed-nothing.$platform.fastdrop
    launch "$platform" fastdrop "$probe" "$game_caption" 'ticks=[1-9][0-9]' SPADORN_PROBE_KEYS="$nothing"
    run_keys "$platform" fastdrop tick "$count" --delays 0-15 --hold Down --changed-nothing "$nothing"
    x11_stop_pid "$pid"
}

# bare PLATFORM: the bare window drawing every 500 ms and every 50 ms, as the game at speed 1 and 10,
# then with Down held, as the game in a fast drop.
measure_bare() {
    local period
    for period in 500 50; do
        launch "$1" "bare${period}ms" "$bare" "$bare_caption" 'ticks=[1-9]' SPADORN_TICK_MS=$period
        run_keys "$1" "bare${period}ms" tick $((period == 500 ? count / 2 : count))
        x11_stop_pid "$pid"
    done
    launch "$1" baredrop "$bare" "$bare_caption" 'ticks=[1-9]'
    run_keys "$1" baredrop tick "$count" --delays 0-15 --hold Down
    x11_stop_pid "$pid"
}

# summary FILE CONFIG FIRST LAST: "N MEDIAN P95 MEAN LOWEST HIGHEST MISSES" of the keys sent FIRST
# to LAST ms after a drawing (ms).
summary() {
    awk -v config="$2" -v first="$3" -v last="$4" '
        $1 == config { split($3, d, "="); if (d[2] < first || d[2] > last) next
            if ($4 == "miss" || $4 == "nothing") { misses++; next } split($4, l, "="); v[++n] = l[2] / 1000; sum += l[2] / 1000 }
        END {
            if (n == 0) { printf "0 nan nan nan nan nan %d\n", misses; exit }
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            p = int(0.95 * n + 0.999999); if (p < 1) p = 1
            printf "%d %.2f %.2f %.2f %.2f %.2f %d\n", n, median, v[p], sum / n, v[1], v[n], misses + 0 }' "$1"
}

for platform in $platforms; do
    : >"$samples.$platform"
    [[ $platform == wayland ]] && start_weston
    for ((round = 1; round <= rounds; round++)); do
        x11_log "$platform: round $round of $rounds"
        if ((round % 2)); then
            measure_game "$platform"
            measure_bare "$platform"
        else
            measure_bare "$platform"
            measure_game "$platform"
        fi
    done
    [[ $platform == wayland ]] && x11_stop_pid "$weston_pid"
done
xset r on
echo "load after: $(uptime)"

row() { printf '%-8s %-10s %-9s %5s %8s %8s %8s %17s %6s\n' "$@"; }
declare -A figures
for platform in $platforms; do
    echo
    echo "$platform: key to pixels (ms), $rounds rounds"
    row platform program "after(ms)" keys median p95 mean "[lowest-highest]" misses
    for config in speed1 bare500ms speed10 bare50ms fastdrop baredrop; do
        ranges="0-15 16-31 0-31"
        [[ $config == *drop ]] && ranges=0-15
        for range in $ranges; do
            read -r n median p95 mean lo hi misses <<<"$(summary "$samples.$platform" "$config" "${range%-*}" "${range#*-}")"
            row "$platform" "$config" "$range" "$n" "$median" "$p95" "$mean" "[$lo-$hi]" "$misses"
            figures[$platform.$config]="$median $p95"
        done
    done
done
echo

# The game less the bare window in the same rhythm, over all the keys of each.
for platform in $platforms; do
    for pair in speed1:bare500ms speed10:bare50ms fastdrop:baredrop; do
        read -r game_median game_p95 <<<"${figures[$platform.${pair%:*}]}"
        read -r bare_median bare_p95 <<<"${figures[$platform.${pair#*:}]}"
        awk -v platform="$platform" -v pair="${pair%:*}" -v gm="$game_median" -v gp="$game_p95" -v bm="$bare_median" \
            -v bp="$bare_p95" 'BEGIN { printf "KEYS %s %s median_ms=%+.2f p95_ms=%+.2f\n", platform, pair, gm - bm, gp - bp }'
    done
done
