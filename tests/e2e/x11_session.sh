# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers for driving a real X window: an Xvfb server with the openbox window manager,
# programs started by PID, windows found by exact title, screenshots and /proc figures.
# Source it from bash; it sets an EXIT trap that stops everything it started, by PID, newest first.
#
# A window manager is needed for a maximised window to really fill the screen, and for
# windowactivate to give keyboard focus so that menu shortcuts fire.

x11_pids=()
x11_workdir=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-x11.XXXXXX")
x11_keep_workdir=0

x11_log() { printf '%s: %s\n' "${x11_name:-x11}" "$*" >&2; }
x11_fail() { x11_log "FAIL: $*"; x11_keep_workdir=1; exit 1; }

# now_ms: wall-clock milliseconds.
now_ms() { date +%s%3N; }

x11_stop_pid() {
    local pid=$1 i
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 30; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

x11_cleanup() {
    local i
    for ((i = ${#x11_pids[@]} - 1; i >= 0; i--)); do
        x11_stop_pid "${x11_pids[i]}"
    done
    if ((x11_keep_workdir)); then
        x11_log "screenshots and logs kept in $x11_workdir"
    else
        rm -rf "$x11_workdir"
    fi
}
trap x11_cleanup EXIT
trap 'exit 130' INT TERM

# x11_start [WIDTHxHEIGHTxDEPTH]: an Xvfb server on a free display, then openbox; exports DISPLAY.
x11_start() {
    local screen=${1:-1024x768x24} fifo=$x11_workdir/displayfd display= deadline
    command -v Xvfb >/dev/null || x11_fail "Xvfb is not installed (bash scripts/setup.sh)"
    : >"$fifo"
    # -displayfd makes the server pick a free display and write its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" \
        >"$x11_workdir/xvfb.log" 2>&1 &
    x11_pids+=("$!")
    deadline=$(($(now_ms) + 15000))
    while :; do
        display=$(head -n1 "$fifo" 2>/dev/null || true)
        [[ -n $display ]] && break
        kill -0 "${x11_pids[-1]}" 2>/dev/null || x11_fail "Xvfb ended at start: $(cat "$x11_workdir/xvfb.log")"
        (($(now_ms) < deadline)) || x11_fail "Xvfb gave no display number within 15 s"
        sleep 0.05
    done
    export DISPLAY=:$display
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
        export XDG_RUNTIME_DIR=$x11_workdir/runtime
        mkdir -m 700 "$XDG_RUNTIME_DIR"
    fi

    openbox --sm-disable >"$x11_workdir/openbox.log" 2>&1 &
    x11_pids+=("$!")
    deadline=$(($(now_ms) + 15000))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "${x11_pids[-1]}" 2>/dev/null || x11_fail "openbox ended at start: $(cat "$x11_workdir/openbox.log")"
        (($(now_ms) < deadline)) || x11_fail "openbox did not come up within 15 s"
        sleep 0.05
    done
    x11_log "Xvfb on $DISPLAY ($screen) with openbox"
}

# x11_launch LOGFILE PROGRAM [ARGS...]: starts a program in the background; sets x11_last_pid.
x11_launch() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 &
    x11_last_pid=$!
    x11_pids+=("$x11_last_pid")
}

# x11_find_window PID TITLE TIMEOUT_S: prints the id of the visible window of PID whose title
# is exactly TITLE, waiting for it up to TIMEOUT_S seconds; returns 1 if none appears.
x11_find_window() {
    local pid=$1 title=$2 deadline=$(($(now_ms) + $3 * 1000)) wid
    while (($(now_ms) < deadline)); do
        kill -0 "$pid" 2>/dev/null || return 1
        for wid in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            if [[ $(xdotool getwindowname "$wid" 2>/dev/null) == "$title" ]]; then
                echo "$wid"
                return 0
            fi
        done
        sleep 0.02
    done
    return 1
}

# x11_other_windows PID MAIN_WID: the visible windows of PID other than MAIN_WID (message boxes).
x11_other_windows() {
    local wid
    for wid in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        [[ $wid == "$2" ]] || echo "$wid"
    done
}

# x11_wait_other_window PID MAIN_WID TIMEOUT_S: waits for a second window of PID; prints its id.
x11_wait_other_window() {
    local deadline=$(($(now_ms) + $3 * 1000)) wids
    while (($(now_ms) < deadline)); do
        wids=$(x11_other_windows "$1" "$2")
        if [[ -n $wids ]]; then
            head -n1 <<<"$wids"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# x11_geometry WID: prints "X Y WIDTH HEIGHT" of a window, as xwininfo reads it.
x11_geometry() {
    xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
        END { printf "%d %d %d %d\n", x, y, w, h }'
}

# x11_screen_size: prints "WIDTH HEIGHT" of the root window.
x11_screen_size() {
    xwininfo -root | awk -F: '/^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { printf "%d %d\n", w, h }'
}

# x11_screenshot FILE: the whole screen as the viewer sees it (message boxes over the window
# included), as a binary PPM, which carries no time stamps so equal pictures give equal files.
x11_screenshot() {
    import -silent -window root -depth 8 "ppm:$1"
}

# x11_stable_screenshot FILE TIMEOUT_S: screenshots until two in a row are equal; the last one
# stays in FILE. Returns 1 if the picture never settled.
x11_stable_screenshot() {
    local file=$1 deadline=$(($(now_ms) + $2 * 1000)) previous=$x11_workdir/previous.ppm
    x11_screenshot "$previous"
    while (($(now_ms) < deadline)); do
        x11_screenshot "$file"
        cmp -s "$file" "$previous" && return 0
        mv "$file" "$previous"
    done
    mv "$previous" "$file"
    return 1
}

# proc_rss_kb PID: resident memory in kB.
proc_rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# proc_cpu_ticks PID: user + system CPU time in clock ticks (sysconf CLK_TCK per second).
proc_cpu_ticks() {
    # The command name (field 2) may hold spaces; count fields after its closing parenthesis.
    sed -E 's/^.*\) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
