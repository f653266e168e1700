#!/usr/bin/env bash
# Runs a command on a virtual X display (Xvfb with the openbox window manager, as the editor tests
# expect), then stops both. With DISPLAY already set the command runs on that display instead.
#
#   scripts/with-display.sh COMMAND [ARGS...]
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi

started=()
cleanup() { for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

# Waits up to `seconds` for the command `condition...` to succeed, or fails saying `what` did not
# happen: the editor tests must never start on a display or window manager that is not there.
wait_for() {
    local seconds="$1" what="$2"
    shift 2
    local end=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$end" ]; then
            echo "$(basename "$0"): $what within $seconds s" >&2
            exit 1
        fi
        sleep 0.1
    done
}
# A started program that has exited will never come up: fail at once, not at the deadline.
still_running() {
    kill -0 "$1" 2>/dev/null || { echo "$(basename "$0"): $2 exited" >&2; exit 1; }
}

# The X server picks a free display number and reports it, so several runs can share a machine.
displayfile="$(mktemp)"
# Wide enough for the largest window the editor tests give a host (2400 x 975).
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
started+=("$xvfb")
display_reported() { still_running "$xvfb" Xvfb; [ -s "$displayfile" ]; }
wait_for 30 "Xvfb reported no display" display_reported
export DISPLAY=":$(head -n 1 "$displayfile")"
rm -f "$displayfile"
display_answers() { still_running "$xvfb" Xvfb; xdpyinfo >/dev/null 2>&1; }
wait_for 30 "the X server on $DISPLAY did not answer" display_answers

openbox >/dev/null 2>&1 &
wm=$!
started+=("$wm")
# Windows opened before the window manager manages the screen are placed differently.
wm_manages() {
    still_running "$wm" "the window manager (openbox)"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
wait_for 30 "the window manager (openbox) did not take the screen" wm_manages

"$@"
