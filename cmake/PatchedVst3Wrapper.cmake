# The framework's VST3 wrapper, patched for this build (cmake/patches/juce_VST3_Wrapper.patch):
#  - a saved state with a damaged trailing block made the wrapper read its length unchecked and
#    run past the end of the data, crashing the host; such a block is now refused whole;
#  - the wrapper's private trailing block is read only in the exact form it writes;
#  - a program the host chooses is applied like a state load, so the host's view follows it at
#    once and a value the host sets just afterwards is not overwritten by stale notifications.
#  - the flag that marks a state or program load is atomic: the audio thread reads it while the
#    message thread sets it;
#  - a host that breaks the processing contract no longer makes the wrapper write outside its
#    buffers: a block longer than the length given to setupProcessing (the size of the wrapper's
#    scratch buffers) is processed in pieces of that length, and a negative length, or audio before
#    setActive, is refused with kResultFalse and nothing written.
# The framework stays untouched: the wrapper file is copied into the build tree at configure
# time, patched there, and the VST3 target compiles the copy instead of the original.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_patch_plugin_client(VST3 VST3/juce_VST3_Wrapper.cpp
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_VST3_Wrapper.patch" vrx_client_dir)
# The copy's "../utility/..." includes resolve through the original folder.
target_include_directories(VRXT590_VST3 PRIVATE "${vrx_client_dir}/VST3")
