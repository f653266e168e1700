# The LV2 build: loaded beside the VST3 in one process through the framework's LV2 hosting, and
# checked with Debian's lilv tools (lilv-utils).
file(GLOB VRX_LV2_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/lv2/*.cpp")
set(VRX_LV2_FOLDER "${VRX_LV2_BUNDLE}/..")
add_executable(lv2_tests ${VRX_LV2_TEST_SOURCES} "${CMAKE_CURRENT_SOURCE_DIR}/host/HostMain.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/plugin/AllocationGuard.cpp")
vrx_use_hosting(lv2_tests)
target_compile_definitions(lv2_tests PRIVATE
    VRX_PLUGIN_BUNDLE="${VRX_VST3_BUNDLE}"
    VRX_LV2_BUNDLE="${VRX_LV2_BUNDLE}"
    VRX_LV2_URI="${VRX_LV2_URI}")
target_include_directories(lv2_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/host" "${CMAKE_CURRENT_SOURCE_DIR}/plugin")
target_link_libraries(lv2_tests PRIVATE GTest::gtest)
add_dependencies(lv2_tests VRXT590_VST3 VRXT590_LV2)
# An empty home folder, so that the framework's default LV2 locations hold no installed copy.
set(VRX_LV2_TEST_HOME "${CMAKE_CURRENT_BINARY_DIR}/lv2-home")
file(MAKE_DIRECTORY "${VRX_LV2_TEST_HOME}")
# A plain LV2 host (dlopen, the state interface) that restores one state in a process of its own.
add_executable(lv2_state_child "${CMAKE_CURRENT_SOURCE_DIR}/lv2/child/Lv2StateChild.cpp")
target_compile_definitions(lv2_state_child PRIVATE
    VRX_LV2_BUNDLE="${VRX_LV2_BUNDLE}/"
    VRX_LV2_BINARY="$<TARGET_FILE:VRXT590_LV2>")
target_link_libraries(lv2_state_child PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(lv2_state_child VRXT590_LV2)
target_compile_definitions(lv2_tests PRIVATE VRX_LV2_STATE_CHILD="$<TARGET_FILE:lv2_state_child>")
add_dependencies(lv2_tests lv2_state_child)
vrx_discover_tests(lv2_tests host TIMEOUT 600 RUN_SERIAL TRUE ENVIRONMENT "HOME=${VRX_LV2_TEST_HOME}")

# A tool missing on a developer's machine skips its check with a warning; in CI (CI=true) the
# check must run, so a missing tool stops the configure.
function(vrx_missing_test_tool what)
    if("$ENV{CI}" STREQUAL "true")
        message(FATAL_ERROR "${what} cannot run (CI=true)")
    endif()
    message(WARNING "${what} is skipped")
endfunction()

find_program(VRX_LV2LS lv2ls)
if(VRX_LV2LS)
    vrx_add_labelled_test(lv2.lilv_checks host
        COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/lv2/lilv-checks.sh"
            "${VRX_LV2_URI}" "${VRX_LV2_FOLDER}"
            "${VRX_VST3_BUNDLE}"
            "$<TARGET_FILE:vrx-render>"
            "${CMAKE_CURRENT_BINARY_DIR}/lv2-checks")
    set_tests_properties(lv2.lilv_checks PROPERTIES TIMEOUT 300)
else()
    vrx_missing_test_tool("lv2ls not found (Debian package lilv-utils): the lilv checks")
endif()

# Ardour's headless Lua session tool and session exporter, and its VST3 scanner (Debian package
# ardour): the LV2 bundle listed; the VST3 bundle's programs chosen and its sessions exported.
find_program(VRX_ARDOUR_LUA NAMES ardour8-lua ardour7-lua)
find_program(VRX_ARDOUR_EXPORT NAMES ardour8-export ardour7-export)
find_program(VRX_ARDOUR_VST3_SCANNER ardour-vst3-scanner PATHS /usr/lib/ardour8 /usr/lib/ardour7 NO_DEFAULT_PATH)
if(VRX_ARDOUR_LUA AND VRX_ARDOUR_EXPORT AND VRX_ARDOUR_VST3_SCANNER)
    vrx_add_labelled_test(lv2.ardour_lists_plugin host
        COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/lv2/ardour-lists.sh" "${VRX_LV2_URI}" "${VRX_ARDOUR_LUA}" "${VRX_LV2_FOLDER}"
            "${CMAKE_CURRENT_BINARY_DIR}/lv2-ardour")
    set_tests_properties(lv2.ardour_lists_plugin PROPERTIES TIMEOUT 120)
    vrx_add_labelled_test(vst3.ardour_programs_and_exports host
        COMMAND "${PROJECT_SOURCE_DIR}/tests/host/ardour-vst3-checks.sh" "${VRX_ARDOUR_LUA}" "${VRX_ARDOUR_EXPORT}"
            "${VRX_ARDOUR_VST3_SCANNER}" "${VRX_VST3_BUNDLE}" "${CMAKE_CURRENT_BINARY_DIR}/vst3-ardour")
    set_tests_properties(vst3.ardour_programs_and_exports PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)
else()
    vrx_missing_test_tool("ardour7-lua, ardour7-export or ardour-vst3-scanner not found (Debian package ardour): the Ardour checks")
endif()

# A lilv host of the tests' own that opens the plug-in's editor on the virtual display and plays it
# with the real pointer (Debian packages liblilv-dev and xdotool).
find_package(PkgConfig)
if(PkgConfig_FOUND)
    pkg_check_modules(VRX_LILV IMPORTED_TARGET lilv-0)
endif()
find_package(X11)
if(VRX_LILV_FOUND AND X11_FOUND)
    add_executable(lv2_session_tests "${CMAKE_CURRENT_SOURCE_DIR}/lv2/session/Lv2SessionTests.cpp")
    target_compile_definitions(lv2_session_tests PRIVATE VRX_LV2_FOLDER="${VRX_LV2_FOLDER}"
        VRX_LV2_URI="${VRX_LV2_URI}")
    target_link_libraries(lv2_session_tests PRIVATE PkgConfig::VRX_LILV X11::X11 ${CMAKE_DL_LIBS}
        GTest::gtest GTest::gtest_main)
    add_dependencies(lv2_session_tests VRXT590_LV2)
    vrx_discover_tests(lv2_session_tests host TIMEOUT 300 RUN_SERIAL TRUE ENVIRONMENT "HOME=${VRX_LV2_TEST_HOME}")
else()
    vrx_missing_test_tool("lilv-0 (Debian package liblilv-dev) or X11 not found: the lilv session tests")
endif()

# Debian's jalv.gtk3 with a dummy JACK server, driven with xdotool (packages jalv, jackd2, xdotool).
find_program(VRX_JALV jalv.gtk3)
find_program(VRX_JACKD jackd)
find_program(VRX_XDOTOOL xdotool)
if(VRX_JALV AND VRX_JACKD AND VRX_XDOTOOL)
    vrx_add_labelled_test(lv2.jalv_checks editor
        COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/lv2/jalv-checks.py" "${VRX_LV2_URI}"
            "${VRX_LV2_FOLDER}"
            "${CMAKE_CURRENT_BINARY_DIR}/lv2-jalv")
    set_tests_properties(lv2.jalv_checks PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
        ENVIRONMENT "HOME=${VRX_LV2_TEST_HOME}")
else()
    vrx_missing_test_tool("jalv.gtk3, jackd or xdotool not found (Debian packages jalv, jackd2, xdotool): the jalv checks")
endif()
