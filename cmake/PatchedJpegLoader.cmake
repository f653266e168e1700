# The framework's JPEG loader, patched for the Windows build (cmake/patches/juce_JPEGLoader.patch):
# with the system's libjpeg instead of the framework's bundled copy (Debian removes it), the type
# `boolean` comes from the Windows headers in the global namespace, but the loader looks for it in
# its libjpeg namespace unless the compiler is MSVC or Clang, so MinGW's GCC cannot compile it. The
# patched loader takes the global one there. The whole module is copied, so the patched file's
# relative includes stay inside the copy.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_module_source(juce_graphics juce_graphics.cpp vrx_graphics_main)
get_filename_component(vrx_graphics_dir "${vrx_graphics_main}" DIRECTORY)
set(vrx_graphics_root "${CMAKE_BINARY_DIR}/patched-juce-graphics")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${vrx_graphics_dir}/image_formats/juce_JPEGLoader.cpp")

file(REMOVE_RECURSE "${vrx_graphics_root}")
file(COPY "${vrx_graphics_dir}" DESTINATION "${vrx_graphics_root}")
vrx_apply_framework_patch("${CMAKE_CURRENT_LIST_DIR}/patches/juce_JPEGLoader.patch" "${vrx_graphics_root}")
vrx_swap_module_source(juce_graphics juce_graphics.cpp "${vrx_graphics_root}/juce_graphics/juce_graphics.cpp")
