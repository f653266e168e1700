# Tests of the plug-in's own code, linked against the shared-code target.
file(GLOB VRX_PLUGIN_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/plugin/*.cpp")
if(VRX_TSAN)
    # The ThreadSanitizer build is for the concurrency test; the host-level one runs from host_tests.
    list(FILTER VRX_PLUGIN_TEST_SOURCES INCLUDE REGEX "/ConcurrencyTests\\.cpp$")
endif()
add_executable(plugin_tests ${VRX_PLUGIN_TEST_SOURCES})
vrx_use_shared_code(plugin_tests)
target_link_libraries(plugin_tests PRIVATE GTest::gtest GTest::gtest_main)
if(NOT VRX_TSAN)
    # The README's lock-in demonstration and the manual's parameter table are checked inside the
    # plug-in tests.
    target_link_libraries(plugin_tests PRIVATE vrx_lockin_demo vrx_manual_docs)
endif()
target_include_directories(plugin_tests PRIVATE "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
target_compile_definitions(plugin_tests PRIVATE
    VRX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VRX_BINARY_DIR="${CMAKE_BINARY_DIR}")
if(VRX_FUZZ)
    target_sources(plugin_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/sanitizers/KeepXLibrariesLoaded.cpp")
endif()
# Some of these tests open windows and photograph the shared virtual screen: one at a time.
vrx_discover_tests(plugin_tests unit TIMEOUT 600 RESOURCE_LOCK x-display)
