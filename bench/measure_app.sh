#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Figures of the game set beside those of a bare Qt window with one 1 ms timer (bare_qt_window),
# measured in the same run under Xvfb + openbox:
#   start-up   time until the window is mapped, until its first paint (as spadorn_probe reports it
#              with SPADORN_REPORT_STARTUP=1) and until the picture on the screen has settled;
#   idle       CPU share of one core over a quiet stretch with no game running, and VmRSS;
#   fast drop  game-timer events actually delivered per second while Down is held in a running
#              game (as spadorn_probe reports them with SPADORN_TICK_STATS=1) and the CPU time per
#              event, against the events of the bare window's 1 ms timer.
#
# usage: bench/measure_app.sh [BUILD_DIR (default build/release)]
# IDLE_SECONDS (10), DROP_SECONDS (10) and STARTUP_RUNS (3) change the lengths of the runs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${1:-$here/../build/release}
game=$build_dir/app/spadorn
# The game's window with counters: the self-reported first paint and tick rate come from it.
probe=$build_dir/app/tools/spadorn_probe
bare=$build_dir/app/tools/bare_qt_window
idle_seconds=${IDLE_SECONDS:-10}
drop_seconds=${DROP_SECONDS:-10}
startup_runs=${STARTUP_RUNS:-3}
game_caption='Vorlen`s Spadorn'
bare_caption=bare_qt_window
x11_name=measure
source "$here/../tests/e2e/x11_session.sh"

for binary in "$game" "$probe" "$bare"; do
    [[ -x $binary ]] || x11_fail "no $binary: build the release preset first (bash scripts/run.sh or cmake --build --preset release)"
done
clk_tck=$(getconf CLK_TCK)

# launch NAME BINARY CAPTION [VAR=VALUE...]: starts the program with those environment variables,
# waits for its window and sets pid, wid, log and launched_ms.
launch() {
    local name=$1 binary=$2 caption=$3
    shift 3
    log=$x11_workdir/$name.$RANDOM.log
    launched_ms=$(now_ms)
    x11_launch "$log" env "$@" "$binary"
    pid=$x11_last_pid
    wid=$(x11_find_window "$pid" "$caption" 30) || x11_fail "$name showed no window; output: $(cat "$log")"
}

finish() { x11_stop_pid "$pid"; }

