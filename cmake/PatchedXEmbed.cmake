# The framework's X11 window embedding, patched for this build
# (cmake/patches/juce_XEmbedComponent.patch): when an embedded editor's window is reconfigured, the
# framework queues a message that captures the embedding component's internals by raw pointer. A
# host that closes the editor before the message runs (as a DAW does when a user closes the plug-in
# window right after a resize) then crashes in that message. The patched message checks that the
# component still exists. The whole module is copied, so the patched file's relative includes stay
# inside the copy.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_module_source(juce_gui_extra juce_gui_extra.cpp vrx_gui_extra_main)
get_filename_component(vrx_gui_extra_dir "${vrx_gui_extra_main}" DIRECTORY)
set(vrx_xembed_root "${CMAKE_BINARY_DIR}/patched-juce-gui-extra")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${vrx_gui_extra_dir}/native/juce_linux_XEmbedComponent.cpp")

file(REMOVE_RECURSE "${vrx_xembed_root}")
file(COPY "${vrx_gui_extra_dir}" DESTINATION "${vrx_xembed_root}")
vrx_apply_framework_patch("${CMAKE_CURRENT_LIST_DIR}/patches/juce_XEmbedComponent.patch" "${vrx_xembed_root}")
vrx_swap_module_source(juce_gui_extra juce_gui_extra.cpp "${vrx_xembed_root}/juce_gui_extra/juce_gui_extra.cpp")
