# The framework's X11 window peer, patched for this build
# (cmake/patches/juce_LinuxWindowing.patch): every window ran a frame timer at the display's rate
# for as long as it existed, painting or not, so an open but idle editor woke its process 100-200
# times a second. The patched timer stops when there is nothing to paint and a repaint starts it
# again.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_patch_module(juce_gui_basics native/juce_linux_Windowing.cpp
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_LinuxWindowing.patch")
