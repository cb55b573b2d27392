#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's figures beside those of a bare Qt window with one 1 ms timer (bare_qt_window), both run
# on one Xvfb + openbox display, alternately, for several paired rounds (the game first in odd
# rounds, the bare window first in even ones), so that the load of the machine falls on both alike.
# Each round measures, for the game and for the bare window:
#   settled    ms from the launch until the last drawing on the screen (damage_watch);
#   idle       CPU share of one core over a quiet stretch after start-up (all threads), and VmRSS;
#              both the medians of SETTLE_LAUNCHES (3) launches, the game's and the bare window's
#              taken by turns: single launches of one program differ by more than the two do;
#              and the idle floor, the lowest share of a single second in those launches: the
#              machine's own spells of load (seconds to a minute long, on a virtual machine up to
#              half as much again, in either program) only ever add to a second's share;
#   fast drop  with Down held, whole ticks per second, CPU µs per tick (the process's own figure,
#              all threads) and µs of the X server's CPU per tick. The game is spadorn_probe: the
#              game's window running a game that never ends; the bare window just counts its timer.
#              The keyboard's auto-repeat is off meanwhile (xset r off): Xvfb spends 4 to 17 ms of
#              CPU a second repeating a held key, with or without any client, which would swamp
#              the programs' own X server time; the game keeps its 1 ms interval from the one
#              press. AUTOREPEAT=1 keeps the repeat on.
# It prints medians and spread (lowest-highest) of every figure, the paired ratios game/bare, and
# as its last line:
#   RATIOS fastdrop_rows_per_s=<game ticks per second / 1000> cpu_per_tick=<game/bare>
#          xserver_per_tick_us=<µs> idle_cpu=<game/bare, idle floors> rss=<game/bare> settled=<game/bare>
#          key_to_pixels_ms=... key_to_pixels_p95_ms=... fastdrop_slide_ms=...
# (one line). Ratios are medians of the per-round ratios; the key figures come from
# bench/key_latency.sh, whose tables are printed before the game's.
#
# usage: bench/measure_app.sh [BUILD_DIR (default build/release)]
# ROUNDS (5), SETTLE_LAUNCHES (3), IDLE_SECONDS (5) and DROP_SECONDS (6) change the number and
# length of the runs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${1:-$here/../build/release}
game=$build_dir/app/spadorn
probe=$build_dir/bench/tools/spadorn_probe
bare=$build_dir/bench/tools/bare_qt_window
watch=$build_dir/bench/tools/damage_watch
rounds=${ROUNDS:-5}
settle_launches=${SETTLE_LAUNCHES:-3}
idle_seconds=${IDLE_SECONDS:-5}
drop_seconds=${DROP_SECONDS:-6}
autorepeat=${AUTOREPEAT:-0}
bare_caption=bare_qt_window
x11_name=measure
source "$here/../scripts/lib/real_window.sh"
game_caption=$x11_game_caption

for binary in "$game" "$probe" "$bare" "$watch"; do
    [[ -x $binary ]] || x11_fail "no $binary: build the release preset first (cmake --build --preset release)"
done

# task_cpu_ns PID: CPU time of all the live threads of a process, in ns.
task_cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }

# launch NAME BINARY CAPTION [VAR=VALUE...]: starts the program with those environment variables and
# waits for its window (x11_launch_window); sets pid, wid, log and launched_ms.
launch() {
    local name=$1 binary=$2 caption=$3
    shift 3
    log=$x11_workdir/$name.$RANDOM.log
    x11_launch_window "$log" "$caption" env "$@" "$binary"
    pid=$x11_last_pid wid=$x11_window launched_ms=$x11_launched_ms
}

# launch_settled NAME BINARY CAPTION: launches the program as launch does and sets settled, the ms
# from the launch until the last drawing on the screen within 3 s.
launch_settled() {
    local name=$1 binary=$2 caption=$3 watch_log=$x11_workdir/damage.log watch_pid last
    "$watch" 3 >"$watch_log" 2>&1 &
    watch_pid=$!
    x11_pids+=("$watch_pid")
    until grep -q watching "$watch_log" 2>/dev/null; do sleep 0.01; done
    launch "$name" "$binary" "$caption"
    wait "$watch_pid" || x11_fail "damage_watch failed: $(cat "$watch_log")"
    last=$(awk -F'last_ms=' '/^damage: count=/ { print $2 }' "$watch_log")
    settled=$((last - launched_ms))
}

