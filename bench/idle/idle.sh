#!/usr/bin/env bash
# What the game costs idle at its main menu: the process's CPU time over ten
# seconds, as cores used, under a virtual X server and with SDL's offscreen
# driver. The game runs from a private home folder. Its first run ends at the
# new-profile page; under the X server the page is cancelled with the Escape
# key sent through the window (the game then makes its default profile), so
# that the measured runs start with a profile and reach the main menu on their
# own after the splash.
#
#   bench/idle/idle.sh <build folder>
#
# The frame rate is told by counting the frame pacer's calls after each swap
# (or skipped swap) with a kernel probe on the program (perf probe, as root);
# without one it is left out.
#
# Exits non-zero only when the game does not start or does not last.
set -uo pipefail

build="${1:?usage: idle.sh <build folder>}"
game="$build/bin/brevana-vendaro"
if [[ ! -x "$game" ]]; then
    echo "idle: no game at $game" >&2
    exit 1
fi

# Seconds measured; seconds a run is left to pass the splash and settle.
measure=10
settle=${IDLE_SETTLE:-16}
ticks=$(getconf CLK_TCK)

work="$(mktemp -d)"
game_pid=""
xvfb_pid=""
probe=""
cleanup() {
    [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    [[ -n "$probe" ]] && perf probe -q -d "$probe" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home" "$work/data" "$work/config"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy

# utime + stime of a process, in clock ticks.
cpu_ticks() {
    local stat
    stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
    # Fields after the command name, which is in parentheses.
    set -- ${stat##*) }
    echo $(( ${12} + ${13} ))
}

# Starts the game with the given video driver, in the background.
start_game() {
    SDL_VIDEODRIVER="$1" "$game" >"$work/game-$1.log" 2>&1 &
    game_pid=$!
}

stop_game() {
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
}

# Sleeps while the game runs; fails when it ends.
wait_running() {
    local seconds="$1" i
    for ((i = 0; i < seconds; ++i)); do
        sleep 1
        if ! kill -0 "$game_pid" 2>/dev/null; then
            echo "idle: the game ended early; its output:" >&2
            cat "$work"/game-*.log >&2
            exit 1
        fi
    done
}

# A probe on the frame pacer's AfterSwap, when perf can place one: its event
# name.
if [[ $(id -u) -eq 0 ]] && command -v perf >/dev/null 2>&1 && command -v nm >/dev/null 2>&1; then
    after_swap="$(nm "$game" 2>/dev/null | awk '$3 ~ /GfxGLFramePacer9AfterSwap/ { print $3; exit }')"
    if [[ -n "$after_swap" ]] && perf probe -q -x "$game" -a "idlebench$$:frame=$after_swap" >/dev/null 2>&1; then
        probe="idlebench$$:frame"
    fi
fi

# Measures the running game once it has settled: prints the driver's line.
measure_game() {
    local name="$1" before after start end frames="" rate="frame rate not known"
    wait_running "$settle"
    before="$(cpu_ticks "$game_pid")" || { echo "idle: the game ended early" >&2; exit 1; }
    start=$(date +%s.%N)
    if [[ -n "$probe" ]] &&
        perf stat -x, -o "$work/presents" -e "$probe" -p "$game_pid" -- sleep "$measure" >/dev/null 2>&1; then
        frames="$(awk -F, -v e="$probe" '$3 == e && $1 ~ /^[0-9]+$/ { print $1 }' "$work/presents")"
    else
        wait_running "$measure"
    fi
    after="$(cpu_ticks "$game_pid")" || { echo "idle: the game ended early" >&2; exit 1; }
    end=$(date +%s.%N)
    if [[ -n "$frames" ]]; then
        rate="$(awk -v f="$frames" -v a="$start" -v b="$end" 'BEGIN { printf "%.1f frames/s", f / (b - a) }')"
    fi
    awk -v n="$name" -v s="$2" -v r="$rate" -v c=$((after - before)) -v t="$ticks" -v a="$start" -v b="$end" \
        'BEGIN { printf "idle %-9s cores %.3f  %s  (%.2f CPU s over %.1f s, %s)\n", n, c / t / (b - a), r, c / t, b - a, s }'
}

screen="new-profile page"

# Sends one key press (X keysym) to the display through the XTest extension.
press_key() {
    python3 - "$1" <<'PY'
import ctypes, sys, time
x = ctypes.CDLL("libX11.so.6")
t = ctypes.CDLL("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
# The pointer over the middle of the screen, where the game's window is: the
# keyboard's focus follows it without a window manager.
t.XTestFakeMotionEvent(d, -1, 640, 512, 0)
code = x.XKeysymToKeycode(d, int(sys.argv[1], 0))
t.XTestFakeKeyEvent(d, code, 1, 0)
x.XFlush(d)
time.sleep(0.05)
t.XTestFakeKeyEvent(d, code, 0, 0)
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

if command -v Xvfb >/dev/null 2>&1; then
    # A free display of its own.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 50; ++i)); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    if [[ -s "$work/display" ]]; then
        export DISPLAY=":$(cat "$work/display")"
    else
        echo "idle: Xvfb did not start; skipping the X server"
        kill "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    fi
else
    echo "idle: Xvfb is missing; skipping the X server"
fi

if [[ -n "$xvfb_pid" ]]; then
    # First run: the splash (Escape skips its pictures), then the new-profile
    # page, whose Escape cancels it and saves the default profile.
    start_game x11
    made=""
    for ((try = 0; try < 60; ++try)); do
        wait_running 1
        # The game's data folder is somewhere under the private one.
        profile="$(find "$XDG_DATA_HOME" -name profile.dat -print -quit)"
        [[ -n "$profile" ]] || continue
        size=$(stat -c %s "$profile")
        if [[ -z "$made" ]]; then
            made="$size"
        elif [[ "$size" != "$made" ]]; then
            screen="main menu"
            break
        fi
        press_key 0xff1b || break
    done
    stop_game
    if [[ "$screen" != "main menu" ]]; then
        echo "idle: no profile could be made: measuring the new-profile page"
    fi
    start_game x11
    measure_game Xvfb "$screen"
    stop_game
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    unset DISPLAY
fi

start_game offscreen
measure_game offscreen "$screen"
stop_game
exit 0
