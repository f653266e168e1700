# The framework's VST3 wrapper, patched for this build (cmake/patches/juce_VST3_Wrapper.patch):
#  - a saved state with a damaged trailing block made the wrapper read its length unchecked and
#    run past the end of the data, crashing the host; such a block is now refused whole;
#  - the wrapper's private trailing block is read only in the exact form it writes;
#  - a program the host chooses is applied like a state load, so the host's view follows it at
#    once and a value the host sets just afterwards is not overwritten by stale notifications.
# The framework stays untouched: the wrapper file is copied into the build tree at configure
# time, patched there, and the VST3 target compiles the copy instead of the original.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_module_source(juce_audio_plugin_client_VST3 juce_audio_plugin_client_VST3.cpp vrx_client_sources)
get_filename_component(vrx_client_dir "${vrx_client_sources}" DIRECTORY)

set(vrx_original "${vrx_client_dir}/VST3/juce_VST3_Wrapper.cpp")
set(vrx_patched_root "${CMAKE_BINARY_DIR}/patched-juce")
set(vrx_patched_dir "${vrx_patched_root}/juce_audio_plugin_client")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${vrx_original}")

file(REMOVE_RECURSE "${vrx_patched_root}")
file(COPY "${vrx_original}" DESTINATION "${vrx_patched_dir}/VST3")
file(COPY "${vrx_client_sources}" DESTINATION "${vrx_patched_dir}")
vrx_apply_framework_patch("${CMAKE_CURRENT_LIST_DIR}/patches/juce_VST3_Wrapper.patch" "${vrx_patched_root}")

# Swap the source; the copy's "../utility/..." includes resolve through the original folder.
vrx_swap_module_source(juce_audio_plugin_client_VST3 juce_audio_plugin_client_VST3.cpp
    "${vrx_patched_dir}/juce_audio_plugin_client_VST3.cpp")
target_include_directories(VRXT590_VST3 PRIVATE "${vrx_client_dir}/VST3")
