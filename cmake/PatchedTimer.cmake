# The framework's timer thread, patched for this build (cmake/patches/juce_Timer.patch): it slept
# and woke three to five times for every timer it fired and every 100 ms with none due, so an idle
# plug-in cost wake-ups even with its editor closed. The patched thread sleeps until the next
# timer is due or its callbacks have run, and with no timer at all until one starts. The whole
# module is copied, so the patched file's relative includes stay inside the copy.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_module_source(juce_events juce_events.cpp vrx_events_main)
get_filename_component(vrx_events_dir "${vrx_events_main}" DIRECTORY)
set(vrx_timer_root "${CMAKE_BINARY_DIR}/patched-juce-events")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${vrx_events_dir}/timers/juce_Timer.cpp")

file(REMOVE_RECURSE "${vrx_timer_root}")
file(COPY "${vrx_events_dir}" DESTINATION "${vrx_timer_root}")
vrx_apply_framework_patch("${CMAKE_CURRENT_LIST_DIR}/patches/juce_Timer.patch" "${vrx_timer_root}")
vrx_swap_module_source(juce_events juce_events.cpp "${vrx_timer_root}/juce_events/juce_events.cpp")
