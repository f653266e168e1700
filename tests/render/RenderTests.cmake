# vrx-render, run as a user runs it, checked against the built bundle loaded in-process.
file(GLOB VRX_RENDER_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/render/*.cpp")
add_executable(render_tests ${VRX_RENDER_TEST_SOURCES} "${CMAKE_CURRENT_SOURCE_DIR}/host/HostMain.cpp")
vrx_use_hosting(render_tests)
target_compile_definitions(render_tests PRIVATE
    $<TARGET_PROPERTY:juce::juce_audio_formats,INTERFACE_COMPILE_DEFINITIONS>
    VRX_PLUGIN_BUNDLE="${VRX_VST3_BUNDLE}"
    VRX_RENDER_EXE="$<TARGET_FILE:vrx-render>"
    VRX_BINARY_DIR="${CMAKE_BINARY_DIR}")
target_include_directories(render_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/host" "${CMAKE_CURRENT_SOURCE_DIR}/render")
target_link_libraries(render_tests PRIVATE GTest::gtest)
add_dependencies(render_tests VRXT590_VST3 vrx-render)
vrx_discover_tests(render_tests tool TIMEOUT 900 RUN_SERIAL TRUE)
