#!/usr/bin/env bash
# Builds the plug-in in Release, installs the VST3 bundle into ~/.vst3, the LV2 bundle into ~/.lv2
# and the offline renderer vrx-render into ~/.local/bin, and shows what a host sees of the bundle.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# Compiles of the same sources hit the compiler cache whatever folder the clone is in.
export CCACHE_BASEDIR="$root"

build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRX_BUILD_TESTS=OFF -DVRX_BUILD_BENCH=OFF
cmake --build "$build" --target VRXT590_VST3 VRXT590_LV2 vrx_scan vrx-render

bundle="$(find "$build/VRXT590_artefacts/Release/VST3" -maxdepth 1 -name '*.vst3' | head -n 1)"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/$(basename "$bundle")"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $(basename "$bundle") into ~/.vst3"

lv2_bundle="$(find "$build/VRXT590_artefacts/Release/LV2" -maxdepth 1 -name '*.lv2' | head -n 1)"
mkdir -p "$HOME/.lv2"
rm -rf "$HOME/.lv2/$(basename "$lv2_bundle")"
cp -R "$lv2_bundle" "$HOME/.lv2/"
echo "Installed $(basename "$lv2_bundle") into ~/.lv2"

mkdir -p "$HOME/.local/bin"
install -m 755 "$build/tools/render/vrx-render" "$HOME/.local/bin/vrx-render"
echo "Installed vrx-render into ~/.local/bin"

"$build/vrx_scan_artefacts/Release/vrx_scan" "$HOME/.vst3/$(basename "$bundle")"