median() {
    (($# > 0)) || { echo n/a; return; }
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# The measuring functions run in this shell, so that the exit trap knows every program they start,
# and leave their figures in result.

# startup NAME BINARY CAPTION: medians over the runs of "MAPPED_MS PAINT_MS SETTLED_MS".
startup() {
    local name=$1 binary=$2 caption=$3 run mapped=() painted=() settled=() deadline value shot
    for ((run = 0; run < startup_runs; run++)); do
        launch "$name" "$binary" "$caption" SPADORN_REPORT_STARTUP=1
        mapped+=($(($(now_ms) - launched_ms)))
        # The picture has settled when two screenshots in a row agree; the time is that of the first.
        shot=$x11_workdir/startup.ppm
        x11_screenshot "$shot.1"
        while :; do
            value=$(($(now_ms) - launched_ms))
            x11_screenshot "$shot.2"
            cmp -s "$shot.1" "$shot.2" && break
            mv "$shot.2" "$shot.1"
            ((value < 30000)) || break
        done
        settled+=("$value")
        deadline=$(($(now_ms) + 5000))
        value=
        while [[ -z $value ]] && (($(now_ms) < deadline)); do
            value=$(awk '/^startup-ms:/ { print $2; exit }' "$log")
            [[ -n $value ]] || sleep 0.05
        done
        [[ -n $value ]] && painted+=("$value")
        finish
    done
    result="$(median "${mapped[@]}") $(median "${painted[@]}") $(median "${settled[@]}")"
}

# idle NAME BINARY CAPTION [VAR=VALUE...]: "CPU_PERCENT RSS_MB" over a quiet stretch after start-up.
idle() {
    local name=$1 binary=$2 caption=$3 cpu0 cpu1 t0 t1
    shift 3
    launch "$name" "$binary" "$caption" "$@"
    sleep 2
    cpu0=$(proc_cpu_ticks "$pid") t0=$(now_ms)
    sleep "$idle_seconds"
    cpu1=$(proc_cpu_ticks "$pid") t1=$(now_ms)
    result=$(awk -v c=$((cpu1 - cpu0)) -v hz="$clk_tck" -v ms=$((t1 - t0)) -v rss="$(proc_rss_kb "$pid")" \
        'BEGIN { printf "%.1f %.1f\n", 100 * c / hz / (ms / 1000), rss / 1024 }')
    finish
}

# fast_drop NAME BINARY CAPTION HOLD_DOWN: "EVENTS_PER_S US_PER_EVENT CPU_PERCENT GAMES PLAYING_RATE" over
# DROP_SECONDS. With HOLD_DOWN=1 a game runs with Down held; an ended game is answered and a new
# one started at once, Down pressed anew.
fast_drop() {
    local name=$1 binary=$2 caption=$3 hold=$4 cpu0 cpu1 t0 t1 lines0 end games=0 box rates
    launch "$name" "$binary" "$caption" SPADORN_TICK_STATS=1
    timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window of $name"
    sleep 1
    if ((hold)); then
        xdotool key ctrl+n
        games=1
        xdotool keydown Down
    fi
    sleep 0.5
    lines0=$(grep -c '^tick-stats:' "$log" || true)
    cpu0=$(proc_cpu_ticks "$pid") t0=$(now_ms)
    end=$((t0 + drop_seconds * 1000))
    while (($(now_ms) < end)); do
        # At one row a millisecond a game lasts well under a second: restart it as soon as it ends.
        sleep 0.05
        ((hold)) || continue
        box=$(x11_other_windows "$pid" "$wid" | head -n1)
        if [[ -n $box ]]; then
            xdotool keyup Down
            timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
            xdotool key Return
            timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null || true
            xdotool key ctrl+n
            xdotool keydown Down
            games=$((games + 1))
        fi
    done
    cpu1=$(proc_cpu_ticks "$pid") t1=$(now_ms)
    ((hold)) && xdotool keyup Down
    # Whole seconds only: the report after the one that was running at the start, up to the last.
    rates=$(awk -v from=$((lines0 + 2)) '/^tick-stats:/ && ++n >= from { print $2 }' "$log")
    # The game's probe also reports the rate kept while a game was playing, without the moments
    # between two games: "running-ticks: GAPS MS", running totals.
    running=$(awk -v from=$((lines0 + 1)) '/^running-ticks:/ && ++n >= from { if (!g0) { g0 = $2; m0 = $3 } g = $2; m = $3 }
        END { if (m > m0) printf "%.0f", 1000 * (g - g0) / (m - m0) }' "$log")
    result=$(awk -v rates="$rates" -v running="$running" -v c=$((cpu1 - cpu0)) -v hz="$clk_tck" -v ms=$((t1 - t0)) -v games="$games" 'BEGIN {
        n = split(rates, r, "\n"); sum = 0
        for (i = 1; i <= n; i++) sum += r[i]
        cpu = c / hz; share = 100 * cpu / (ms / 1000)
        if (n == 0 || sum == 0) { printf "n/a n/a %.1f %d n/a\n", share, games; exit }
        rate = sum / n
        printf "%.0f %.1f %.1f %d %s\n", rate, 1e6 * cpu / (rate * ms / 1000), share, games, (running == "" ? "-" : running)
    }')
    finish
}

x11_start 1024x768x24
x11_log "start-up, $startup_runs runs each"
startup game "$probe" "$game_caption"
read -r g_map g_paint g_settle <<<"$result"
startup bare "$bare" "$bare_caption"
read -r b_map b_paint b_settle <<<"$result"
x11_log "idle, $idle_seconds s each"
idle game "$game" "$game_caption"
read -r g_cpu g_rss <<<"$result"
idle bare "$bare" "$bare_caption"
read -r b_cpu b_rss <<<"$result"
idle bare-no-timer "$bare" "$bare_caption" BARE_WINDOW_NO_TIMER=1
read -r n_cpu n_rss <<<"$result"
x11_log "fast drop, $drop_seconds s each"
fast_drop game "$probe" "$game_caption" 1
read -r g_rate g_us g_share g_games g_running <<<"$result"
fast_drop bare "$bare" "$bare_caption" 0
read -r b_rate b_us b_share _ _ <<<"$result"

row() { printf '%-46s %14s %14s %14s\n' "$@"; }
echo
row "figure" "game" "bare window" "bare, no timer"
row "----------------------------------------------" "--------------" "--------------" "--------------"
row "start-up: window mapped (ms, median)" "$g_map" "$b_map" "-"
row "start-up: first paint, self-reported (ms)" "$g_paint" "$b_paint" "-"
row "start-up: picture settled on screen (ms)" "$g_settle" "$b_settle" "-"
row "idle ${idle_seconds} s: CPU of one core (%)" "$g_cpu" "$b_cpu" "$n_cpu"
row "idle: VmRSS (MB)" "$g_rss" "$b_rss" "$n_rss"
row "fast drop: timer events per second" "$g_rate" "$b_rate" "-"
row "fast drop: ticks per second while playing" "$g_running" "$b_rate" "-"
row "fast drop: CPU per timer event (us)" "$g_us" "$b_us" "-"
row "fast drop: CPU of one core (%)" "$g_share" "$b_share" "-"
echo
echo "Fast drop: ${drop_seconds} s with Down held, $g_games game(s) started; the bare window's 1 ms timer runs alone."
if [[ " $g_paint $b_paint $g_rate $b_rate " == *" n/a "* ]]; then
    echo "n/a: a program reported no figure on stderr (tick-stats or startup-ms lines)."
fi
