# The framework's Windows window code, patched for the Windows build
# (cmake/patches/juce_win32_Windowing.patch): a window hands its repaint requests to the system only
# on the display's vertical blank, which the framework waits for through DXGI. Where that wait
# fails (IDXGIOutput::WaitForVBlank not implemented, as under Wine and with some display drivers
# and remote sessions) or DXGI reports no output for the window's monitor, the panel drew its first
# paint and never repainted after a change; where DXGI itself is missing, the framework dereferenced
# a null factory. The patched code falls back to a blank every frame time (about 60 Hz). The whole
# module is copied, so the patched file's relative includes stay inside the copy.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_module_source(juce_gui_basics juce_gui_basics.cpp vrx_gui_basics_main)
get_filename_component(vrx_gui_basics_dir "${vrx_gui_basics_main}" DIRECTORY)
set(vrx_gui_basics_root "${CMAKE_BINARY_DIR}/patched-juce-gui-basics")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${vrx_gui_basics_dir}/native/juce_win32_Windowing.cpp")

file(REMOVE_RECURSE "${vrx_gui_basics_root}")
file(COPY "${vrx_gui_basics_dir}" DESTINATION "${vrx_gui_basics_root}")
vrx_apply_framework_patch("${CMAKE_CURRENT_LIST_DIR}/patches/juce_win32_Windowing.patch" "${vrx_gui_basics_root}")
vrx_swap_module_source(juce_gui_basics juce_gui_basics.cpp "${vrx_gui_basics_root}/juce_gui_basics/juce_gui_basics.cpp")
