#!/usr/bin/env bash
# Takes docs/panel.jpg from the real editor at its default size, on a virtual display (Xvfb with
# openbox, as the editor tests run) unless DISPLAY is set.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-$root/build-tests}"
cmake --build "$build" --target VRXT590_VST3 vrx_panel_shot

started=()
cleanup() { for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    displayfile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
    started+=($!)
    for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$displayfile")"
    rm -f "$displayfile"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    started+=($!)
    sleep 0.5
fi

bundle="$(find "$build/VRXT590_artefacts/Release/VST3" -maxdepth 1 -name '*.vst3' | head -n 1)"
mkdir -p "$root/docs"
"$build/tools/generators/shot/vrx_panel_shot" "$bundle" "$root/docs/panel.jpg"
