# libFuzzer target for the saved-state reader. Configure a separate build with clang and
# -DVRX_FUZZ=ON: the whole plug-in code is then instrumented for coverage and AddressSanitizer.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VRX_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()
add_executable(state_fuzzer "${PROJECT_SOURCE_DIR}/tests/fuzz/StateFuzzer.cpp")
vrx_use_shared_code(state_fuzzer)
target_link_options(state_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
target_compile_options(state_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)

# The same build also runs the unit and host tests under ASan and UBSan. The VST3 module leaves
# the sanitizer runtime to the executable that loads it (the test host), so its link may not
# insist on every symbol being defined.
target_link_options(VRXT590_VST3 PRIVATE -Wl,-z,undefs)

# libFuzzer target for vrx-render's input files (tools/render).
add_executable(audio_file_fuzzer "${PROJECT_SOURCE_DIR}/tests/fuzz/AudioFileFuzzer.cpp")
vrx_use_hosting(audio_file_fuzzer)
target_link_libraries(audio_file_fuzzer PRIVATE vrx_render_input)
target_link_options(audio_file_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
target_compile_options(audio_file_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
