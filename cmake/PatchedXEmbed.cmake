# The framework's X11 window embedding, patched for this build
# (cmake/patches/juce_XEmbedComponent.patch): when an embedded editor's window is reconfigured, the
# framework queues a message that captures the embedding component's internals by raw pointer. A
# host that closes the editor before the message runs (as a DAW does when a user closes the plug-in
# window right after a resize) then crashes in that message. The patched message checks that the
# component still exists.
# The framework stays untouched: the module is copied into the build tree at configure time,
# patched there, and every target that compiles the module compiles the copy instead.
find_program(VRX_PATCH_PROGRAM patch REQUIRED)

get_target_property(vrx_gui_extra_sources juce_gui_extra INTERFACE_SOURCES)
set(vrx_gui_extra_main "${vrx_gui_extra_sources}")
list(FILTER vrx_gui_extra_main INCLUDE REGEX "/juce_gui_extra\\.cpp$")
list(LENGTH vrx_gui_extra_main vrx_gui_extra_count)
if(NOT vrx_gui_extra_count EQUAL 1)
    message(FATAL_ERROR "the framework's juce_gui_extra source was not found")
endif()
get_filename_component(vrx_gui_extra_dir "${vrx_gui_extra_main}" DIRECTORY)

set(vrx_xembed_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce_XEmbedComponent.patch")
set(vrx_xembed_root "${CMAKE_BINARY_DIR}/patched-juce-gui-extra")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${vrx_xembed_patch}" "${vrx_gui_extra_dir}/native/juce_linux_XEmbedComponent.cpp")

file(REMOVE_RECURSE "${vrx_xembed_root}")
file(COPY "${vrx_gui_extra_dir}" DESTINATION "${vrx_xembed_root}")
execute_process(
    COMMAND "${VRX_PATCH_PROGRAM}" --batch --forward --silent -p1 -i "${vrx_xembed_patch}"
    WORKING_DIRECTORY "${vrx_xembed_root}"
    RESULT_VARIABLE vrx_xembed_result)
if(NOT vrx_xembed_result EQUAL 0)
    message(FATAL_ERROR "${vrx_xembed_patch} does not apply to the framework in ${vrx_gui_extra_dir}")
endif()

list(TRANSFORM vrx_gui_extra_sources REPLACE ".*/juce_gui_extra\\.cpp$"
     "${vrx_xembed_root}/juce_gui_extra/juce_gui_extra.cpp")
set_target_properties(juce_gui_extra PROPERTIES INTERFACE_SOURCES "${vrx_gui_extra_sources}")
