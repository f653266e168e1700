#!/usr/bin/env bash
# Renders the README's plots (docs/routings.png, docs/arpeggio.png through vrx-render;
# docs/lockin.png through vrx-lockin-demo) and draws them with Debian's matplotlib.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-$root/build-tests}"
cmake --build "$build" --target VRXT590_VST3 vrx-render vrx-lockin-demo
bundle="$(find "$build/VRXT590_artefacts/Release/VST3" -maxdepth 1 -name '*.vst3' | head -n 1)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"
# Debian's interpreter, which has Debian's matplotlib.
/usr/bin/python3 "$root/tools/generators/plots/plots.py" "$build/tools/render/vrx-render" "$work" "$root/docs" --plugin "$bundle" \
    --lockin "$build/tools/generators/lockin/vrx-lockin-demo"
echo "wrote docs/routings.png, docs/arpeggio.png and docs/lockin.png"
