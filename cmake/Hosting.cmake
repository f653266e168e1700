# The hosting side, for the test host and the tools: the framework's general modules come from
# vrx_framework (cmake/Framework.cmake), as for the plug-in; its plug-in format and audio file
# modules are compiled here with hosting turned on. A program linking it gets a framework copy of its
# own, apart from the one inside the plug-in module it loads.
# Its own code is the one way every tool and the test host load a VST3 bundle.
add_library(vrx_hosting STATIC "${PROJECT_SOURCE_DIR}/tools/hosting/Vst3Bundle.cpp")
target_include_directories(vrx_hosting PUBLIC "${PROJECT_SOURCE_DIR}")
set(VRX_HOSTING_DEFINITIONS
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_OGGVORBIS=0
    JUCE_MODAL_LOOPS_PERMITTED=1 # the test host pumps the message loop between calls
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0)
if(WIN32)
    # The Windows test host loads the VST3 only, and reads and writes no audio files.
    list(APPEND VRX_HOSTING_DEFINITIONS JUCE_PLUGINHOST_LV2=0 JUCE_USE_FLAC=0)
else()
    list(APPEND VRX_HOSTING_DEFINITIONS
        JUCE_PLUGINHOST_LV2=1 # the LV2 tests load the LV2 build beside the VST3 in one process
        JUCE_USE_FLAC=1) # vrx-render reads and writes FLAC
endif()
target_compile_definitions(vrx_hosting PUBLIC ${VRX_HOSTING_DEFINITIONS})
target_link_libraries(vrx_hosting
    PRIVATE juce::juce_audio_processors juce::juce_gui_extra juce::juce_audio_formats
    PUBLIC vrx_framework juce::juce_recommended_config_flags)
if(NOT WIN32)
    # Debian's framework decodes FLAC with the system's libFLAC.
    find_library(VRX_FLAC_LIBRARY FLAC REQUIRED)
    target_link_libraries(vrx_hosting PUBLIC "${VRX_FLAC_LIBRARY}")
endif()
set_target_properties(vrx_hosting PROPERTIES POSITION_INDEPENDENT_CODE ON)

function(vrx_use_hosting target)
    target_link_libraries(${target} PRIVATE vrx_hosting)
    vrx_use_juce_headers(${target})
endfunction()
