# The framework's X11 window embedding, patched for this build
# (cmake/patches/juce_XEmbedComponent.patch): when an embedded editor's window is reconfigured, the
# framework queues a message that captures the embedding component's internals by raw pointer. A
# host that closes the editor before the message runs (as a DAW does when a user closes the plug-in
# window right after a resize) then crashes in that message. The patched message checks that the
# component still exists.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_patch_module(juce_gui_extra native/juce_linux_XEmbedComponent.cpp
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_XEmbedComponent.patch")
