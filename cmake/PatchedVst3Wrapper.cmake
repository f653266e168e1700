# The framework's VST3 wrapper, patched for this build (cmake/patches/juce_VST3_Wrapper.patch):
#  - a saved state with a damaged trailing block made the wrapper read its length unchecked and
#    run past the end of the data, crashing the host; such a block is now refused whole;
#  - the wrapper's private trailing block is read only in the exact form it writes;
#  - a program the host chooses is applied like a state load, so the host's view follows it at
#    once and a value the host sets just afterwards is not overwritten by stale notifications.
# The framework stays untouched: the wrapper file is copied into the build tree at configure
# time, patched there, and the VST3 target compiles the copy instead of the original.
find_program(VRX_PATCH_PROGRAM patch REQUIRED)

get_target_property(vrx_client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FILTER vrx_client_sources INCLUDE REGEX "/juce_audio_plugin_client_VST3\\.cpp$")
list(LENGTH vrx_client_sources vrx_client_count)
if(NOT vrx_client_count EQUAL 1)
    message(FATAL_ERROR "the framework's VST3 wrapper source was not found")
endif()
get_filename_component(vrx_client_dir "${vrx_client_sources}" DIRECTORY)

set(vrx_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce_VST3_Wrapper.patch")
set(vrx_original "${vrx_client_dir}/VST3/juce_VST3_Wrapper.cpp")
set(vrx_patched_root "${CMAKE_BINARY_DIR}/patched-juce")
set(vrx_patched_dir "${vrx_patched_root}/juce_audio_plugin_client")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${vrx_patch}" "${vrx_original}")

file(REMOVE_RECURSE "${vrx_patched_root}")
file(COPY "${vrx_original}" DESTINATION "${vrx_patched_dir}/VST3")
file(COPY "${vrx_client_sources}" DESTINATION "${vrx_patched_dir}")
execute_process(
    COMMAND "${VRX_PATCH_PROGRAM}" --batch --forward --silent -p1 -i "${vrx_patch}"
    WORKING_DIRECTORY "${vrx_patched_root}"
    RESULT_VARIABLE vrx_patch_result)
if(NOT vrx_patch_result EQUAL 0)
    message(FATAL_ERROR "${vrx_patch} does not apply to ${vrx_original}")
endif()

# Swap the source; the copy's "../utility/..." includes resolve through the original folder.
get_target_property(vrx_all_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(TRANSFORM vrx_all_sources REPLACE ".*/juce_audio_plugin_client_VST3\\.cpp$"
     "${vrx_patched_dir}/juce_audio_plugin_client_VST3.cpp")
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${vrx_all_sources}")
target_include_directories(VRXT590_VST3 PRIVATE "${vrx_client_dir}/VST3")
