#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a player feels of the game, beside a bare Qt window that does with its timers what the
# game's window does and nothing more (bare_qt_window: a 16 ms timer that only counts, like the
# game's layout timer, and while Down is held a square that falls a cell every 16 ms), both on
# one Xvfb + openbox display, alternately, for ROUNDS paired rounds (the game first in odd
# rounds, the bare window in even ones), so that the load of the machine falls on both alike.
# Each round measures, for each of the two programs:
#   start-up   SETTLE_LAUNCHES (3) launches, the two programs by turns: ms from the launch until
#              the last drawing on the screen (damage_watch), and the paints of the play area:
#              bursts of drawing reports (no report for 2 ms ends one) that lie inside the
#              program's window and touch the well (the bare window: anywhere in it);
#   idle       in the last launch, IDLE_SECONDS (10) with no game running, then, in the game
#              only, as long again with a game started and paused (Ctrl+N, Ctrl+P): CPU share of
#              one core (all threads, the scheduler's ns), wakeups a second (voluntary context
#              switches of all threads), the drawings meanwhile (none is expected), and VmRSS
#              after the first stretch;
#   fast drop  Down held for DROP_SECONDS (5): the game is spadorn_probe, the game's window in a
#              game that never ends, which notes each game timer event that moved the falling
#              piece (SPADORN_PROBE_ROWS; the bare window notes its square's steps alike). Each
#              row is timed to the first drawing after its event: a row's interval is the time
#              from the previous row's drawing (or the new piece's) to its own, 0 for rows shown
#              by the same drawing. Also rows a second and the CPU share. The keyboard repeats a
#              held key as a player's does (AUTOREPEAT=0 turns that off).
# Then bench/key_latency.sh (key to pixels). It prints the figures, median [lowest-highest] over
# the rounds (fast drop intervals: pooled over the rounds), and every goal with PASS or MISS.
#
# usage: bench/measure_app.sh [BUILD_DIR (default build/release)]
# The measuring programs come from BUILD_DIR; the game (app/spadorn) and its probe from GAME_DIR
# (default BUILD_DIR), so another build of the game is measured with the same tools.
# ROUNDS (3), SETTLE_LAUNCHES (3), IDLE_SECONDS (10), DROP_SECONDS (5) change the runs here;
# KEY_ROUNDS (2), KEY_COUNT and KEY_PLATFORMS those of key_latency.sh; KEYS=0 leaves it out.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${1:-$here/../build/release}
game_dir=${GAME_DIR:-$build_dir}
game=$game_dir/app/spadorn
probe=$game_dir/bench/tools/spadorn_probe
bare=$build_dir/bench/tools/bare_qt_window
watch=$build_dir/bench/tools/damage_watch
rounds=${ROUNDS:-3}
settle_launches=${SETTLE_LAUNCHES:-3}
idle_seconds=${IDLE_SECONDS:-10}
drop_seconds=${DROP_SECONDS:-5}
autorepeat=${AUTOREPEAT:-1}
run_keys=${KEYS:-1}
bare_caption=bare_qt_window
x11_name=measure
source "$here/../scripts/lib/real_window.sh"
game_caption=$x11_game_caption

for binary in "$game" "$probe" "$bare" "$watch"; do
    [[ -x $binary ]] || x11_fail "no $binary: build the release preset first (cmake --build --preset release)"
done

# voluntary_switches PID: voluntary context switches of all the live threads of a process.
voluntary_switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}

# start_watch SECONDS [each]: damage_watch in the background, once it watches; sets watch_pid and
# watch_log.
start_watch() {
    watch_log=$x11_workdir/damage.$RANDOM.log
    "$watch" "$@" >"$watch_log" 2>&1 &
    watch_pid=$!
    x11_pids+=("$watch_pid")
    poll_until 10 grep -q watching "$watch_log" || x11_fail "damage_watch did not start: $(cat "$watch_log")"
}

# finish_watch: waits for damage_watch; sets drawings (its count).
finish_watch() {
    wait "$watch_pid" || x11_fail "damage_watch failed: $(cat "$watch_log")"
    drawings=$(sed -n 's/^damage: count=\([0-9]*\).*/\1/p' "$watch_log")
}

# launch NAME BINARY CAPTION [VAR=VALUE...]: starts the program with those environment variables and
# waits for its window (x11_launch_window); sets pid, wid, log and launched_ms.
launch() {
    local name=$1 binary=$2 caption=$3
    shift 3
    log=$x11_workdir/$name.$RANDOM.log
    x11_launch_window "$log" "$caption" env "$@" "$binary"
    pid=$x11_last_pid wid=$x11_window launched_ms=$x11_launched_ms
}