# startup_idle NAME BINARY CAPTION: "SETTLED_MS IDLE_CPU_PERCENT RSS_MB LOWEST_SECOND_PERCENT".
startup_idle() {
    local cpu0 cpu1 t0 t1 c ms second lowest=
    launch_settled "$@"
    cpu0=$(task_cpu_ns "$pid") t0=$(now_ms)
    c=$cpu0 ms=$t0
    for ((second = 0; second < idle_seconds; second++)); do
        sleep 1
        cpu1=$(task_cpu_ns "$pid") t1=$(now_ms)
        lowest=$(awk -v c=$((cpu1 - c)) -v ms=$((t1 - ms)) -v low="$lowest" \
            'BEGIN { share = 100 * c / 1e6 / ms; printf "%.3f\n", (low == "" || share < low) ? share : low }')
        c=$cpu1 ms=$t1
    done
    result=$(awk -v c=$((cpu1 - cpu0)) -v ms=$((t1 - t0)) -v rss="$(proc_rss_kb "$pid")" -v settled="$settled" \
        -v lowest="$lowest" 'BEGIN { printf "%d %.2f %.1f %s\n", settled, 100 * c / 1e6 / ms, rss / 1024, lowest }')
    x11_stop_pid "$pid"
}

# probe_line LOG: the last "probe:" line's "TICKS CPU_US MS RUNNING_MS". RUNNING_MS counts only the
# time while a game ran, leaving out the moments between two games.
probe_line() {
    awk '/^probe: / { delete v; for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
            line = v["ticks"] " " v["cpu_us"] " " v["ms"] " " v["running_ms"] }
        END { print line }' "$1"
}

# fast_drop NAME BINARY CAPTION: "TICKS_PER_S CPU_US_PER_TICK XSERVER_US_PER_TICK" with Down held.
fast_drop() {
    local name=$1 binary=$2 caption=$3 x0 x1 t0 t1 ticks0 cpu0 ms0 run0 ticks1 cpu1 ms1 run1
    launch "$name" "$binary" "$caption" SPADORN_TICK_STATS=1
    timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window of $name"
    ((autorepeat)) || xset r off
    xdotool keydown Down
    # The probe starts its never-ending game half a second after start-up.
    sleep 1.5
    read -r ticks0 cpu0 ms0 run0 <<<"$(probe_line "$log")"
    x0=$(task_cpu_ns "$xvfb_pid") t0=$(now_ms)
    sleep "$drop_seconds"
    read -r ticks1 cpu1 ms1 run1 <<<"$(probe_line "$log")"
    x1=$(task_cpu_ns "$xvfb_pid") t1=$(now_ms)
    xdotool keyup Down
    xset r on
    [[ -n $ticks0 && -n $ticks1 ]] || x11_fail "$name reported no probe lines: $(cat "$log")"
    # The X server's time is read over the script's own stretch, the ticks over the probe's.
    result=$(awk -v dt=$((ticks1 - ticks0)) -v dc=$((cpu1 - cpu0)) -v dms=$((ms1 - ms0)) -v drun=$((run1 - run0)) \
        -v dx=$((x1 - x0)) -v wall=$((t1 - t0)) 'BEGIN {
        printf "%.1f %.2f %.2f\n", 1000 * dt / drun, dc / dt, dx / 1000 / (dt * wall / dms)
    }')
    x11_stop_pid "$pid"
}

# stats VALUE...: "MEDIAN LOWEST HIGHEST".
stats() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.6g %.6g %.6g\n", m, v[1], v[NR] }'
}

median_of() { read -r m _ <<<"$(stats $1)"; echo "$m"; }

# ratios GAME_VALUES BARE_VALUES: the per-round ratios, one a line.
ratios() { paste <(printf '%s\n' $1) <(printf '%s\n' $2) | awk '{ printf "%.4f\n", ($2 == 0 ? 0 : $1 / $2) }'; }

x11_start 1024x768x24
xvfb_pid=${x11_pids[0]}
# A window manager that has only just come up sometimes leaves a new window unmapped.
sleep 1
echo "load before: $(uptime)"
declare -A values
add() { values[$1]="${values[$1]:-} $2"; }

# start_once PREFIX NAME BINARY CAPTION: one launch's settled, idle and VmRSS figures, kept for the
# round's medians; the settled figure also under PREFIX_single.
start_once() {
    startup_idle "$2" "$3" "$4"
    read -r s c r l <<<"$result"
    add "${1}_round_settled" "$s"; add "${1}_round_idle" "$c"; add "${1}_round_rss" "$r"; add "${1}_round_floor" "$l"
    add "${1}_single" "$s"
}

