#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite. Editor tests need a
# display: they run on a virtual X server with a small window manager.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build-tests"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"

# A bounded fuzzing run of the saved-state reader, instrumented with clang's sanitizers.
fuzz="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVRX_FUZZ=ON -DVRX_BUILD_TESTS=OFF -DVRX_BUILD_BENCH=OFF
cmake --build "$fuzz" --target state_fuzzer
corpus="$(mktemp -d)"
cp "$root"/tests/fuzz/corpus/* "$corpus"/
"$fuzz/state_fuzzer" -runs=20000 -seed=1 -max_len=8192 "$corpus" 2>&1 | tail -n 3
rm -rf "$corpus"
echo "state fuzzer: 20000 runs without a failure"

started=()
cleanup() { for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    # Let the X server pick a free display number and report it.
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

cd "$build"
ctest --output-on-failure -j2
