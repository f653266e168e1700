#!/usr/bin/env bash
# The Windows stage of the test suite: cross-builds the module with its engine tests and test host
# (scripts/build-windows.sh) and runs them under Wine, checks that the module imports only Windows
# system DLLs, and runs the Windows validators on it when their folder is given. Needs a display
# (the editor tests and pluginval open windows).
#
#   scripts/windows/wine-tests.sh BUILD_FOLDER [WINDOWS_VALIDATOR_FOLDER [LINUX_HOST_TESTS]]
#
# With the Linux test host (LINUX_HOST_TESTS, built against the Linux module) states also cross
# between the platforms: saved on Linux and loaded under Wine, and the reverse.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath -m "$1")"
validators="${2:-}"
linux_host="${3:-}"

VRX_WINDOWS_TARGETS="engine_tests host_tests" "$root/scripts/build-windows.sh" "$build"
bundle="$build/VRXT590_artefacts/Release/VST3/VRX T590.vst3"
module="$bundle/Contents/x86_64-win/VRX T590.vst3"

echo "import table"
allowed='^(advapi32|comdlg32|dxgi|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|shell32|shlwapi|user32|version|wininet|winmm|ws2_32|wsock32)\.dll$'
imports="$(x86_64-w64-mingw32-objdump -p "$module" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')"
foreign="$(grep -Ev "$allowed" <<<"$imports" || true)"
[ -n "$imports" ] && [ -z "$foreign" ] || { echo "the module imports more than Windows system DLLs: $foreign" >&2; exit 1; }
echo "imports only Windows system DLLs: $(tr '\n' ' ' <<<"$imports")"

# A Wine prefix of the build's own (created once, without the Mono and Gecko prompts).
export WINEPREFIX="$build/wine" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= wine wineboot -i >/dev/null 2>&1
    # The server of that boot knows no display: a persistent server made from it would give every
    # test a 1024x768 desktop with nothing to grab. The tests get a server of their own.
    wineserver -w
fi
wineserver -p || true # one server for all the test processes (or the one already running)

# The programs run directly: CTest's listing of cross-built tests through Wine does not finish.
# Wine has no vertical blank to wait for (IDXGIOutput::WaitForVBlank is a stub), so the panel tests
# here also check the patched framework's repaints without one (cmake/patches/juce_win32_Windowing.patch).
echo "engine tests (under Wine)"
(cd "$build" && wine tests/engine_tests.exe --gtest_brief=1 --gtest_output=json:engine-tests.json)
# As in the Release stage: CI's machine has the wide instruction set, so a skip there means the
# wide loops went untested.
if [ "${CI:-}" = "true" ]; then
    "$root/scripts/gtest-report.py" "$build/engine-tests.json" --not-skipped 'Wide' \
        || { echo "CI: the wide instruction set's tests did not run under Wine" >&2; exit 1; }
fi
echo "host tests (under Wine)"
(cd "$build" && wine tests/host_tests.exe --gtest_brief=1)

if [ -n "$linux_host" ]; then
    echo "states across the platforms"
    exchange="$(mktemp -d)"
    only='--gtest_filter=HostTest.StateSavedOnTheOtherPlatformLoads'
    VRX_STATE_EXCHANGE="$exchange" "$linux_host" "$only" --gtest_brief=1
    (cd "$build" && VRX_STATE_EXCHANGE="$(winepath -w "$exchange")" wine tests/host_tests.exe "$only" --gtest_brief=1)
    VRX_STATE_EXCHANGE="$exchange" "$linux_host" "$only" --gtest_brief=1
    for f in state-linux.bin state-windows.bin; do
        [ -s "$exchange/$f" ] || { echo "no $f: a state did not cross" >&2; exit 1; }
    done
    rm -rf "$exchange"
fi

if [ -n "$validators" ]; then
    for tool in vst3-validator pluginval; do
        [ -f "$validators/$tool.exe" ] || { echo "no $tool.exe in $validators" >&2; exit 1; }
    done
    log="$(mktemp)"
    echo "vst3-validator (Windows, under Wine)"
    wine "$validators/vst3-validator.exe" -e "$bundle" >"$log" 2>&1 || { cat "$log"; exit 1; }
    grep -q " 0 tests failed" "$log" || { cat "$log"; exit 1; }
    grep "tests passed" "$log" | tail -n 1

    echo "pluginval (Windows, under Wine)"
    wine "$validators/pluginval.exe" --strictness-level 10 --sample-rates 44100,48000,96000,192000 \
        --block-sizes 1,32,511,4096 --timeout-ms 120000 \
        --vst3validator "$(winepath -w "$validators/vst3-validator.exe")" --validate "$bundle" >"$log" 2>&1 \
        || { cat "$log"; exit 1; }
    grep -q "^SUCCESS" "$log" || { cat "$log"; exit 1; }
    echo "pluginval: SUCCESS at strictness 10, editor tests included"
    rm -f "$log"
fi
wineserver -k || true
