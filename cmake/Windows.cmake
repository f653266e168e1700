# The Windows x86-64 build (cross-compiled with MinGW-w64, see cmake/toolchains/): the VST3 module
# and the tests that run it under Wine.

# The module and the test programs carry their compiler runtime (libstdc++, libgcc, winpthreads)
# inside, so the module needs no DLL beside it: it imports only Windows system DLLs.
add_link_options(-static-libgcc -static-libstdc++ -static)

# GCC cannot align stack slots beyond 16 bytes on Win64, yet spills 256-bit registers with aligned
# moves, which fault when the slot happens to be misaligned. The assembler turns every aligned
# vector move into its unaligned twin (same speed on processors with AVX), so the run-time
# dispatched wide loops are safe whatever the stack looks like.
add_compile_options(-Wa,-muse-unaligned-vector-move)

# Debian's framework decodes images with libpng, libjpeg and zlib instead of its removed bundled
# copies; scripts/build-windows.sh builds the first two as static MinGW libraries (from Debian's
# sources) into VRX_MINGW_PREFIX, MinGW's zlib comes from Debian's libz-mingw-w64-dev.
find_path(VRX_PNG_INCLUDE_DIR png.h REQUIRED)
find_path(VRX_JPEG_INCLUDE_DIR jpeglib.h REQUIRED)
find_library(VRX_PNG_LIBRARY NAMES libpng16.a libpng.a REQUIRED)
find_library(VRX_JPEG_LIBRARY NAMES libjpeg.a REQUIRED)
find_library(VRX_ZLIB_LIBRARY NAMES libz.a REQUIRED)
add_library(vrx_image_libs INTERFACE)
target_include_directories(vrx_image_libs INTERFACE "${VRX_PNG_INCLUDE_DIR}" "${VRX_JPEG_INCLUDE_DIR}")
target_link_libraries(vrx_image_libs INTERFACE "${VRX_PNG_LIBRARY}" "${VRX_JPEG_LIBRARY}" "${VRX_ZLIB_LIBRARY}")

# GoogleTest from Debian's source package, compiled with the cross compiler (Debian ships no MinGW
# build of it).
function(vrx_windows_gtest)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    # (GoogleTest's own CMake names them GTest::gtest and GTest::gtest_main.)
endfunction()

# A path as the Windows programs under Wine see it (Wine maps drive Z: to the root folder).
function(vrx_wine_path path out)
    string(REPLACE "/" "\\\\" windows "${path}")
    set(${out} "Z:${windows}" PARENT_SCOPE)
endfunction()
