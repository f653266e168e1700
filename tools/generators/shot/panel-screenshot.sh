#!/usr/bin/env bash
# Takes docs/panel.jpg from the real editor at its default size, on a virtual display (Xvfb with
# openbox, as the editor tests run) unless DISPLAY is set.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-$root/build-tests}"
cmake --build "$build" --target VRXT590_VST3 vrx_panel_shot

bundle="$(find "$build/VRXT590_artefacts/Release/VST3" -maxdepth 1 -name '*.vst3' | head -n 1)"
mkdir -p "$root/docs"
"$root/scripts/with-display.sh" "$build/tools/generators/shot/vrx_panel_shot" "$bundle" "$root/docs/panel.jpg"
