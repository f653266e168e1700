#!/usr/bin/env bash
# Cross-builds the Windows x86-64 VST3 module with Debian's MinGW-w64 toolchain and writes
# "VRX T590-<version>-windows-x86_64.zip": unpack it into C:\Program Files\Common Files\VST3.
# The static image libraries the framework needs are built once per machine from Debian's sources
# (scripts/windows/build-image-libs.sh) and cached under ~/.cache/vrx-t590.
#
#   scripts/build-windows.sh [BUILD_FOLDER]     (default: build-windows)
#
# VRX_WINDOWS_TARGETS names more targets to build (the test script adds the Wine tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-windows}")"
toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"
"$root/scripts/install-deps.sh" --windows
# Compiles of the same sources hit the compiler cache whatever folder the clone is in.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

stamp() { echo "[$(date +%T)] $*"; }

stamp "image libraries"
prefix="$("$root/scripts/windows/build-image-libs.sh" "$toolchain" | tail -n 1)"

stamp "Windows build"
tests=OFF
[ -n "${VRX_WINDOWS_TARGETS:-}" ] && tests=ON
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVRX_MINGW_PREFIX="$prefix" -DVRX_BUILD_TESTS=$tests -DVRX_BUILD_BENCH=OFF
# shellcheck disable=SC2086
cmake --build "$build" --target VRXT590_VST3 ${VRX_WINDOWS_TARGETS:-}

bundle="$build/VRXT590_artefacts/Release/VST3/VRX T590.vst3"
module="$bundle/Contents/x86_64-win/VRX T590.vst3"
[ -f "$module" ] || { echo "no module at $module" >&2; exit 1; }
x86_64-w64-mingw32-strip --strip-unneeded -o "$build/stripped.vst3" "$module"
mv "$build/stripped.vst3" "$module"

version="$(sed -n 's/^project(VRXT590 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
zip="$build/VRX T590-$version-windows-x86_64.zip"
rm -f "$zip"
(cd "$(dirname "$bundle")" && zip -q -r -X "$zip" "$(basename "$bundle")")
stamp "wrote $zip ($(du -k "$module" | cut -f1) KB module)"
