#!/usr/bin/env bash
# Installs the Debian packages that building needs, skipping what is already there. With --windows it
# also installs the cross toolchain of the Windows module; with --tests, that and what the test
# suite needs (virtual display, sanitizers, Wine, the validators' runtime libraries, the LV2 and
# Ardour checks, the plot tools).
#
#   scripts/install-deps.sh              build packages only (scripts/build-and-install.sh)
#   scripts/install-deps.sh --windows    and the Windows toolchain (scripts/build-windows.sh)
#   scripts/install-deps.sh --tests      all of them (scripts/run-tests.sh)
set -euo pipefail

build_packages=(
    build-essential cmake ninja-build ccache pkg-config git patch
    juce-modules-source libflac-dev
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libxext-dev libxcomposite-dev libasound2-dev libgl-dev
)

# The Windows module (scripts/build-windows.sh): MinGW-w64 with posix threads, its zlib, the Debian
# source tools that fetch libpng and libjpeg, and zip for the download.
windows_packages=(
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev zip
)

test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    # The sanitizer builds and the fuzzer.
    clang libclang-rt-14-dev
    # Editor tests on a virtual display, and their screenshots.
    xvfb xauth x11-utils openbox imagemagick xdotool
    # Runtime libraries of the prebuilt validators (vst3-validator, pluginval).
    libasound2 libbrotli1 libflac12 libfreetype6 libjpeg62-turbo libogg0 libpng16-16 libvorbis0a
    libvorbisenc2 libvorbisfile3
    # The generator check of the factory table and the README's plots.
    python3 python3-matplotlib
    # The LV2 checks: lv2ls, lv2info, lv2apply, and Ardour's headless Lua tool (ardour7-lua).
    lilv-utils ardour
    # The LV2 editor in a lilv host of the tests' own, and in jalv.gtk3 with a dummy JACK server.
    liblilv-dev jalv jackd2
    # The Windows module's tests and validators under Wine; GoogleTest's sources for its test host.
    wine wine64 googletest
)

packages=("${build_packages[@]}")
case "${1:-}" in
    --windows) packages+=("${windows_packages[@]}") ;;
    --tests) packages+=("${windows_packages[@]}" "${test_packages[@]}") ;;
    "") ;;
    *) echo "usage: $0 [--windows|--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
