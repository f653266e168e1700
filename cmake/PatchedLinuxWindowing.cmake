# The framework's X11 window peer, patched for this build
# (cmake/patches/juce_LinuxWindowing.patch): every window ran a frame timer at the display's rate
# for as long as it existed, painting or not, so an open but idle editor woke its process 100-200
# times a second. The patched timer stops when there is nothing to paint and a repaint starts it
# again. The whole module is copied, so the patched file's relative includes stay inside the copy.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_module_source(juce_gui_basics juce_gui_basics.cpp vrx_gui_basics_main)
get_filename_component(vrx_gui_basics_dir "${vrx_gui_basics_main}" DIRECTORY)
set(vrx_windowing_root "${CMAKE_BINARY_DIR}/patched-juce-gui-basics")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${vrx_gui_basics_dir}/native/juce_linux_Windowing.cpp")

file(REMOVE_RECURSE "${vrx_windowing_root}")
file(COPY "${vrx_gui_basics_dir}" DESTINATION "${vrx_windowing_root}")
vrx_apply_framework_patch("${CMAKE_CURRENT_LIST_DIR}/patches/juce_LinuxWindowing.patch" "${vrx_windowing_root}")
vrx_swap_module_source(juce_gui_basics juce_gui_basics.cpp "${vrx_windowing_root}/juce_gui_basics/juce_gui_basics.cpp")
