# A small VST3 host that loads the built bundle through the framework's VST3 hosting, the way a
# DAW does.
file(GLOB VRX_HOST_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/host/*.cpp")
add_executable(host_tests ${VRX_HOST_TEST_SOURCES})
vrx_use_hosting(host_tests)
target_compile_definitions(host_tests PRIVATE
    VRX_PLUGIN_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:VRXT590_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    VRX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VRX_BINARY_DIR="${CMAKE_BINARY_DIR}"
    VRX_VERSION="${PROJECT_VERSION}")
target_include_directories(host_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(host_tests PRIVATE GTest::gtest juce_vst3_headers vrxt590_programs)
add_dependencies(host_tests VRXT590_VST3)
gtest_discover_tests(host_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