# paints LOG WINDOW AREA: the bursts of drawing reports in LOG (damage_watch each) that lie inside
# WINDOW and touch AREA, both "X Y WIDTH HEIGHT" on the screen; a report 2 ms or more after the
# last starts a new burst.
paints() {
    awk -v window="$2" -v area="$3" 'BEGIN { split(window, w, " "); split(area, a, " ") }
        $2 ~ /^at_us=/ { for (i = 2; i <= 6; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
            inside = v["x"] >= w[1] && v["y"] >= w[2] && v["x"] + v["w"] <= w[1] + w[3] && v["y"] + v["h"] <= w[2] + w[4]
            touches = v["x"] < a[1] + a[3] && v["x"] + v["w"] > a[1] && v["y"] < a[2] + a[4] && v["y"] + v["h"] > a[2]
            if (!inside || !touches) next
            if (n == 0 || v["at_us"] - last >= 2000) n++
            last = v["at_us"] }
        END { print n + 0 }' "$1"
}

# start_up PREFIX NAME BINARY CAPTION: one launch, watched for 2 s; records the settled picture
# and the paints of the play area under PREFIX and leaves the program running (pid, wid).
start_up() {
    local prefix=$1 last area
    start_watch 2 each
    launch "${@:2}"
    finish_watch
    last=$(sed -n 's/^damage: count=.* last_ms=\([0-9]*\).*/\1/p' "$watch_log")
    add "${prefix}_round_settled" $((last - launched_ms))
    read -r -a window_box <<<"$(x11_geometry "$wid")"
    if [[ $prefix == g ]]; then area=$well_box; else area=${window_box[*]}; fi
    add "${prefix}_paints" "$(paints "$watch_log" "${window_box[*]}" "$area")"
}

# idle_stretch: sets result to "CPU_PERCENT WAKEUPS_PER_S DRAWINGS" of pid over the next
# IDLE_SECONDS.
idle_stretch() {
    local c0 c1 v0 v1 t0 t1
    start_watch "$idle_seconds"
    c0=$(proc_cpu_ns "$pid") v0=$(voluntary_switches "$pid") t0=$(now_us)
    finish_watch
    c1=$(proc_cpu_ns "$pid") v1=$(voluntary_switches "$pid") t1=$(now_us)
    result=$(awk -v c=$((c1 - c0)) -v v=$((v1 - v0)) -v us=$((t1 - t0)) -v d="$drawings" \
        'BEGIN { printf "%.3f %.1f %d\n", c / 10 / us, v * 1e6 / us, d }')
}

# wait_quiet: until half a second passes with nothing drawn (10 s at most).
wait_quiet() {
    local attempt
    for attempt in $(seq 20); do
        start_watch 0.5
        finish_watch
        ((drawings == 0)) && return 0
    done
    x11_fail "the screen did not come to rest"
}

# start_and_idle PREFIX NAME BINARY CAPTION: start_up, then the idle stretches and VmRSS.
start_and_idle() {
    local prefix=$1 c w d
    start_up "$@"
    idle_stretch
    read -r c w d <<<"$result"
    add "${prefix}_idle" "$c"; add "${prefix}_wakeups" "$w"; add "${prefix}_idle_drawings" "$d"
    add "${prefix}_rss" "$(awk -v kb="$(proc_rss_kb "$pid")" 'BEGIN { printf "%.1f\n", kb / 1024 }')"
    if [[ $prefix == g ]]; then
        timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the game's window"
        xdotool key ctrl+n
        xdotool key ctrl+p
        wait_quiet
        idle_stretch
    read -r c w d <<<"$result"
        add g_paused "$c"; add g_paused_wakeups "$w"; add g_paused_drawings "$d"
    fi
    x11_stop_pid "$pid"
}

# row_intervals DAMAGE_LOG ROWS_FILE: the interval of each row (ms), one a line, and as the last
# line "rows_per_s=N": the rows whose event came while damage_watch watched, a second.
row_intervals() {
    awk 'FNR == NR {
            if ($2 ~ /^at_us=/) { split($2, kv, "="); drawn[++drawings] = kv[2] }
            else if ($2 == "watching") { split($3, kv, "="); from = kv[2] }
            else if ($2 ~ /^count=/) { split($NF, kv, "="); to = kv[2] }
            next }
        { split($1, kv, "="); at = kv[2]
          if (at < from || at > to) next
          if (kv[1] == "row_us") rows++
          while (shown < drawings && drawn[shown + 1] <= at) shown++
          if (shown == drawings) next
          if (kv[1] == "row_us" && since) printf "%.3f\n", (drawn[shown + 1] - since) / 1000
          since = drawn[shown + 1] }
        END { printf "rows_per_s=%.1f\n", rows * 1e6 / (to - from) }' "$1" "$2"
}

