#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Mashes the game's keys in a real X window (Xvfb + openbox) for a bounded time: random arrow
# taps, Down held for a while, and the shortcuts Ctrl+N, Ctrl+P, F5, F6 and F7, answering every
# box that opens. Then checks that the game still runs and answers, that its resident memory did
# not keep growing, and that Ctrl+Q with Return ends it with exit status 0.
#
# usage: keymash.sh GAME_BINARY [SECONDS (default 60)]
# KEYMASH_SEED=N repeats the key sequence of an earlier run.
set -euo pipefail

game=${1:?usage: keymash.sh GAME_BINARY [SECONDS]}
duration=${2:-60}
seed=${KEYMASH_SEED:-$$}
RANDOM=$seed
x11_name="keymash (seed $seed)"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/real_window.sh"
x11_need

[[ -x $game ]] || x11_fail "no game binary at $game"

x11_start 1024x768x24
x11_open_game "$game"
sleep 1

alive() {
    kill -0 "$game_pid" 2>/dev/null ||
        x11_fail "the game died; output: $(tail -n 20 "$x11_workdir/game.log")"
}

rss_samples=()
sample_rss() { rss_samples+=("$(proc_rss_kb "$game_pid")"); }

boxes_answered=0
# answer_boxes: presses Return in every box the game has open (the game-over box has only OK),
# then gives the focus back to the main window.
answer_boxes() {
    local box answered=0
    for box in $(x11_other_windows "$game_pid" "$wid"); do
        timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
        xdotool key Return
        answered=1
        boxes_answered=$((boxes_answered + 1))
        sleep 0.1
    done
    if ((answered)); then
        timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null || true
    fi
}

# pick WORD...: sets picked to one of the words, drawn from this shell's seeded RANDOM.
pick() {
    local options=("$@")
    picked=${options[RANDOM % ${#options[@]}]}
}

x11_log "mashing keys for $duration s"
sample_rss
keys_sent=0
end=$(($(now_ms) + duration * 1000))
next_sample=$(($(now_ms) + 1000))
while (($(now_ms) < end)); do
    roll=$((RANDOM % 100))
    if ((roll < 55)); then
        pick Left Right Up Left Right
        xdotool key "$picked"
    elif ((roll < 65)); then
        # Held long enough for the X server's auto-repeat to start (about 660 ms) in some of the holds.
        xdotool keydown Down
        sleep "0.$((1 + RANDOM % 9))"
        xdotool keyup Down
    elif ((roll < 78)); then
        xdotool key ctrl+n
    elif ((roll < 85)); then
        xdotool key ctrl+p
    else
        pick 5 6 7
        x11_fkey "$picked"
    fi
    keys_sent=$((keys_sent + 1))
    sleep "0.0$((1 + RANDOM % 5))"
    answer_boxes
    alive
    if (($(now_ms) >= next_sample)); then
        sample_rss
        next_sample=$((next_sample + 1000))
    fi
done
sleep 0.5
answer_boxes
alive
sample_rss

# Memory: not more than 30 MB above the first sample, and no steady climb from third to third.
# Under ASan, freed memory is held back in a quarantine of quarantine_size_mb before it is reused,
# so resident memory climbs by that much while the quarantine fills, quickly or slowly depending on
# how fast the keys free memory. A climb counts as steady only beyond that fill.
held_kb=0
if [[ ${ASAN_OPTIONS:-} =~ (^|:)quarantine_size_mb=([0-9]+) ]]; then
    held_kb=$((BASH_REMATCH[2] * 1024))
fi
read -r first final low high m1 m2 m3 < <(printf '%s\n' "${rss_samples[@]}" | awk '
    { v[NR] = $1 }
    function median(from, to,   n, i, j, t, s) {
        n = 0
        for (i = from; i <= to; i++) s[++n] = v[i]
        for (i = 2; i <= n; i++) for (j = i; j > 1 && s[j - 1] > s[j]; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
        return s[int((n + 1) / 2)]
    }
    END {
        low = high = v[1]
        for (i = 1; i <= NR; i++) { if (v[i] < low) low = v[i]; if (v[i] > high) high = v[i] }
        third = int(NR / 3)
        print v[1], v[NR], low, high, median(1, third), median(third + 1, 2 * third), median(2 * third + 1, NR)
    }')
x11_log "sent $keys_sent keys, answered $boxes_answered boxes"
x11_log "VmRSS over ${#rss_samples[@]} samples (kB): first $first, final $final, min $low, max $high;" \
    "medians of the thirds $m1, $m2, $m3"
((final < first + 30 * 1024)) || x11_fail "resident memory grew from $first kB to $final kB"
if ((m2 > m1 + 5 * 1024 && m3 > m2 + 5 * 1024 && m3 > m1 + held_kb + 10 * 1024)); then
    x11_fail "resident memory climbs steadily: medians $m1, $m2, $m3 kB" \
        "(allowing $held_kb kB for ASan's quarantine)"
fi

# Still answering: the title reads back, and the pause command changes the picture.
[[ $(xdotool getwindowname "$wid") == "$x11_game_caption" ]] || x11_fail "the window no longer reports its title"
timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window after mashing"
x11_stable_screenshot "$x11_workdir/before-pause.ppm" 5 || true
xdotool key ctrl+p
poll_every 0.1 2 eval 'x11_screenshot "$x11_workdir/after-pause.ppm" &&
    ! cmp -s "$x11_workdir/before-pause.ppm" "$x11_workdir/after-pause.ppm"' ||
    x11_fail "Ctrl+P changed nothing on the screen"

# Quit. A game left running behind the quit box may end and open its own box first; answer
# whatever box is open until the program is gone.
for ((attempt = 1; attempt <= 5; attempt++)); do
    [[ -n $(x11_other_windows "$game_pid" "$wid") ]] || {
        timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null || true
        xdotool key ctrl+q
    }
    box=$(x11_wait_other_window "$game_pid" "$wid" 5) || x11_fail "Ctrl+Q opened no box"
    timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    poll_until 3 x11_ended "$game_pid" && break
done
x11_expect_exit "$game_pid" "$x11_workdir/game.log"
x11_log "PASS: $duration s of keys, game alive and answering, memory steady, quit with status 0"
