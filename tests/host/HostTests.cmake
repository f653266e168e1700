# A small VST3 host that loads the built bundle through the framework's VST3 hosting, the way a
# DAW does.
file(GLOB VRX_HOST_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/host/*.cpp")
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
    set(vrx_bundle "$<GENEX_EVAL:$<TARGET_PROPERTY:VRXT590_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
    set(vrx_source_dir "${PROJECT_SOURCE_DIR}")
    set(vrx_binary_dir "${CMAKE_BINARY_DIR}")
endif()
target_compile_definitions(host_tests PRIVATE
    VRX_PLUGIN_BUNDLE="${vrx_bundle}"
    VRX_SOURCE_DIR="${vrx_source_dir}"
    VRX_BINARY_DIR="${vrx_binary_dir}")
target_include_directories(host_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(host_tests PRIVATE GTest::gtest juce_vst3_headers $<TARGET_NAME_IF_EXISTS:vrxt590_programs>)
add_dependencies(host_tests VRXT590_VST3)
gtest_discover_tests(host_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
