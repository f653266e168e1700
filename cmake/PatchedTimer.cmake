# The framework's timer thread, patched for this build (cmake/patches/juce_Timer.patch): it slept
# and woke three to five times for every timer it fired and every 100 ms with none due, so an idle
# plug-in cost wake-ups even with its editor closed. The patched thread sleeps until the next
# timer is due or its callbacks have run, and with no timer at all until one starts.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_patch_module(juce_events timers/juce_Timer.cpp
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_Timer.patch")
