#!/usr/bin/env bash
# Regenerates the player's manual: its pictures in docs/manual/ from the real editor at its
# default size, played with the pointer on a virtual display (Xvfb with openbox, as the editor
# tests run) unless DISPLAY is set, and its table of host parameters.
#
#   tools/generators/manual/manual-pictures.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-$root/build-tests}"
cmake --build "$build" --target VRXT590_VST3 vrx_manual_pictures manual-docs

bundle="$(find "$build/VRXT590_artefacts/Release/VST3" -maxdepth 1 -name '*.vst3' | head -n 1)"
"$root/scripts/with-display.sh" "$build/tools/generators/manual/vrx_manual_pictures" "$bundle" "$root/docs/manual"
