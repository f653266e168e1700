#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the test suite. The full run (the default,
# and what CI runs): the Release build and all its tests first, so a plain failure shows within
# minutes; then the standard VST3 validators on the built bundle; then the unit and host tests
# again under ASan and UBSan, a bounded fuzzing run, and the concurrency test under TSan. The Windows
# module is cross-built and tested under Wine after the validators (scripts/windows/wine-tests.sh).
#
#   scripts/run-tests.sh                    the full run
#   scripts/run-tests.sh --quick            the Release build with its unit and host tests only
#   scripts/run-tests.sh --release-checks   what depends on the Debian release's packages: the
#                                           Release build and all its tests (editor tests, jalv
#                                           and lilv checks), lv2_validate, both validators and
#                                           the ASan/UBSan tests (scripts/check-debian13.sh runs
#                                           it on Debian 13)
#
# Editor tests need a display: without DISPLAY everything runs on a virtual X server with a small
# window manager (scripts/with-display.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

quick=0
release_checks=0
case "${1:-}" in
    --quick) quick=1 ;;
    --release-checks) release_checks=1 ;;
    "") ;;
    *) echo "usage: $0 [--quick|--release-checks]" >&2; exit 2 ;;
esac

# The two prebuilt validators live beside the project, never inside it; a checkout kept elsewhere
# names their folder in VRX_VALIDATOR_DIR. CI must have them; a contributor's run without them skips
# their stage and says so at the start and at the end.
tools="${VRX_VALIDATOR_DIR:-$(cd "$root/.." && pwd)/shared/tools}"
missing_validators=()
if [ "$quick" -eq 0 ]; then
    for tool in vst3-validator pluginval; do
        [[ -x "$tools/$tool" ]] || missing_validators+=("$tool")
    done
