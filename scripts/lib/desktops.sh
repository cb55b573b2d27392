# SPDX-License-Identifier: GPL-3.0-or-later
# The desktops players use, each on its own Xvfb display with its own session bus and runtime
# directory: X11 window managers (openbox, xfwm4, mutter, KWin) and Wayland compositors nested
# in Xvfb (mutter, KWin, weston, sway). Source after real_window.sh; everything started is
# stopped by PID through its EXIT trap.
#
# desktop_start NAME sets:
#   desktop_kind      x11 or wayland
#   desktop_area      "X Y W H" of what the game may fill, in root-window pixels: the screen on
#                     X11, the compositor's output window on Wayland
#   desktop_wid       the compositor's X window (Wayland only): keys and clicks go there
#   desktop_as_user   the command prefix that runs a program as the compositor's user (sway)
#   desktop_sway_ipc  sway's IPC socket, for swaymsg -s (sway only)
# and exports DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR, QT_QPA_PLATFORM and, on
# Wayland, WAYLAND_DISPLAY.

desktop_names=(openbox xfwm4 mutter-x11 kwin-x11 mutter-wayland kwin-wayland weston sway)
# The Wayland output; the Xvfb screen around it leaves room for a nested compositor's frame.
desktop_output_w=1024 desktop_output_h=768
# sway refuses to run as root: it and the game run as this user.
desktop_user=spadorn-e2e

# desktop_runtime [OWNER]: a private XDG_RUNTIME_DIR (mode 700), owned by OWNER if given.
desktop_runtime() {
    export XDG_RUNTIME_DIR=$x11_workdir/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    [[ -z ${1:-} ]] || chown "$1" "$XDG_RUNTIME_DIR"
}

# desktop_wait_wm NAME: waits until an X11 window manager names its check window and then
# manages a new window (desktop_wait_managing).
desktop_wait_wm() {
    x11_wait_wm "$1" 20
    desktop_wait_managing
}

# desktop_probe_managed: the probe window of desktop_wait_managing is mapped by the window
# manager, which has set its WM_STATE.
desktop_probe_managed() {
    local probe
    probe=$(xdotool search --onlyvisible --classname '^spadorn-probe$' 2>/dev/null | head -n1) && [[ -n $probe ]] &&
        xprop -id "$probe" WM_STATE 2>/dev/null | grep -q 'Normal'
}

# desktop_wait_managing: waits until the window manager manages a window mapped now: a probe
# window (xmessage) in a corner, then closed. A window mapped the moment the window manager has
# named its check window is now and then never mapped: a probe that shows no window within 2 s
# is replaced by another.
desktop_wait_managing() {
    local attempt probe_pid
    for attempt in 1 2 3 4 5; do
        x11_launch "$x11_workdir/probe.log" xmessage -name spadorn-probe -geometry +0+0 probe
        probe_pid=$x11_last_pid
        if poll_until 2 desktop_probe_managed; then
            x11_stop_pid "$probe_pid"
            poll_until 5 eval '! xdotool search --onlyvisible --classname "^spadorn-probe$" >/dev/null 2>&1' ||
                x11_fail "the window manager's probe window stayed after its program ended"
            return 0
        fi
        x11_stop_pid "$probe_pid"
    done
    x11_fail "the window manager managed none of five probe windows"
}