# measure PREFIX NAME WINDOW_BINARY FAST_DROP_BINARY CAPTION: one program's figures of a round,
# recorded under PREFIX (g for the game, b for the bare window).
measure() {
    local prefix=$1 name=$2 binary=$3 drop_binary=$4 caption=$5 figure
    start_once "$prefix" "$name" "$binary" "$caption"
    # This round's figures of the start: the medians of the program's launches in it.
    for figure in settled idle rss; do
        add "${prefix}_$figure" "$(median_of "${values[${prefix}_round_$figure]}")"
        values[${prefix}_round_$figure]=
    done
    # The idle floor: the lowest second of them all.
    read -r _ lowest _ <<<"$(stats ${values[${prefix}_round_floor]})"
    add "${prefix}_floor" "$lowest"
    values[${prefix}_round_floor]=
    fast_drop "$name" "$drop_binary" "$caption"
    read -r t u x <<<"$result"
    add "${prefix}_rate" "$t"; add "${prefix}_cpu" "$u"; add "${prefix}_x" "$x"
}
measure_game() { measure g game "$game" "$probe" "$game_caption"; }
measure_bare() { measure b bare "$bare" "$bare" "$bare_caption"; }
start_game() { start_once g game "$game" "$game_caption"; }
start_bare() { start_once b bare "$bare" "$bare_caption"; }

for ((round = 1; round <= rounds; round++)); do
    x11_log "round $round of $rounds"
    # The launches but the last, by turns; the last goes with the fast drop.
    for ((n = 1; n < settle_launches; n++)); do
        if ((round % 2)); then start_game; start_bare; else start_bare; start_game; fi
    done
    if ((round % 2)); then
        measure_game
        measure_bare
    else
        measure_bare
        measure_game
    fi
done
echo "load after: $(uptime)"
"$here/key_latency.sh" "$build_dir" | tee "$x11_workdir/keys.txt" | sed '$d'
((autorepeat)) && echo "keyboard auto-repeat on during the fast drop" || echo "keyboard auto-repeat off during the fast drop"

row() { printf '%-40s %-24s %-24s %-24s\n' "$@"; }
cell() { read -r m lo hi <<<"$(stats $1)"; printf '%s [%s-%s]' "$m" "$lo" "$hi"; }
ratio_cell() { cell "$(ratios "$1" "$2")"; }

echo
echo "$rounds paired rounds; median [lowest-highest]; ratios are medians of the per-round ratios;"
echo "settled and idle: each round's figures are the medians of its $settle_launches launches of each program;"
echo "idle floor: the lowest share of a single second in them"
# figure_row CAPTION KEY: the game's, the bare window's and their ratios' figures recorded under KEY.
figure_row() {
    row "$1" "$(cell "${values[g_$2]}")" "$(cell "${values[b_$2]}")" "$(ratio_cell "${values[g_$2]}" "${values[b_$2]}")"
}
row "figure" "game" "bare window" "game/bare"
figure_row "settled picture after launch (ms)" settled
row "  single launches (ms)" "$(cell "${values[g_single]}")" "$(cell "${values[b_single]}")"
figure_row "idle ${idle_seconds} s: CPU of one core (%)" idle
figure_row "idle floor: lowest second (%)" floor
figure_row "idle: VmRSS (MB)" rss
figure_row "fast drop: ticks per second" rate
figure_row "fast drop: CPU per tick (us)" cpu
figure_row "fast drop: X server CPU per tick (us)" x
echo
printf 'RATIOS fastdrop_rows_per_s=%.3f cpu_per_tick=%.2f xserver_per_tick_us=%.1f idle_cpu=%.2f rss=%.2f settled=%.2f %s\n' \
    "$(awk -v r="$(median_of "${values[g_rate]}")" 'BEGIN { print r / 1000 }')" \
    "$(median_of "$(ratios "${values[g_cpu]}" "${values[b_cpu]}")")" \
    "$(median_of "${values[g_x]}")" \
    "$(median_of "$(ratios "${values[g_floor]}" "${values[b_floor]}")")" \
    "$(median_of "$(ratios "${values[g_rss]}" "${values[b_rss]}")")" \
    "$(median_of "$(ratios "${values[g_settled]}" "${values[b_settled]}")")" "$(tail -n1 "$x11_workdir/keys.txt" | sed 's/^KEYS //')"
