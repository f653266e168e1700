#!/usr/bin/env bash
# Installs the Debian packages that building needs, skipping what is already there. With --windows it
# also installs the cross toolchain of the Windows module; with --tests, that and what the test
# suite needs (virtual display, sanitizers, Wine, the validators' runtime libraries, the LV2 and
# Ardour checks, the plot tools).
#
#   scripts/install-deps.sh              build packages only (scripts/build-and-install.sh)
#   scripts/install-deps.sh --windows    and the Windows toolchain (scripts/build-windows.sh)
#   scripts/install-deps.sh --tests      all of them (scripts/run-tests.sh)
#   scripts/install-deps.sh --release-tests
#                                        what the tests run on another Debian release need: all
#                                        but the Windows toolchain, Wine and the Debian 13 root's
#                                        tools (scripts/run-tests.sh --release-checks)
#
# The framework is Debian 12's package of JUCE 7.0.5 on every machine (cmake/framework-packages.sha256):
# installed where the machine's archive offers that version, otherwise fetched and unpacked into
# the cache (scripts/fetch-framework.sh, after the packages below, which it needs).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

build_packages=(
    build-essential cmake ninja-build ccache pkg-config git patch
    libflac-dev libpng-dev libjpeg-dev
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
    # The sanitizer builds and the fuzzer, and the symboliser that names the functions in their
    # reports.
    clang libclang-rt-dev llvm
    # Editor tests on a virtual display, and their screenshots.
    xvfb xauth x11-utils openbox imagemagick xdotool
    # The generator check of the factory table and the README's plots.
    python3 python3-matplotlib
    # The LV2 checks: lv2ls, lv2info, lv2apply, and Ardour's headless Lua tool (ardour7-lua).
    lilv-utils ardour
    # lv2_validate, Debian's checker of an LV2 bundle's description (its .ttl files).
    lv2-dev sordi
    # The LV2 editor in a lilv host of the tests' own, and in jalv.gtk3 with a dummy JACK server.
    liblilv-dev jalv jackd2
)

# What only the full run on the release machine needs.
release_machine_test_packages=(
    # The Windows module's tests and validators under Wine; GoogleTest's sources for its test host.
    wine wine64 googletest
    # The Debian 13 root in which the set-up is checked (scripts/check-debian13.sh).
    mmdebstrap
)

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
# What follows asks the archive which packages it has: a fresh machine may not have read its
# package lists yet.
if ! grep -q 'Candidate: [^(]' <<<"$(apt-cache policy cmake 2>/dev/null)"; then
    $sudo_cmd apt-get update -qq
fi

# Packages whose names differ between releases: of each a/b, the first name this release's archive
# has.
#  - The runtime libraries of the prebuilt validators (vst3-validator, pluginval), which are built
#    on Debian 12 (../shared/tools/README.md lists them). Debian 13 renamed some for its 64-bit
#    time ABI.
#  - The JACK tools the jalv checks call (jack_lsp), which Debian 13 moved out of jackd2.
release_named=(
    libasound2t64/libasound2 libbrotli1 libfreetype6 libjpeg62-turbo zlib1g
    libpng16-16t64/libpng16-16
    jack-example-tools/jackd2
)
if [ "${1:-}" = "--tests" ] || [ "${1:-}" = "--release-tests" ]; then
    for names in "${release_named[@]}"; do
        found=""
        for name in ${names//\// }; do
            if grep -q 'Candidate: [^(]' <<<"$(apt-cache policy "$name" 2>/dev/null)"; then
                found="$name"
                break
            fi
        done
        if [ -n "$found" ]; then
            test_packages+=("$found")
        else
            echo "install-deps: this release has no ${names//\// or }" >&2
        fi
    done
fi

# The framework's two packages at their pinned revision, where the archive offers it.
framework=()
fetch_framework=0
for deb in $(grep -oE '  juce-modules-source[^_]*_[^_]*' "$root/cmake/framework-packages.sha256"); do
    framework+=("${deb/_/=}")
done
revision="${framework[0]#*=}"
installed_revision="$(dpkg-query -W -f='${Version}' juce-modules-source 2>/dev/null || true)"
if [ "$installed_revision" != "$revision" ]; then
    if grep -qF "| $revision |" <<<"$(apt-cache madison juce-modules-source 2>/dev/null)"; then
        build_packages+=("${framework[@]}")
    else
        fetch_framework=1
    fi
fi

packages=("${build_packages[@]}")
case "${1:-}" in
    --windows) packages+=("${windows_packages[@]}") ;;
    --tests) packages+=("${windows_packages[@]}" "${test_packages[@]}" "${release_machine_test_packages[@]}") ;;
    --release-tests) packages+=("${test_packages[@]}") ;;
    "") ;;
    *) echo "usage: $0 [--windows|--tests|--release-tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "${p%%=*}" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$fetch_framework" -eq 1 ]; then
    "$root/scripts/fetch-framework.sh" >/dev/null
fi
