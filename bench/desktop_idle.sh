#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle CPU and resident memory of the game beside a bare Qt window with one 16 ms timer
# (bare_qt_window), under each desktop of scripts/lib/desktops.sh, each on its own Xvfb display.
# Per desktop and round: the bare window and the game (in turn first), each started alone, left
# to settle for SETTLE_SECONDS, then measured over IDLE_SECONDS (CPU share of one core, all
# threads, from the scheduler's nanosecond run times; VmRSS at the end). Prints one line per
# desktop and program with the medians over ROUNDS (lowest and highest CPU in brackets), then
#   RATIO desktop=<name> idle_cpu=<game/bare> rss=<game/bare>
#
# usage: bench/desktop_idle.sh [BUILD_DIR (default build/release)] [DESKTOP...]
# ROUNDS (3), SETTLE_SECONDS (3) and IDLE_SECONDS (10) change the runs. TOGETHER=1 runs the two
# side by side in each round and measures them over the same seconds: what else loads the
# machine then weighs on both alike.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${1:-$here/../build/release}
shift || true
game=$build_dir/app/spadorn
bare=$build_dir/bench/tools/bare_qt_window
rounds=${ROUNDS:-3}
settle_seconds=${SETTLE_SECONDS:-3}
idle_seconds=${IDLE_SECONDS:-10}
together=${TOGETHER:-0}

[[ -x $game && -x $bare ]] || { echo "desktop_idle: build $game and $bare first" >&2; exit 1; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# spread PROGRAM: the lowest and highest idle CPU of PROGRAM over the rounds, "LOW-HIGH".
spread() { awk -v p="$1" '$1 == p { v = $2 + 0; if (n++ == 0 || v < lo) lo = v; if (v > hi) hi = v } END { printf "%.2f-%.2f", lo, hi }' "$x11_workdir/figures"; }

# measure_together FIRST SECOND: one round with both programs running, measured over the same
# seconds, so that the machine's other load weighs on both alike.
measure_together() {
    local program pids=() before=() after=() t0 t1 i
    for program in "$@"; do
        if [[ $program == bare ]]; then desktop_launch "$x11_workdir/$program.log" "$bare"
        else desktop_launch "$x11_workdir/$program.log" "$game"; fi
        pids+=("$x11_last_pid" "${desktop_waitable_pid:-}")
    done
    sleep "$settle_seconds"
    for i in 0 2; do
        kill -0 "${pids[i]}" 2>/dev/null || x11_fail "${*:i/2+1:1} ended"
        before+=("$(proc_cpu_ns "${pids[i]}")")
    done
    t0=$(now_us)
    sleep "$idle_seconds"
    for i in 0 2; do after+=("$(proc_cpu_ns "${pids[i]}")"); done
    t1=$(now_us)
    for i in 0 1; do
        awk -v p="${*:i+1:1}" -v ns=$((after[i] - before[i])) -v us=$((t1 - t0)) -v rss="$(proc_rss_kb "${pids[i * 2]}")" \
            'BEGIN { printf "%s %.2f %d\n", p, ns / 10 / us, rss }' >>"$x11_workdir/figures"
    done
    for i in 0 1 2 3; do [[ -z ${pids[i]} ]] || x11_stop_pid "${pids[i]}"; done
}

# measure_desktop NAME: runs in a subshell of its own, so that its EXIT trap stops its desktop.
measure_desktop() (
    x11_name=desktop_idle_$1
    source "$here/../scripts/lib/real_window.sh"
    source "$here/../scripts/lib/desktops.sh"
    desktop_start "$1" 2>/dev/null
    local round program pid cpu rss
    for ((round = 1; round <= rounds; round++)); do
        # Each goes first in every other round, so that a load that rises or falls over the
        # rounds weighs on both alike.
        local order=(bare game)
        ((round % 2)) || order=(game bare)
        if ((together)); then
            measure_together "${order[@]}"
            continue
        fi
        for program in "${order[@]}"; do
            if [[ $program == bare ]]; then desktop_launch "$x11_workdir/$program.log" "$bare"
            else desktop_launch "$x11_workdir/$program.log" "$game"; fi
            pid=$x11_last_pid
            sleep "$settle_seconds"
            kill -0 "$pid" 2>/dev/null || x11_fail "$program ended: $(tail -n 5 "$x11_workdir/$program.log")"
            cpu=$(proc_cpu_share "$pid" "$idle_seconds")
            rss=$(proc_rss_kb "$pid")
            echo "$program $cpu $rss" >>"$x11_workdir/figures"
            x11_stop_pid "$pid"
            [[ -z ${desktop_waitable_pid:-} ]] || x11_stop_pid "$desktop_waitable_pid"
        done
    done
    local bare_cpu bare_rss game_cpu game_rss
    bare_cpu=$(awk '$1 == "bare" { print $2 }' "$x11_workdir/figures" | median)
    bare_rss=$(awk '$1 == "bare" { print $3 }' "$x11_workdir/figures" | median)
    game_cpu=$(awk '$1 == "game" { print $2 }' "$x11_workdir/figures" | median)
    game_rss=$(awk '$1 == "game" { print $3 }' "$x11_workdir/figures" | median)
    printf '%-15s bare  idle_cpu=%5.2f %% (%s)  rss=%6.1f MB\n' "$1" "$bare_cpu" "$(spread bare)" "$(awk -v k="$bare_rss" 'BEGIN { print k / 1024 }')"
    printf '%-15s game  idle_cpu=%5.2f %% (%s)  rss=%6.1f MB\n' "$1" "$game_cpu" "$(spread game)" "$(awk -v k="$game_rss" 'BEGIN { print k / 1024 }')"
    awk -v d="$1" -v bc="$bare_cpu" -v gc="$game_cpu" -v br="$bare_rss" -v gr="$game_rss" \
        'BEGIN { printf "RATIO desktop=%s idle_cpu=%.2f rss=%.2f\n", d, (bc > 0 ? gc / bc : 0), gr / br }'
)

desktops=("$@")
if ((${#desktops[@]} == 0)); then
    source "$here/../scripts/lib/desktops.sh"
    desktops=("${desktop_names[@]}")
fi
for desktop in "${desktops[@]}"; do
    measure_desktop "$desktop"
done
