# A small VST3 host that loads the built bundle through the framework's VST3 hosting, the way a
# DAW does.
file(GLOB VRX_HOST_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/host/*.cpp")
if(WIN32)
    # The hostile-state test runs the plug-in in child processes under POSIX limits (fork, rlimit).
    list(FILTER VRX_HOST_TEST_SOURCES EXCLUDE REGEX "/HostHostileStateTests\\.cpp$")
    # So does the test of out-of-contract process calls (fork).
    list(FILTER VRX_HOST_TEST_SOURCES EXCLUDE REGEX "/HostProcessContractTests\\.cpp$")
    # The view-size test reaches the module's factory through the Linux loader (dlopen, an X11
    # run loop).
    list(FILTER VRX_HOST_TEST_SOURCES EXCLUDE REGEX "/HostViewSizeTests\\.cpp$")
    # The lost-display test stops an X server of its own (fork, Xvfb).
    list(FILTER VRX_HOST_TEST_SOURCES EXCLUDE REGEX "/HostDisplayTests\\.cpp$")
endif()
if(VRX_TSAN)
    # The ThreadSanitizer build runs the host-level concurrency test only (scripts/run-tests.sh).
    list(FILTER VRX_HOST_TEST_SOURCES INCLUDE REGEX "/Host(Main|ConcurrencyTests)\\.cpp$")
endif()
add_executable(host_tests ${VRX_HOST_TEST_SOURCES})
vrx_use_hosting(host_tests)
if(WIN32)
    # The Windows host under Wine sees the build machine's folders on drive Z:. The framework's
    # Windows VST3 hosting opens the module file inside the bundle (as its scanner finds it).
    vrx_wine_path("${CMAKE_BINARY_DIR}/VRXT590_artefacts/$<CONFIG>/VST3/VRX T590.vst3/Contents/x86_64-win/VRX T590.vst3"
        vrx_bundle)
    vrx_wine_path("${PROJECT_SOURCE_DIR}" vrx_source_dir)
    vrx_wine_path("${CMAKE_BINARY_DIR}" vrx_binary_dir)
else()
    set(vrx_bundle "${VRX_VST3_BUNDLE}")
    set(vrx_source_dir "${PROJECT_SOURCE_DIR}")
    set(vrx_binary_dir "${CMAKE_BINARY_DIR}")
endif()
target_compile_definitions(host_tests PRIVATE
    VRX_PLUGIN_BUNDLE="${vrx_bundle}"
    VRX_SOURCE_DIR="${vrx_source_dir}"
    VRX_BINARY_DIR="${vrx_binary_dir}"
    VRX_VERSION="${PROJECT_VERSION}")
target_include_directories(host_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}")
target_link_libraries(host_tests PRIVATE GTest::gtest juce_vst3_headers vrxt590_programs)
add_dependencies(host_tests VRXT590_VST3)

# A program of the host tests' own that loads the bundle in a process of its own; host_tests
# finds it through `define`.
function(vrx_host_child name source define)
    add_executable(${name} "${CMAKE_CURRENT_SOURCE_DIR}/host/child/${source}")
    vrx_use_hosting(${name})
    target_compile_definitions(${name} PRIVATE VRX_PLUGIN_BUNDLE="${VRX_VST3_BUNDLE}")
    target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/host")
    target_link_libraries(${name} PRIVATE GTest::gtest juce_vst3_headers)
    target_compile_definitions(host_tests PRIVATE ${define}="$<TARGET_FILE:${name}>")
    add_dependencies(host_tests ${name})
endfunction()
if(NOT WIN32 AND NOT VRX_TSAN)
    # Hands one saved state to the loaded bundle, under time and memory limits set by the host
    # test that runs it.
    vrx_host_child(state_child StateChild.cpp VRX_STATE_CHILD)
    # Makes out-of-contract process calls on the loaded bundle.
    vrx_host_child(process_child ProcessChild.cpp VRX_PROCESS_CHILD)
    # Plays with the editor open while the display's X server is stopped.
    vrx_host_child(display_child DisplayChild.cpp VRX_DISPLAY_CHILD)
endif()
if(VRX_FUZZ)
    target_sources(host_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/sanitizers/KeepXLibrariesLoaded.cpp")
endif()
vrx_discover_tests(host_tests host TIMEOUT 900 RUN_SERIAL TRUE)
