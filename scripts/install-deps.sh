#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping what is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source libflac-dev
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libxext-dev libxcomposite-dev libasound2-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth x11-utils openbox imagemagick xdotool
    patch
    # Runtime libraries of the prebuilt validators (vst3-validator, pluginval) in ../shared/tools.
    libasound2 libbrotli1 libflac12 libfreetype6 libjpeg62-turbo libogg0 libpng16-16 libvorbis0a
    libvorbisenc2 libvorbisfile3
    python3-matplotlib
    # The LV2 checks: lv2ls, lv2info, lv2apply, and Ardour's headless Lua tool (ardour7-lua).
    lilv-utils ardour
)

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
