# The framework's Windows window code, patched for the Windows build
# (cmake/patches/juce_win32_Windowing.patch): a window hands its repaint requests to the system only
# on the display's vertical blank, which the framework waits for through DXGI. Where that wait
# fails (IDXGIOutput::WaitForVBlank not implemented, as under Wine and with some display drivers
# and remote sessions) or DXGI reports no output for the window's monitor, the panel drew its first
# paint and never repainted after a change; where DXGI itself is missing, the framework dereferenced
# a null factory. The patched code falls back to a blank every frame time (about 60 Hz).
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_patch_module(juce_gui_basics native/juce_win32_Windowing.cpp
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_win32_Windowing.patch")

# A second mend of the same file (cmake/patches/juce_win32_Windowing_TemporaryMoves.patch): the
# framework closes an open menu when a window around the plug-in moves, and took the menu's own
# drop-shadow windows for such windows. Under Wine, which reports a new window's placement some
# time after it appeared, a menu opened by a click then closed again at once, about one time in four.
vrx_apply_framework_patch("${CMAKE_CURRENT_LIST_DIR}/patches/juce_win32_Windowing_TemporaryMoves.patch"
    "${CMAKE_BINARY_DIR}/patched-juce-gui-basics")