# desktop_output_window: the nested compositor's X window, the one of the output's size, once
# it is viewable. The compositor creates it a moment before mapping it, and focusing it in that
# moment fails (BadMatch).
desktop_output_window() {
    local id
    for id in $(xwininfo -root -tree | awk -v size=" ${desktop_output_w}x${desktop_output_h}+" '
        $1 ~ /^0x/ && index($0, size) { print $1 }'); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# desktop_wait_compositor NAME SOCKET: waits for a nested compositor's socket and X window,
# focuses that window and parks the pointer in its corner.
desktop_wait_compositor() {
    local name=$1 socket=$2 x y w h
    poll_until 30 eval 'x11_running "${x11_pids[-1]}" "$name" "$x11_workdir/$name.log" &&
        [[ -S $XDG_RUNTIME_DIR/$socket ]] && desktop_wid=$(desktop_output_window)' ||
        x11_fail "$name did not come up within 30 s"
    timeout 10 xdotool windowfocus --sync "$desktop_wid" || x11_fail "could not focus $name's window"
    read -r x y w h < <(x11_geometry "$desktop_wid")
    desktop_area="$x $y $w $h"
    xdotool mousemove $((x + w - 2)) $((y + h - 2))
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
    poll_until 30 desktop_compositor_ready "$name" || x11_fail "$name did not report itself ready within 30 s"
}

# desktop_compositor_ready NAME: the nested compositor says it is ready for clients, each its
# own way: sway answers on its IPC socket with an active output, KWin and mutter own their
# D-Bus names, weston's shell has painted the output.
desktop_compositor_ready() {
    case $1 in
    sway)
        local ipc
        ipc=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1) && [[ -n $ipc ]] &&
            swaymsg -s "$ipc" -t get_outputs 2>/dev/null | grep -q '"active": true' &&
            desktop_sway_ipc=$ipc
        ;;
    kwin-wayland) desktop_bus_has org.kde.KWin ;;
    mutter-wayland) desktop_bus_has org.gnome.Mutter.DisplayConfig ;;
    weston)
        # The shell's panel and background: more than one colour in the output window.
        (($(import -silent -window "$desktop_wid" -depth 8 -format '%k' info: 2>/dev/null || echo 0) > 1))
        ;;
    esac
}

# desktop_bus_has NAME: a program owns NAME on the session bus.
desktop_bus_has() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# desktop_program NAME: the program that runs the desktop NAME.
desktop_program() {
    case $1 in
    mutter-*) echo mutter ;;
    kwin-x11) echo kwin_x11 ;;
    kwin-wayland) echo kwin_wayland ;;
    *) echo "$1" ;;
    esac
}