# fast_drop PREFIX NAME BINARY CAPTION: Down held; the row intervals go to the file of PREFIX.
fast_drop() {
    local prefix=$1 rows=$x11_workdir/rows.$RANDOM c0 c1 t0 t1
    launch "$2" "$3" "$4" SPADORN_PROBE_ROWS="$rows"
    timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window of $2"
    ((autorepeat)) || xset r off
    xdotool keydown Down
    # The probe starts its game half a second after start-up.
    poll_until 10 grep -q row_us "$rows" || x11_fail "$2 noted no falling rows: $(tail -n 5 "$log")"
    start_watch "$drop_seconds" each
    c0=$(proc_cpu_ns "$pid") t0=$(now_us)
    finish_watch
    c1=$(proc_cpu_ns "$pid") t1=$(now_us)
    xdotool keyup Down
    xset r on
    row_intervals "$watch_log" "$rows" >"$x11_workdir/intervals"
    grep -v rows_per_s "$x11_workdir/intervals" >>"$x11_workdir/rows.$prefix" || true
    add "${prefix}_rows" "$(sed -n 's/^rows_per_s=//p' "$x11_workdir/intervals")"
    add "${prefix}_drop_cpu" "$(awk -v c=$((c1 - c0)) -v us=$((t1 - t0)) 'BEGIN { printf "%.2f\n", c / 10 / us }')"
    x11_stop_pid "$pid"
}

# stats VALUE...: "MEDIAN LOWEST HIGHEST".
stats() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.6g %.6g %.6g\n", m, v[1], v[NR] }'
}

median_of() { read -r m _ <<<"$(stats $1)"; echo "$m"; }
ratio_of() { printf '%.3f\n' "$(median_of "$(ratios "$1" "$2")")"; }
highest_of() { read -r _ _ h <<<"$(stats $1)"; echo "$h"; }

# ratios GAME_VALUES BARE_VALUES: the per-round ratios, one a line.
ratios() { paste <(printf '%s\n' $1) <(printf '%s\n' $2) | awk '{ printf "%.4f\n", ($2 == 0 ? 0 : $1 / $2) }'; }

declare -A values
add() { values[$1]="${values[$1]:-} $2"; }

x11_start 1024x768x24
# A window manager that has only just come up sometimes leaves a new window unmapped.
sleep 1
echo "load before: $(uptime)"

# A first launch of each, which also finds the well on the screen (the same in every launch).
launch game "$game" "$game_caption"
x11_stable_screenshot "$x11_workdir/well.ppm" 10 || x11_fail "the game's picture did not settle"
x11_find_frame "$x11_workdir/well.ppm" || x11_fail "no well found on the game's screen"
well_box="$well_l $well_t $((well_r - well_l)) $((well_b - well_t))"
x11_stop_pid "$pid"
launch bare "$bare" "$bare_caption"
x11_stop_pid "$pid"
x11_log "the well: $well_box"

# settle_round PREFIX NAME BINARY CAPTION: the start-up figures of one launch.
settle_round() { start_up "$@"; x11_stop_pid "$pid"; }
game_args=(g game "$game" "$game_caption")
bare_args=(b bare "$bare" "$bare_caption")
for ((round = 1; round <= rounds; round++)); do
    x11_log "round $round of $rounds"
    if ((round % 2)); then first=("${game_args[@]}") second=("${bare_args[@]}"); else first=("${bare_args[@]}") second=("${game_args[@]}"); fi
    for ((n = 1; n < settle_launches; n++)); do settle_round "${first[@]}"; settle_round "${second[@]}"; done
    start_and_idle "${first[@]}"
    start_and_idle "${second[@]}"
    for prefix in g b; do
        add "${prefix}_settled" "$(median_of "${values[${prefix}_round_settled]}")"
        values[${prefix}_round_settled]=
    done
    if ((round % 2)); then
        fast_drop g game "$probe" "$game_caption"; fast_drop b bare "$bare" "$bare_caption"
    else
        fast_drop b bare "$bare" "$bare_caption"; fast_drop g game "$probe" "$game_caption"
    fi
done
echo "load after: $(uptime)"
if ((run_keys)); then
    GAME_DIR=$game_dir KEY_ROUNDS=${KEY_ROUNDS:-2} "$here/key_latency.sh" "$build_dir" | tee "$x11_workdir/keys.txt"
fi

# drop_figures PREFIX: "MEDIAN SHARE_WITHIN_16_PLUS_MINUS_2 COUNT" of the pooled row intervals.
drop_figures() {
    sort -g "$x11_workdir/rows.$1" | awk '{ v[NR] = $1; if ($1 >= 14 && $1 <= 18) even++ } END {
        if (NR == 0) { print "nan nan 0"; exit }
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.2f %.1f %d\n", m, 100 * even / NR, NR }'
}

