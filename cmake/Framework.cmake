# The framework's general modules, compiled once per build folder into one static library
# (vrx_framework) that both sides link: the plug-in's shared code (VRXT590) and the hosting side
# (vrx_hosting: the test host, the scanner, vrx-render). Only the modules whose settings differ
# between the two sides are compiled by each side itself: juce_audio_processors (VST3 and LV2
# hosting on or off) and the host's juce_audio_formats. Each program and each plug-in module still
# links a copy of its own, so a plug-in and the host that loads it share no framework state.
#
# Include after the framework patches that swap module sources (vrx_patch_framework_modules).
set(VRX_FRAMEWORK_MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_gui_extra juce_audio_basics)

add_library(vrx_framework STATIC)
foreach(module IN LISTS VRX_FRAMEWORK_MODULES)
    get_target_property(sources ${module} INTERFACE_SOURCES)
    target_sources(vrx_framework PRIVATE ${sources})
    # A target that links the module from now on gets its headers, definitions and system
    # libraries, but compiles none of its sources: they are in vrx_framework.
    set_target_properties(${module} PROPERTIES INTERFACE_SOURCES "")
    target_link_libraries(vrx_framework PUBLIC juce::${module})
endforeach()
target_link_libraries(vrx_framework PRIVATE juce::juce_recommended_config_flags)
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    # Debian's framework decodes images with the system's libpng and libjpeg.
    target_link_libraries(vrx_framework PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
if(TARGET vrx_image_libs)
    target_link_libraries(vrx_framework PUBLIC vrx_image_libs)
endif()

# The settings both sides agree on. Private: each side compiles its own code with its own values.
#  - Modal loops: these modules then also hold the blocking calls that the test host's message loop
#    uses. The flag only adds functions, and the plug-in's code is compiled without it, so the
#    plug-in cannot call them.
#  - The plug-in's name is what the modules give assistive technology as the owner of its windows.
target_compile_definitions(vrx_framework PRIVATE
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JucePlugin_Name="$<TARGET_PROPERTY:VRXT590,JUCE_PLUGIN_NAME>")
set_target_properties(vrx_framework PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
