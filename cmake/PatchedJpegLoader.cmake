# The framework's JPEG loader, patched for the Windows build (cmake/patches/juce_JPEGLoader.patch):
# with the system's libjpeg instead of the framework's bundled copy (Debian removes it), the type
# `boolean` comes from the Windows headers in the global namespace, but the loader looks for it in
# its libjpeg namespace unless the compiler is MSVC or Clang, so MinGW's GCC cannot compile it. The
# patched loader takes the global one there.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_patch_module(juce_graphics image_formats/juce_JPEGLoader.cpp
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_JPEGLoader.patch")