fi
validator_banner() {
    cat >&2 <<EOF

************************************************************************************************
  VALIDATORS SKIPPED: ${missing_validators[*]} not found in $tools
  The validator stage did not run. To run it, build them and point VRX_VALIDATOR_DIR at their
  folder (see "Validators" in the README's Contributing section):
  - vst3-validator: the VST3 SDK's 'validator' target (github.com/steinbergmedia/vst3sdk),
    configured with -DSMTG_ENABLE_VSTGUI_SUPPORT=OFF -DSMTG_RUN_VST_VALIDATOR=OFF
  - pluginval (github.com/Tracktion/pluginval, v1.0.3), built with its CMake against Debian's
    framework package (find_package(JUCE CONFIG) in place of its bundled framework)
************************************************************************************************

EOF
}
if [ ${#missing_validators[@]} -gt 0 ]; then
    if [ "${CI:-}" = "true" ]; then
        echo "CI: ${missing_validators[*]} not found in $tools (set VRX_VALIDATOR_DIR to its folder)" >&2
        exit 1
    fi
    [ -n "${VRX_DISPLAY_STARTED:-}" ] || validator_banner
fi

# Everything below needs the test packages and, for the editor tests and pluginval, a display.
if [ -z "${VRX_DEPS_DONE:-}" ]; then
    if [ "$release_checks" -eq 1 ]; then
        "$root/scripts/install-deps.sh" --release-tests
    else
        "$root/scripts/install-deps.sh" --tests
    fi
    export VRX_DEPS_DONE=1
fi
if [ -z "${DISPLAY:-}" ]; then
    VRX_DISPLAY_STARTED=1 exec "$root/scripts/with-display.sh" "$0" "$@"
fi

# Compiles of the same sources hit the compiler cache whatever folder the clone is in; debug info
# of the sanitizer builds then names paths relative to the build folder.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

# Each stage's wall time, the CPU time (user + system) of the commands it ran, and the load average
# at its end, printed at the end: on a shared machine the CPU time tells what a quiet one would take.
stage_names=()
stage_secs=()
stage_cpu=()
stage_load=()
stage_name=""
stage_start=0
stage_cpu_start=0
# CPU seconds used so far by this script's finished child processes (cutime + cstime of its /proc
# entry; bash's `times` would run in a subshell here and see only that subshell's children).
clock_ticks=$(getconf CLK_TCK)
children_cpu() {
    awk -v hz="$clock_ticks" '{ sub(/^.*\) /, ""); printf "%d\n", ($14 + $15) / hz }' "/proc/$$/stat"
}
stage() {
    local now cpu
    now=$(date +%s)
    cpu=$(children_cpu)
    if [ -n "$stage_name" ]; then
        stage_names+=("$stage_name")
        stage_secs+=($((now - stage_start)))
        stage_cpu+=($((cpu - stage_cpu_start)))
        stage_load+=("$(cut -d' ' -f1-3 /proc/loadavg)")
    fi
    stage_name="$*"
    stage_start=$now
    stage_cpu_start=$cpu
    [ -n "$stage_name" ] && echo "[$(date +%T)] $stage_name"
    return 0
}
summary() {
    stage ""
    echo "Stage times (wall, CPU = user + system of the stage's commands, load average at its end):"
    for i in "${!stage_names[@]}"; do
        printf '  %5d s  %5d s CPU  load %s  %s\n' "${stage_secs[$i]}" "${stage_cpu[$i]}" \
            "${stage_load[$i]}" "${stage_names[$i]}"
    done
    [ ${#missing_validators[@]} -eq 0 ] || validator_banner
}

build="$root/build-tests"
stage "Release build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
bundle="$(find "$build/VRXT590_artefacts/Release/VST3" -maxdepth 1 -name '*.vst3' | head -n 1)"
"$root/scripts/check-binary-floor.sh" "$bundle/Contents/x86_64-linux/"*.so \
    "$build/VRXT590_artefacts/Release/LV2/"*.lv2/*.so

if [ "$quick" -eq 1 ]; then
    stage "Release unit and host tests"
    (cd "$build" && ctest --output-on-failure -j2 --no-tests=error -LE '^(editor|tool)$')
    summary
    exit 0
fi

stage "Release tests"
log="$(mktemp)"
(cd "$build" && ctest --output-on-failure -j2 --no-tests=error) | tee "$log"
# The tests of the wide instruction set skip on a processor without it. CI's machine has it, so
# there a skip means they did not run at all.
if [ "${CI:-}" = "true" ] && grep -E "Test +#[0-9]+: [^ ]*Wide[^ ]* .*Skipped" "$log"; then
    echo "CI: the wide instruction set's tests were skipped on this machine" >&2
    exit 1
fi
rm -f "$log"

# The LV2 bundle's description, checked with Debian's LV2 checker (lv2_validate).
stage "lv2_validate"
"$root/scripts/check-lv2-metadata.sh" "$build/VRXT590_artefacts/Release/LV2/VRX T590.lv2"

if [ ${#missing_validators[@]} -eq 0 ]; then
    stage "vst3-validator"
    log="$(mktemp)"
    "$tools/vst3-validator" -e "$bundle" >"$log" 2>&1 || { cat "$log"; exit 1; }
    grep -q " 0 tests failed" "$log" || { cat "$log"; exit 1; }
    grep "tests passed" "$log" | tail -n 1

    stage "pluginval"
    "$tools/pluginval" --strictness-level 10 --sample-rates 44100,48000,96000,192000 \
        --block-sizes 1,32,511,4096 --timeout-ms 120000 --validate "$bundle" >"$log" 2>&1 \
        || { cat "$log"; exit 1; }
    grep -q "^SUCCESS" "$log" || { cat "$log"; exit 1; }
    echo "pluginval: SUCCESS at strictness 10, editor tests included"
    rm -f "$log"
fi

if [ "$release_checks" -eq 0 ]; then
    # The README's set-up on a fresh Debian 13 root (made once and kept in the cache): a fresh
    # clone, the first command and this script's release checks.
    stage "Debian 13 set-up and release checks"
    "$root/scripts/check-debian13.sh"

    # The Windows module, cross-built, with its engine tests, its test host and (when they are
    # there) the Windows validators under Wine.
    stage "Windows module under Wine"
    windows_validators=""
    [ ${#missing_validators[@]} -eq 0 ] && windows_validators="$tools/windows"
    "$root/scripts/windows/wine-tests.sh" "$root/build-windows" "$windows_validators" "$build/tests/host_tests"
fi

# One clang build with ASan and UBSan serves the fuzzer and the sanitized unit and host tests.
san="$root/build-fuzz"
stage "ASan/UBSan build"
CC=clang CXX=clang++ cmake -S "$root" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVRX_FUZZ=ON -DVRX_BUILD_TESTS=ON -DVRX_BUILD_BENCH=OFF
cmake --build "$san" --target state_fuzzer audio_file_fuzzer engine_tests keypad_tests program_tests plugin_tests host_tests

# A bounded fuzzing run of the saved-state reader (the same code on every release).
if [ "$release_checks" -eq 0 ]; then
    stage "state fuzzer"
    corpus="$(mktemp -d)"
    cp "$root"/tests/fuzz/corpus/* "$corpus"/
    # A hang or a runaway allocation fails as it does for the host tests' state child: 20 s for one
    # input, and a gigabyte for one allocation.
    "$san/state_fuzzer" -runs=20000 -seed=1 -max_len=8192 -timeout=20 -malloc_limit_mb=1024 \
        -rss_limit_mb=2048 -dict="$root/tests/fuzz/state.dict" "$corpus" 2>&1 | tail -n 3
    rm -rf "$corpus"
    echo "state fuzzer: 20000 runs without a failure"

    # And of vrx-render's input files (WAV, AIFF, FLAC), with the same limits.
    stage "audio file fuzzer"
    corpus="$(mktemp -d)"
    cp "$root"/tests/fuzz/audio-corpus/* "$corpus"/
    "$san/audio_file_fuzzer" -runs=200000 -seed=1 -max_len=16384 -timeout=20 -malloc_limit_mb=1024 \
        -rss_limit_mb=2048 -dict="$root/tests/fuzz/audio.dict" "$corpus" 2>&1 | tail -n 3
    rm -rf "$corpus"
    echo "audio file fuzzer: 200000 runs without a failure"
fi

stage "ASan/UBSan tests"
# This folder registers only the tests of the plug-in's own code (the tools and the LV2 bundle are
# checked in the Release tests above); they are selected by label. LeakSanitizer's suppressions
# name the system X libraries, whose exit-time allocations it reports (tests/sanitizers/lsan.supp).
# The boundary fuzzer gets a seed of its own, so it does not repeat the Release run's cases.
(cd "$san" && ASAN_OPTIONS="abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0" \
    VRX_STATE_FUZZ_CASES=2000 VRX_STATE_FUZZ_SEED=2 ctest --output-on-failure -j2 --no-tests=error \
    -L '^(unit|host|editor|tool)$')

if [ "$release_checks" -eq 1 ]; then
    summary
    exit 0
fi

# ThreadSanitizer runs the concurrency tests: the processor's in-process one (the only plug-in
# test built there), the host-level one, where the test host loads the sanitized bundle, and the
# program list's first use from many threads (a race there is once per process, so only the
# sanitizer sees it every time).
tsan="$root/build-tsan"
stage "TSan build"
CC=clang CXX=clang++ cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVRX_TSAN=ON -DVRX_BUILD_BENCH=OFF
cmake --build "$tsan" --target plugin_tests host_tests program_tests

stage "TSan tests"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# A filter naming a test that is not there runs nothing and still exits 0, so each named test
# must show in the binary's report as run.
run_named() {
    local binary="$1" report
    shift
    report="$(mktemp)"
    local status=0
    "$binary" --gtest_filter="$(IFS=:; echo "$*")" --gtest_output="json:$report" || status=$?
    [ "$status" -ne 0 ] || "$root/scripts/gtest-report.py" "$report" $(printf -- '--ran %s ' "$@") || status=$?
    rm -f "$report"
    return "$status"
}
"$tsan/tests/plugin_tests"
run_named "$tsan/tests/host_tests" EditorInHost.AudioRunsWhileTheHostChangesEverything
run_named "$tsan/tests/program_tests" FactoryProgramList.TheListIsBuiltOnceWhenFirstAskedForFromManyThreads
summary