# desktop_start NAME [SCREEN]: starts the desktop NAME; SCREEN (WxH) sets the X11 screen.
desktop_start() {
    local name=$1 screen=${2:-1024x768} socket=spadorn-$$-$1 kwin
    desktop_kind=x11 desktop_wid= desktop_as_user=() desktop_sway_ipc=
    unset WAYLAND_DISPLAY
    case $name in
    openbox)
        x11_start "${screen}x24"
        desktop_wait_managing
        ;;
    xfwm4 | mutter-x11 | kwin-x11)
        x11_xvfb "${screen}x24"
        desktop_runtime
        x11_bus "$XDG_RUNTIME_DIR"
        export QT_QPA_PLATFORM=xcb
        case $name in
        xfwm4) x11_launch "$x11_workdir/$name.log" xfwm4 --compositor=off --sm-client-disable ;;
        mutter-x11) x11_launch "$x11_workdir/$name.log" mutter --x11 --replace --sm-disable ;;
        kwin-x11) x11_launch "$x11_workdir/$name.log" kwin_x11 --replace ;;
        esac
        desktop_wait_wm "$name"
        ;;
    mutter-wayland | kwin-wayland | weston | sway)
        desktop_kind=wayland
        x11_xvfb "$((desktop_output_w + 200))x$((desktop_output_h + 200))x24"
        if [[ $name == sway ]]; then
            id -u "$desktop_user" >/dev/null 2>&1 || useradd --system --create-home "$desktop_user" ||
                x11_fail "could not make the user $desktop_user for sway"
            desktop_runtime "$desktop_user"
            x11_bus "$XDG_RUNTIME_DIR" "$desktop_user"
            desktop_as_user=(runuser -u "$desktop_user" -- env "DISPLAY=$DISPLAY" "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"
                "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" "HOME=$(getent passwd "$desktop_user" | cut -d: -f6)")
            # The user must reach the Xvfb server: its socket is open to all, the cookie is none.
            chmod 755 "$x11_workdir"
            printf 'output * resolution %dx%d\nseat * hide_cursor 0\n' "$desktop_output_w" "$desktop_output_h" \
                >"$x11_workdir/sway.conf"
            chmod 644 "$x11_workdir/sway.conf"
            x11_launch "$x11_workdir/$name.log" "${desktop_as_user[@]}" PATH=/usr/bin:/bin WLR_BACKENDS=x11 \
                WLR_X11_OUTPUTS=1 WLR_RENDERER=pixman WAYLAND_DISPLAY= sway -c "$x11_workdir/sway.conf"
            # The socket is sway's own choice (wayland-N); the first one in the runtime directory.
            poll_until 30 eval 'x11_running "$x11_last_pid" sway "$x11_workdir/$name.log" &&
                socket=$(cd "$XDG_RUNTIME_DIR" && ls -1 wayland-[0-9] 2>/dev/null | head -n1) && [[ -n $socket ]]' ||
                x11_fail "sway made no socket within 30 s"
        else
            desktop_runtime
            x11_bus "$XDG_RUNTIME_DIR"
            case $name in
            mutter-wayland)
                MUTTER_DEBUG_DUMMY_MODE_SPECS=${desktop_output_w}x${desktop_output_h} x11_launch "$x11_workdir/$name.log" \
                    mutter --nested --wayland --no-x11 --wayland-display="$socket" ;;
            kwin-wayland)
                # The installed binary carries a file capability that root in a container may not use.
                kwin=$x11_workdir/kwin_wayland
                cp /usr/bin/kwin_wayland "$kwin"
                x11_launch "$x11_workdir/$name.log" "$kwin" --x11-display "$DISPLAY" --width "$desktop_output_w" \
                    --height "$desktop_output_h" --socket "$socket" --no-lockscreen --no-global-shortcuts ;;
            weston)
                x11_launch "$x11_workdir/$name.log" weston --backend=x11-backend.so --width="$desktop_output_w" \
                    --height="$desktop_output_h" --socket="$socket" --idle-time=0 ;;
            esac
        fi
        desktop_wait_compositor "$name" "$socket"
        ;;
    *) x11_fail "no such desktop: $name (one of ${desktop_names[*]})" ;;
    esac
    if [[ $desktop_kind == x11 ]]; then
        read -r w h < <(x11_screen_size)
        desktop_area="0 0 $w $h"
    fi
    x11_log "$name up on $DISPLAY${WAYLAND_DISPLAY:+, Wayland socket $WAYLAND_DISPLAY}, area $desktop_area"
}

# desktop_launch LOG PROGRAM [ARGS...]: starts a program on the desktop (as its user on sway),
# in the background; sets x11_last_pid to the program's own PID and desktop_waitable_pid to the
# PID this shell may wait for (runuser on sway, which ends with the program's status).
desktop_launch() {
    local log=$1
    shift
    if ((${#desktop_as_user[@]})); then
        # A program of the build may lie in a folder only its owner may enter (a clone in a
        # home folder of mode 700): the user then runs a copy of it from the work folder.
        local arg args=() copies=$x11_workdir/as-user
        for arg in "$@"; do
            if [[ $arg == */* && -f $arg && -x $arg ]] && ! runuser -u "$desktop_user" -- test -x "$arg"; then
                mkdir -p -m 755 "$copies"
                install -m 755 "$arg" "$copies/" || x11_fail "could not copy $arg for $desktop_user"
                arg=$copies/$(basename "$arg")
            fi
            args+=("$arg")
        done
        # runuser stays the parent: the program's own PID is what /proc figures need.
        "${desktop_as_user[@]}" "WAYLAND_DISPLAY=$WAYLAND_DISPLAY" QT_QPA_PLATFORM=wayland "${args[@]}" >"$log" 2>&1 &
        x11_pids+=("$!")
        desktop_waitable_pid=$!
        local child=
        poll_every 0.02 5 eval 'child=$(pgrep -P "$desktop_waitable_pid" 2>/dev/null | head -n1) && [[ -n $child ]]' ||
            x11_fail "$1 did not start as $desktop_user"
        x11_last_pid=$child
        x11_pids+=("$child")
    else
        x11_launch "$log" "$@"
        desktop_waitable_pid=$x11_last_pid
    fi
}
