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

# The X server picks a free display number and reports it, so several runs can share a machine.
displayfile="$(mktemp)"
# Wide enough for the largest window the editor tests give a host (2400 x 975).
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
started+=($!)
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$displayfile")"
rm -f "$displayfile"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
started+=($!)
# Windows opened before the window manager manages the screen are placed differently.
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

"$@"
