# Finds the one framework version every build uses (cmake/framework-packages.sha256): the
# system's package where it is that version, otherwise the copy scripts/fetch-framework.sh unpacked
# into the cache. Newer versions refuse the Windows cross-build and do not paint under Wine, and the
# framework patches are made for this one. Sets VRX_JUCE_VERSION.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/framework-packages.sha256" vrx_juce_pin
    REGEX "  juce-modules-source_[^_]+_")
string(REGEX REPLACE ".*juce-modules-source_([^_]+)_.*" "\\1" vrx_juce_revision "${vrx_juce_pin}")
string(REGEX REPLACE "[+-].*" "" VRX_JUCE_VERSION "${vrx_juce_revision}")

# Where the fetch script unpacks it (its cache rule).
if(DEFINED ENV{VRX_CACHE_DIR})
    set(vrx_cache "$ENV{VRX_CACHE_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(vrx_cache "$ENV{XDG_CACHE_HOME}/vrx-t590")
else()
    set(vrx_cache "$ENV{HOME}/.cache/vrx-t590")
endif()
# The system's package sits in the build machine's multiarch folder, which a cross build does not
# search by itself.
file(GLOB vrx_juce_dirs /usr/lib/*-linux-gnu/cmake/JUCE-${VRX_JUCE_VERSION})
list(APPEND vrx_juce_dirs
    "${vrx_cache}/juce-${vrx_juce_revision}/tree/usr/lib/x86_64-linux-gnu/cmake/JUCE-${VRX_JUCE_VERSION}")

find_package(JUCE ${VRX_JUCE_VERSION} EXACT CONFIG QUIET HINTS ${vrx_juce_dirs})
if(NOT JUCE_FOUND)
    message(FATAL_ERROR "VRX T590 builds with JUCE ${VRX_JUCE_VERSION} exactly "
        "(found: ${JUCE_CONSIDERED_VERSIONS}${JUCE_NOT_FOUND_MESSAGE}): run scripts/install-deps.sh, "
        "which installs or fetches Debian 12's juce-modules-source ${vrx_juce_revision}, or set "
        "JUCE_DIR to its CMake package folder")
endif()
message(STATUS "JUCE ${VRX_JUCE_VERSION}: ${JUCE_DIR}")
