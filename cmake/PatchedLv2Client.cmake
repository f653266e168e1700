# The framework's LV2 client, patched for this build (cmake/patches/juce_LV2_Client.patch):
#  - every parameter is an LV2 control input port (same name and range), so any host, command-line
#    ones included, can set and automate it; the client otherwise offers parameters only as patch
#    messages. A port's default is the value a new instance starts with (hosts set every port to
#    its default on loading, which would otherwise undo the start-up program), and values are
#    written with full float precision so a host's copy equals the plug-in's;
#  - each preset carries its port values, so a host that loads one keeps the program's values;
#  - an empty maker's e-mail is left out (it resolved to the manifest's own file path);
#  - a host that passes no features (no URID map, no block-length options) got a crash or a refused
#    instance; the client now maps URIs itself and assumes a bounded block length, processing
#    longer blocks in pieces;
#  - the atom ports are optional, so hosts that only handle audio and control ports can load it.
# The framework stays untouched: the client file is copied into the build tree at configure time,
# patched there, and the LV2 target compiles the copy instead of the original.
find_program(VRX_PATCH_PROGRAM patch REQUIRED)

get_target_property(vrx_lv2_sources juce_audio_plugin_client_LV2 INTERFACE_SOURCES)
set(vrx_lv2_main "${vrx_lv2_sources}")
list(FILTER vrx_lv2_main INCLUDE REGEX "/juce_audio_plugin_client_LV2\\.cpp$")
list(LENGTH vrx_lv2_main vrx_lv2_count)
if(NOT vrx_lv2_count EQUAL 1)
    message(FATAL_ERROR "the framework's LV2 client source was not found")
endif()
get_filename_component(vrx_lv2_client_dir "${vrx_lv2_main}" DIRECTORY)

set(vrx_lv2_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce_LV2_Client.patch")
set(vrx_lv2_original "${vrx_lv2_client_dir}/LV2/juce_LV2_Client.cpp")
set(vrx_lv2_root "${CMAKE_BINARY_DIR}/patched-juce-lv2")
set(vrx_lv2_patched_dir "${vrx_lv2_root}/juce_audio_plugin_client")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${vrx_lv2_patch}" "${vrx_lv2_original}")

file(REMOVE_RECURSE "${vrx_lv2_root}")
file(COPY "${vrx_lv2_original}" DESTINATION "${vrx_lv2_patched_dir}/LV2")
file(COPY "${vrx_lv2_main}" DESTINATION "${vrx_lv2_patched_dir}")
execute_process(
    COMMAND "${VRX_PATCH_PROGRAM}" --batch --forward --silent -p1 -i "${vrx_lv2_patch}"
    WORKING_DIRECTORY "${vrx_lv2_root}"
    RESULT_VARIABLE vrx_lv2_patch_result)
if(NOT vrx_lv2_patch_result EQUAL 0)
    message(FATAL_ERROR "${vrx_lv2_patch} does not apply to ${vrx_lv2_original}")
endif()

list(TRANSFORM vrx_lv2_sources REPLACE ".*/juce_audio_plugin_client_LV2\\.cpp$"
     "${vrx_lv2_patched_dir}/juce_audio_plugin_client_LV2.cpp")
set_target_properties(juce_audio_plugin_client_LV2 PROPERTIES INTERFACE_SOURCES "${vrx_lv2_sources}")
