# SPDX-License-Identifier: GPL-3.0-or-later
# Driving the game in a real X window, for the end-to-end tests, the measuring scripts and the
# README's screenshot: an Xvfb server with the openbox window manager, programs started by PID,
# windows found by exact title, the maximised state, the quit and its exit status, screenshots,
# the play area found on them by its frame and measured with the program's own layout, OCR and
# /proc figures. Source it from bash; it sets an EXIT trap that stops everything it started, by
# PID, newest first. Set x11_name first: it heads every line it logs.
#
# A window manager is needed for a maximised window to really fill the screen, and for
# windowactivate to give keyboard focus so that menu shortcuts fire.

x11_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# python3 on PATH may be a slow wrapper; the system's own interpreter starts at once.
x11_python=${SPADORN_PYTHON:-/usr/bin/python3}

# The game window's exact title.
x11_game_caption='Vorlen`s Spadorn'

x11_pids=()
x11_workdir=$(mktemp -d "${TMPDIR:-/tmp}/spadorn-x11.XXXXXX")
x11_keep_workdir=0

x11_log() { printf '%s: %s\n' "${x11_name:-x11}" "$*" >&2; }
x11_fail() { x11_log "FAIL: $*"; x11_keep_workdir=1; exit 1; }

# x11_need [TOOL...]: the programs a test drives the window with, beyond those every test here
# uses (pyatspi: the Python module; tesseract: with its Polish data). When one is missing, the
# test reports itself skipped to CTest (exit status 77), unless SPADORN_E2E_REQUIRE_TOOLS=1
# (scripts/test.sh sets it): then a missing tool is a failure, so that CI never passes by skipping.
x11_need() {
    local tool missing=()
    for tool in Xvfb openbox xprop xwininfo xdotool import convert "$@"; do
        case $tool in
        pyatspi) "$x11_python" -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi) ;;
        tesseract) tesseract --list-langs 2>/dev/null | grep -qx pol || missing+=("tesseract with Polish") ;;
        *) command -v "$tool" >/dev/null || missing+=("$tool") ;;
        esac
    done
    ((${#missing[@]} == 0)) && return 0
    if [[ ${SPADORN_E2E_REQUIRE_TOOLS:-0} == 1 ]]; then
        x11_fail "not installed: ${missing[*]} (bash scripts/setup.sh)"
    fi
    x11_log "SKIP: not installed: ${missing[*]} (bash scripts/setup.sh)"
    exit 77
}

# now_ms: wall-clock milliseconds.
now_ms() { date +%s%3N; }

# poll_until TIMEOUT_S COMMAND [ARGS...]: runs COMMAND every 50 ms until it succeeds; returns 1
# when it has not within TIMEOUT_S seconds (whole, or with a fraction: 2.5). COMMAND runs in
# this shell: the variables it sets stay set, and an x11_fail in it ends the script.
poll_until() { poll_every 0.05 "$@"; }

# poll_every STEP_S TIMEOUT_S COMMAND [ARGS...]: poll_until with STEP_S seconds between two runs
# of COMMAND; 0 runs it again at once, for a command that takes its own time (a screenshot).
poll_every() {
    # Named apart from the variables a COMMAND may set in its caller.
    local poll_step=$1 poll_whole=${2%.*} poll_fraction=000
    [[ $2 != *.* ]] || poll_fraction=${2#*.}000
    local poll_deadline=$(($(now_ms) + ${poll_whole:-0} * 1000 + 10#${poll_fraction:0:3}))
    shift 2
    until "$@"; do
        (($(now_ms) < poll_deadline)) || return 1
        [[ $poll_step == 0 ]] || sleep "$poll_step"
    done
}

# x11_running PID WHAT LOG: true while PID runs; once it has ended, the test fails ("WHAT ended",
# with the end of LOG). For a COMMAND of poll_until that waits on that program.
x11_running() { kill -0 "$1" 2>/dev/null || x11_fail "$2 ended: $(tail -n 20 "$3")"; }

# x11_ended PID: the program PID has ended.
x11_ended() { ! kill -0 "$1" 2>/dev/null; }

x11_stop_pid() {
    local pid=$1
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    poll_every 0.1 3 x11_ended "$pid" || true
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

# x11_xvfb WIDTHxHEIGHTxDEPTH: an Xvfb server on a free display, without a window manager;
# exports DISPLAY.
x11_xvfb() {
    local fifo=$x11_workdir/displayfd display=
    x11_need
    : >"$fifo"
    # -displayfd makes the server pick a free display and write its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$fifo" \
        >"$x11_workdir/xvfb.log" 2>&1 &
    x11_pids+=("$!")
    poll_until 15 x11_first_line "$fifo" display "${x11_pids[-1]}" Xvfb "$x11_workdir/xvfb.log" ||
        x11_fail "Xvfb gave no display number within 15 s"
    export DISPLAY=:$display
}

# x11_first_line FILE VARIABLE PID WHAT LOG: sets VARIABLE to the first line of FILE once a
# program has written one there; fails the test when PID has ended (x11_running).
x11_first_line() {
    x11_running "$3" "$4" "$5" && printf -v "$2" '%s' "$(head -n1 "$1" 2>/dev/null)" && [[ -n ${!2} ]]
}

# x11_wait_wm NAME TIMEOUT_S: waits until the X11 window manager NAME, the newest program started,
# names its check window; its log is $x11_workdir/NAME.log.
x11_wait_wm() {
    poll_until "$2" x11_wm_named "${x11_pids[-1]}" "$1" || x11_fail "$1 did not come up within $2 s"
}

# x11_wm_named PID NAME: the window manager NAME (PID) names its check window on the root window.
x11_wm_named() {
    x11_running "$1" "$2" "$x11_workdir/$2.log" &&
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# x11_start [WIDTHxHEIGHTxDEPTH]: an Xvfb server on a free display, then openbox; exports DISPLAY.
x11_start() {
    local screen=${1:-1024x768x24}
    x11_xvfb "$screen"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
        export XDG_RUNTIME_DIR=$x11_workdir/runtime
        mkdir -m 700 "$XDG_RUNTIME_DIR"
    fi

    openbox --sm-disable >"$x11_workdir/openbox.log" 2>&1 &
    x11_pids+=("$!")
    x11_wait_wm openbox 15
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

# x11_open_other_window [XMESSAGE_OPTION...]: another program's window (xmessage) on the display,
# then the keyboard focus back on the game's window $wid; sets other_pid and other (its window).
x11_open_other_window() {
    x11_launch "$x11_workdir/xmessage.log" xmessage "${@:--center}" "Inne okno"
    other_pid=$x11_last_pid
    poll_until 15 x11_other_shown || x11_fail "xmessage showed no window"
    timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
}

# x11_other_shown: the xmessage of x11_open_other_window (other_pid) shows its window; sets other.
x11_other_shown() {
    # xmessage does not name its process on its window; on this private display its class will do.
    x11_running "$other_pid" xmessage "$x11_workdir/xmessage.log" &&
        other=$(xdotool search --onlyvisible --classname '^xmessage$' 2>/dev/null | head -n1) && [[ -n $other ]]
}

# x11_find_window PID TITLE TIMEOUT_S: prints the id of the visible window of PID whose title
# is exactly TITLE, waiting for it up to TIMEOUT_S seconds; returns 1 if none appears.
x11_find_window() {
    local found=
    poll_every 0.02 "$3" x11_window_titled "$1" "$2" && [[ -n $found ]] && echo "$found"
}

# x11_window_titled PID TITLE: sets found to the visible window of PID titled exactly TITLE; true
# then, and also when PID has ended (found stays empty).
x11_window_titled() {
    local id
    kill -0 "$1" 2>/dev/null || return 0
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$2" ]] && found=$id && return 0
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
    local pid=$1 main=$2 wids
    poll_until "$3" eval 'wids=$(x11_other_windows "$pid" "$main") && [[ -n $wids ]]' || return 1
    head -n1 <<<"$wids"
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
    local previous=$x11_workdir/previous.ppm
    x11_screenshot "$previous"
    poll_every 0 "$2" x11_screenshot_unchanged "$1" "$previous" && return 0
    mv "$previous" "$1"
    return 1
}

# x11_screenshot_unchanged FILE PREVIOUS: a screenshot into FILE; true when it equals PREVIOUS,
# which otherwise it replaces.
x11_screenshot_unchanged() {
    x11_screenshot "$1"
    cmp -s "$1" "$2" && return 0
    mv "$1" "$2"
    return 1
}

# proc_rss_kb PID: resident memory in kB.
proc_rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# proc_cpu_ticks PID: user + system CPU time in clock ticks (sysconf CLK_TCK per second).
proc_cpu_ticks() {
    # The command name (field 2) may hold spaces; count fields after its closing parenthesis.
    sed -E 's/^.*\) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# proc_cpu_ns PID: the CPU time of the process's threads now running, in nanoseconds, as the
# scheduler counts it (the first field of each thread's schedstat), not in 10 ms clock ticks.
# A thread that ends between two readings takes its time with it.
proc_cpu_ns() {
    cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%d\n", ns }'
}

# now_us: wall-clock microseconds.
now_us() { echo "${EPOCHREALTIME/./}"; }

# proc_cpu_share PID SECONDS: the share of one core, in %, that PID used over the next SECONDS.
proc_cpu_share() {
    local before after t0 t1
    before=$(proc_cpu_ns "$1") t0=$(now_us)
    sleep "$2"
    after=$(proc_cpu_ns "$1") t1=$(now_us)
    awk -v ns=$((after - before)) -v us=$((t1 - t0)) 'BEGIN { printf "%.2f\n", ns / 10 / us }'
}

# x11_launch_window LOGFILE TITLE PROGRAM [ARGS...]: starts a program and waits for its visible
# window titled exactly TITLE; sets x11_last_pid, x11_window and x11_launched_ms (the clock just
# before the launch that showed the window). A window that is created but never mapped happens
# now and then when a program starts the moment the window manager is up: such a program is
# stopped and started once more.
x11_launch_window() {
    local log=$1 title=$2 attempt
    shift 2
    for attempt in 1 2; do
        x11_launched_ms=$(now_ms)
        x11_launch "$log" "$@"
        if x11_window=$(x11_find_window "$x11_last_pid" "$title" $((attempt == 1 ? 15 : 30))); then
            return 0
        fi
        kill -0 "$x11_last_pid" 2>/dev/null || x11_fail "$* ended at start: $(tail -n 20 "$log")"
        x11_log "no window titled \"$title\" mapped (attempt $attempt)"
        x11_stop_pid "$x11_last_pid"
    done
    x11_fail "no window titled \"$title\" after two starts; output: $(tail -n 20 "$log")"
}

# x11_start_game GAME: starts the game (x11_launch_window with its caption, log game.log) and
# sets game_pid and wid.
x11_start_game() {
    QT_LOGGING_RULES=${QT_LOGGING_RULES:-spadorn.game.debug=true} \
        x11_launch_window "$x11_workdir/game.log" "$x11_game_caption" "$1"
    game_pid=$x11_last_pid wid=$x11_window
}

# x11_open_game GAME: x11_start_game, then gives the window the keyboard focus.
x11_open_game() {
    x11_start_game "$1"
    timeout 10 xdotool windowactivate --sync "$wid" || x11_fail "could not activate the window"
}

# x11_fkey N: presses and releases the function key FN (1 to 10) by its key code. Newer keyboard
# data (Debian sid's) lists FN on levels that take Alt as well, and `xdotool key FN` then sends
# Alt with it.
x11_fkey() { xdotool key $((66 + $1)); }

# x11_game_paused [LOG]: the game's log (LOG, by default game.log; with spadorn.game.debug logging
# on, as x11_start_game has it) says the game is paused now.
x11_game_paused() {
    [[ $(grep -o 'spadorn.game: pause o[nf]*' "${1:-$x11_workdir/game.log}" | tail -n 1) == *"pause on" ]]
}

# x11_resume_if_paused [LOG]: a running game pauses by itself when its window loses the keys to
# another window or is minimised; this resumes it with Ctrl+P where it is paused.
x11_resume_if_paused() {
    local log=${1:-$x11_workdir/game.log}
    x11_game_paused "$log" || return 0
    xdotool key ctrl+p
    poll_until 5 eval '! x11_game_paused "$log"' || x11_fail "Ctrl+P did not resume the paused game"
}

# x11_expect_exit PID LOG: waits up to 10 s for a program that was told to quit, and fails unless
# it ended by itself with status 0.
x11_expect_exit() {
    local pid=$1 log=$2 status=0
    poll_until 10 x11_ended "$pid" || x11_fail "the program still runs 10 s after it was told to quit"
    wait "$pid" || status=$?
    ((status == 0)) || x11_fail "the program ended with status $status; output: $(tail -n 20 "$log")"
}

# x11_quit_game: Ctrl+Q to the focused game (game_pid, wid), Return in the box it opens, and the
# game must end by itself with status 0.
x11_quit_game() {
    local box
    xdotool key ctrl+q
    box=$(x11_wait_other_window "$game_pid" "$wid" 10) || x11_fail "Ctrl+Q opened no box"
    x11_log "quit box $box: \"$(xdotool getwindowname "$box" 2>/dev/null || true)\""
    timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    x11_expect_exit "$game_pid" "$x11_workdir/game.log"
}

# x11_net_wm_state WID: the window manager's state atoms of a window, one line.
x11_net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed 's/^[^=]*= *//'; }

# x11_is_maximised WID: true when the window manager holds the window maximised both ways.
x11_is_maximised() {
    local state
    state=$(x11_net_wm_state "$1")
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

# x11_frame_extents WID: "LEFT RIGHT TOP BOTTOM" of the window manager's decoration (0 0 0 0 without).
x11_frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    echo "${extents:-0 0 0 0}"
}

# x11_fills_screen WID: true when the window manager holds the window maximised both ways and
# the window with its decoration lies on the screen, as wide as it and at least 85 % as tall
# (a desktop may keep a panel). Sets win_x win_y win_w win_h (the window without decoration).
x11_fills_screen() {
    local sw sh fl fr ft fb
    read -r sw sh < <(x11_screen_size)
    read -r win_x win_y win_w win_h < <(x11_geometry "$1")
    read -r fl fr ft fb < <(x11_frame_extents "$1")
    x11_is_maximised "$1" && ((win_x - fl >= 0 && win_y - ft >= 0 && win_x + win_w + fr <= sw &&
        win_y + win_h + fb <= sh && win_w + fl + fr >= sw - 2 && win_h + ft + fb >= sh * 85 / 100))
}

# x11_wait_maximised WID TIMEOUT_S: waits until x11_fills_screen holds (the window manager may
# take a moment after the window first shows, or after the screen changed size); fails if not.
x11_wait_maximised() {
    poll_until "$2" x11_fills_screen "$1" || x11_fail "window ${win_w}x${win_h}+${win_x}+${win_y} (decoration" \
        "$(x11_frame_extents "$1")) is not maximised on $(x11_screen_size | tr ' ' x): state \"$(x11_net_wm_state "$1")\""
    x11_log "maximised: ${win_w}x${win_h}+${win_x}+${win_y} on $(x11_screen_size | tr ' ' x)"
}

# x11_ocr SHOT X Y W H PSM [OPTION...]: the text tesseract reads (Polish) in a rectangle of a
# screenshot, enlarged three times and made grey first. Options: "negate" for light text on
# dark; "clear-top" also wipes whatever touches the rectangle's top edge, such as the descender
# of a text just above that reaches into it (then light text on dark is assumed).
x11_ocr() {
    local shot=$1 x=$2 y=$3 w=$4 h=$5 psm=$6 options=() crop=$x11_workdir/ocr.png option
    for option in "${@:7}"; do
        case $option in
        negate) options+=(-negate) ;;
        clear-top)
            options+=(-negate -threshold 50% -background black -gravity north -splice 0x1
                -fill white -draw 'color 0,0 floodfill' -chop 0x1) ;;
        esac
    done
    convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -resize 300% -colorspace Gray "${options[@]}" "$crop"
    tesseract "$crop" - -l pol --psm "$psm" 2>/dev/null
}

# x11_ocr_word SHOT X Y W H WORD: prints the screen position "X Y" of the middle of the first
# word in the rectangle that reads as WORD (ASCII, case ignored, punctuation dropped). The
# rectangle should hold no lines at its edges: a white margin is added around it.
x11_ocr_word() {
    local shot=$1 x=$2 y=$3 w=$4 h=$5 word=$6 crop=$x11_workdir/ocr-word.png
    convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -resize 300% -colorspace Gray -bordercolor white -border 30 "$crop"
    tesseract "$crop" - -l pol --psm 11 tsv 2>/dev/null | awk -F'\t' -v want="$word" -v X="$x" -v Y="$y" '
        NR > 1 && $12 != "" {
            text = tolower($12); gsub(/[^a-z0-9]/, "", text)
            if (text == tolower(want)) { printf "%d %d\n", X + ($7 - 30 + $9 / 2) / 3, Y + ($8 - 30 + $10 / 2) / 3; found = 1; exit }
        }
        END { exit !found }'
}

# x11_bus RUNTIME_DIR [USER]: a session bus of its own, run as USER if given, with RUNTIME_DIR as
# its XDG_RUNTIME_DIR; exports DBUS_SESSION_BUS_ADDRESS.
x11_bus() {
    local runtime=$1 user=${2:-} fifo=$x11_workdir/bus-address address= prefix=()
    [[ -z $user ]] || prefix=(runuser -u "$user" --)
    : >"$fifo"
    [[ -z $user ]] || chown "$user" "$fifo"
    "${prefix[@]}" env XDG_RUNTIME_DIR="$runtime" dbus-daemon --session --nofork --nopidfile \
        --print-address=3 3>"$fifo" >"$x11_workdir/dbus.log" 2>&1 &
    x11_pids+=("$!")
    poll_until 10 x11_first_line "$fifo" address "${x11_pids[-1]}" dbus-daemon "$x11_workdir/dbus.log" ||
        x11_fail "dbus-daemon gave no address within 10 s"
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# x11_session_bus: a private D-Bus session bus with the accessibility bus up, so that Qt
# programs started afterwards with QT_ACCESSIBILITY=1 register with AT-SPI. Call it after
# x11_start. The accessibility bus puts its socket in the runtime directory, which is therefore
# private too: two such sessions at once must not share it.
x11_session_bus() {
    local runtime=$x11_workdir/bus-runtime
    [[ -n ${DISPLAY:-} ]] || x11_fail "x11_session_bus needs the X server of x11_start"
    mkdir -m 700 "$runtime"
    x11_bus "$runtime"
    # Asking for the accessibility bus starts it (and the registry) through bus activation.
    timeout 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null || x11_fail "the accessibility bus did not start"
    # What a screen reader sets when it starts: programs then expose their widgets.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
        x11_fail "could not switch accessibility on"
}

# x11_wait_no_other_window PID MAIN_WID TIMEOUT_S: waits until PID shows no window but MAIN_WID.
x11_wait_no_other_window() {
    local pid=$1 main=$2
    poll_until "$3" eval '[[ -z $(x11_other_windows "$pid" "$main") ]]'
}

# The program's layout (display/window_layout.h) and piece colours (display/palette.h), as
# layout.py describes them: x11_layout[NAME], x11_label_names, x11_label_caption[NAME],
# x11_label_rect[NAME], x11_palette.
x11_layout_shell=$("$x11_python" "$x11_lib/layout.py" shell) || x11_fail "could not read the program's layout"
eval "$x11_layout_shell"
unset x11_layout_shell

# x11_probe COMMAND SHOT [ARGS...]: screen_probe.py, which reads the play area out of a screenshot.
x11_probe() { "$x11_python" "$x11_lib/screen_probe.py" "$@"; }

# x11_find_frame SHOT: finds the frame of the well on a screenshot and sets, in screen pixels:
# frame_l frame_t frame_r frame_b (its outer edges), well_l well_t well_r well_b (inside it),
# well_pitch (the width of a cell) and ekran_x ekran_y (the play area's top-left corner).
# Returns 1 when there is no frame.
x11_find_frame() {
    local pen ramka
    read -r frame_l frame_t frame_r frame_b well_pitch < <(x11_probe frame "$1") || return 1
    # The outline's width in pixels grows with the cells (the scale), rounded up.
    pen=$(((well_pitch * x11_layout[kRamkaPenPixels] * x11_layout[kTwipsPerPixel] + x11_layout[kCellPitch] - 1) /
        x11_layout[kCellPitch]))
    well_l=$((frame_l + pen)) well_t=$((frame_t + pen)) well_r=$((frame_r - pen)) well_b=$((frame_b - pen))
    read -r -a ramka <<<"${x11_layout[kRamka]}"
    ekran_x=$((frame_l - $(x11_twips_px "${ramka[0]}"))) ekran_y=$((frame_t - $(x11_twips_px "${ramka[1]}")))
}

# x11_twips_px TWIPS: the length in screen pixels, at the scale of the last x11_find_frame.
x11_twips_px() { echo $(($1 * well_pitch / x11_layout[kCellPitch])); }

# x11_label_box NAME: "X Y WIDTH HEIGHT" on the screen of a label of the play area, from the last
# x11_find_frame.
x11_label_box() {
    local rect
    [[ -n ${x11_label_rect[$1]:-} ]] || x11_fail "no label $1 in display/window_layout.h"
    read -r -a rect <<<"${x11_label_rect[$1]}"
    echo $((ekran_x + $(x11_twips_px "${rect[0]}"))) $((ekran_y + $(x11_twips_px "${rect[1]}"))) \
        "$(x11_twips_px "${rect[2]}")" "$(x11_twips_px "${rect[3]}")"
}
