# Cross-compiles for Windows x86-64 with Debian's MinGW-w64 toolchain (posix threads variant, so
# that std::thread and std::mutex work). The framework comes from the same Debian package as on
# Linux; its host-side helper (juceaide) runs natively.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(VRX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VRX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VRX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VRX_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VRX_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VRX_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW tree (zlib) and from the prefix of the static image
# libraries that scripts/build-windows.sh builds (VRX_MINGW_PREFIX); CMake packages may also come
# from the build machine, since the framework's CMake package is platform-neutral.
set(CMAKE_FIND_ROOT_PATH /usr/${VRX_MINGW_TRIPLE} ${VRX_MINGW_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VRX_MINGW_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Windows under Wine runs the cross-built executables (try_run, test discovery).
find_program(VRX_WINE_PROGRAM wine)
if(VRX_WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VRX_WINE_PROGRAM})
endif()

