#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds through AT-SPI: each value label read with its caption ("Punkty: 0",
# "Prędkość: 1", "Linie: 0"), the well and the preview under names of their own, and the score
# still read with its caption after it changed, agreeing with the number on the screen.
#
# usage: accessibility.sh GAME_BINARY
set -euo pipefail

game=${1:?usage: accessibility.sh GAME_BINARY}
here=$(dirname "${BASH_SOURCE[0]}")
x11_name=accessibility
source "$here/well_watch.sh"
x11_need dbus-daemon dbus-send "$x11_python" pyatspi

[[ -x $game ]] || x11_fail "no game binary at $game"

x11_start 1024x768x24
x11_session_bus
export QT_ACCESSIBILITY=1
x11_open_game "$game"

tree=$x11_workdir/tree.txt
read_tree() { "$x11_python" "$here/a11y_probe.py" tree "$game_pid" 10 >"$tree" || x11_fail "AT-SPI shows no program"; }
has_label() { awk -F'\t' -v name="$1" '$2 == "label" && $3 == name { found = 1 } END { exit !found }' "$tree"; }

# Each value label with the caption label it stands under, as the label table names them.
declare -A caption_of=([Punkty]=Label1 [GameSpeed]=Speed_Text [Lines]=Lines_Text)

read_tree
for value in Punkty GameSpeed Lines; do
    expected="${x11_label_caption[${caption_of[$value]}]} ${x11_label_caption[$value]}"
    has_label "$expected" || x11_fail "no label read as \"$expected\"; labels: $(awk -F'\t' '$2 == "label" { printf "\"%s\" ", $3 }' "$tree")"
    x11_log "label read as \"$expected\""
done

# The play area is the object that holds the value labels, whatever role the Qt in use gives it
# (a frame on Qt 6.4, a panel on 6.8); inside it, every object that is not a label and has a
# name: the well and the preview. Printed: the play area's role, then a line per part.
score_label="${x11_label_caption[Label1]} ${x11_label_caption[Punkty]}"
play_area=$(awk -F'\t' -v label="$score_label" '
    { depth[NR] = $1; role[NR] = $2; name[NR] = $3 }
    !area && $2 == "label" && $3 == label { for (area = NR - 1; area > 0 && depth[area] >= $1; area--) continue }
    END {
        if (!area) exit 1
        print role[area]
        for (i = area + 1; i <= NR && depth[i] > depth[area]; i++)
            if (role[i] != "label" && name[i] != "") printf "%s \"%s\"\n", role[i], name[i]
    }' "$tree") || x11_fail "no object holds the label read as \"$score_label\""
named_parts=$(tail -n +2 <<<"$play_area")
x11_log "named parts of the play area (role $(head -n 1 <<<"$play_area")): $(tr '\n' ' ' <<<"$named_parts")"
(($(grep -c . <<<"$named_parts") >= 2)) || x11_fail "the well and the preview do not both have accessible names"

# The score, once it has changed, is read with its caption and agrees with the screen. A short
# press of Down drops a piece or two at once.
score_caption=${x11_label_caption[Label1]}
well_find
xdotool key ctrl+n
deadline=$(($(now_ms) + 20000))
until read_tree && awk -F'\t' -v c="$score_caption " '$2 == "label" && index($3, c) == 1 && $3 != c "0" { found = 1 } END { exit !found }' "$tree"; do
    (($(now_ms) < deadline)) || x11_fail "the score's name did not change while pieces landed"
    xdotool keydown Down sleep 0.03 keyup Down
done
for attempt in 1 2; do
    shown=$(well_label_value Punkty)
    read_tree
    has_label "$score_caption $shown" && break
    ((attempt == 2)) && x11_fail "the screen shows score \"$shown\" but no label is read as \"$score_caption $shown\""
done
x11_log "after play the score reads \"$score_caption $shown\", as the screen shows"

x11_log "PASS: values read with their captions, the well and the preview named"