row() { printf '%-44s %-22s %-22s %-20s\n' "$@"; }
cell() { read -r m lo hi <<<"$(stats $1)"; printf '%s [%s-%s]' "$m" "$lo" "$hi"; }
ratio_cell() { read -r m lo hi <<<"$(stats $(ratios "$1" "$2"))"; printf '%.2f [%.2f-%.2f]' "$m" "$lo" "$hi"; }
figure_row() {
    row "$1" "$(cell "${values[g_$2]}")" "$(cell "${values[b_${3:-$2}]}")" "$(ratio_cell "${values[g_$2]}" "${values[b_${3:-$2}]}")"
}
read -r g_drop_median g_drop_even g_drop_count <<<"$(drop_figures g)"
read -r b_drop_median b_drop_even b_drop_count <<<"$(drop_figures b)"

echo
echo "$rounds paired rounds, median [lowest-highest]; game/bare: the medians of the per-round ratios;"
echo "settled: each round's figure is the median of its $settle_launches launches of each program"
echo "keyboard auto-repeat $( ((autorepeat)) && echo on || echo off) during the fast drop"
row "figure" "game" "bare window" "game/bare"
figure_row "settled picture after launch (ms)" settled
row "paints of the play area at start-up" "$(cell "${values[g_paints]}")" "$(cell "${values[b_paints]}")"
figure_row "idle, no game: CPU of one core (%)" idle
figure_row "idle, no game: wakeups a second" wakeups
figure_row "idle, paused: CPU of one core (%)" paused idle
figure_row "idle, paused: wakeups a second" paused_wakeups wakeups
row "drawings while idle (no game / paused)" "$(cell "${values[g_idle_drawings]}") / $(cell "${values[g_paused_drawings]}")" \
    "$(cell "${values[b_idle_drawings]}")"
figure_row "resident memory, VmRSS (MB)" rss
row "fast drop: row interval, median (ms)" "$g_drop_median ($g_drop_count rows)" "$b_drop_median ($b_drop_count rows)"
row "fast drop: rows within 16 +/- 2 ms (%)" "$g_drop_even" "$b_drop_even"
figure_row "fast drop: rows a second" rows
figure_row "fast drop: CPU of one core (%)" drop_cpu

# goal CAPTION FIGURE GOAL_TEXT TEST: a line of the goals table; TEST is an awk condition on x.
met=0 goals=0
goal() {
    local result=MISS
    awk -v x="$2" "BEGIN { exit !($4) }" && result=PASS
    goals=$((goals + 1))
    [[ $result == PASS ]] && met=$((met + 1))
    printf '%-58s %-10s %-10s %s\n' "$1" "$2" "$3" "$result"
}
echo
printf '%-58s %-10s %-10s %s\n' goal figure wanted result
if ((run_keys)); then
    while read -r _ platform pair median p95; do
        goal "key to pixels, $platform $pair: median game-bare (ms)" "${median#*=}" "<= +1" "x <= 1"
        goal "key to pixels, $platform $pair: p95 game-bare (ms)" "${p95#*=}" "<= +2" "x <= 2"
    done < <(grep '^KEYS ' "$x11_workdir/keys.txt")
fi
goal "fast drop: row interval, median (ms)" "$g_drop_median" "16 +/- 2" "x >= 14 && x <= 18"
goal "fast drop: rows within 16 +/- 2 ms (%)" "$g_drop_even" ">= 95" "x >= 95"
goal "idle CPU, no game: game/bare" "$(ratio_of "${values[g_idle]}" "${values[b_idle]}")" "<= 1.2" "x <= 1.2"
goal "idle CPU, paused: game/bare" "$(ratio_of "${values[g_paused]}" "${values[b_idle]}")" "<= 1.2" "x <= 1.2"
goal "wakeups a second, no game" "$(median_of "${values[g_wakeups]}")" "<= 100" "x <= 100"
goal "wakeups a second, paused" "$(median_of "${values[g_paused_wakeups]}")" "<= 100" "x <= 100"
goal "resident memory: game/bare" "$(ratio_of "${values[g_rss]}" "${values[b_rss]}")" "<= 1.35" "x <= 1.35"
goal "settled picture: game/bare" "$(ratio_of "${values[g_settled]}" "${values[b_settled]}")" "<= 2" "x <= 2"
goal "paints of the play area at start-up, most in a launch" "$(highest_of "${values[g_paints]}")" "1" "x == 1"
echo "goals met: $met of $goals"
