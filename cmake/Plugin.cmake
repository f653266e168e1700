# The plug-in: one shared-code target (VRXT590, a static library holding the framework modules and
# all processor/editor code) that the VST3 and LV2 wrappers, the tests, the benchmarks and the
# tools link.

# The LV2 bundle's identity. It names the plug-in in every saved LV2 session, so it never changes.
set(VRX_LV2_URI "https://tarnwhistle.example/plugins/vrx-t590")

# Debian's framework package imports a prebuilt LV2 manifest helper as juce::juce_lv2_helper, but
# the framework's CMake looks for (and otherwise builds, aliasing that same name) a target called
# juce_lv2_helper. Point that name at the prebuilt helper so the two do not collide.
if(TARGET juce::juce_lv2_helper AND NOT TARGET juce_lv2_helper)
    get_target_property(vrx_lv2_helper juce::juce_lv2_helper IMPORTED_LOCATION_NONE)
    if(NOT vrx_lv2_helper)
        get_target_property(vrx_lv2_helper juce::juce_lv2_helper IMPORTED_LOCATION)
    endif()
    add_executable(juce_lv2_helper IMPORTED)
    set_target_properties(juce_lv2_helper PROPERTIES IMPORTED_LOCATION "${vrx_lv2_helper}")
endif()

# LV2 is built for Linux only.
if(WIN32)
    set(VRX_PLUGIN_FORMATS VST3)
else()
    set(VRX_PLUGIN_FORMATS VST3 LV2)
endif()

juce_add_plugin(VRXT590
    PRODUCT_NAME "VRX T590"
    COMPANY_NAME "Tarnwhistle"
    COMPANY_WEBSITE "https://tarnwhistle.example"
    COMPANY_EMAIL ""
    PLUGIN_MANUFACTURER_CODE Trnw
    PLUGIN_CODE Vt59
    VERSION ${PROJECT_VERSION}
    FORMATS ${VRX_PLUGIN_FORMATS}
    LV2URI "${VRX_LV2_URI}"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Delay
    COPY_PLUGIN_AFTER_BUILD FALSE)
foreach(vrx_format ${VRX_PLUGIN_FORMATS})
    vrx_patch_plugin_client(${vrx_format})
endforeach()
# The built bundles, for the tests and tools that load them (generator expressions: read at build).
set(VRX_VST3_BUNDLE "$<GENEX_EVAL:$<TARGET_PROPERTY:VRXT590_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
set(VRX_LV2_BUNDLE "$<TARGET_FILE_DIR:VRXT590_LV2>")

file(GLOB VRX_PLUGIN_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/processor/*.cpp"
    "${PROJECT_SOURCE_DIR}/editor/*.cpp"
    "${PROJECT_SOURCE_DIR}/keypad/SevenSegment*.cpp")
list(FILTER VRX_PLUGIN_SOURCES EXCLUDE REGEX "FactoryPresets\\.cpp$")
target_sources(VRXT590 PRIVATE ${VRX_PLUGIN_SOURCES})
target_include_directories(VRXT590 PUBLIC "${PROJECT_SOURCE_DIR}")

add_subdirectory("${PROJECT_SOURCE_DIR}/resources" "${CMAKE_BINARY_DIR}/resources")
target_link_libraries(VRXT590 PRIVATE VRXT590Resources)

target_compile_definitions(VRXT590
    PUBLIC
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_FLAC=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_USE_LAME_AUDIO_FORMAT=0
        JUCE_USE_WINDOWS_MEDIA_FORMAT=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        # Defined here too: the generated JuceLV2Defines.h yields to it, and every target that uses
        # the shared code sees the one URI, however the framework's CMake treats LV2URI.
        JucePlugin_LV2URI="${VRX_LV2_URI}")

target_link_libraries(VRXT590
    PRIVATE
        juce::juce_audio_processors
    PUBLIC
        vrxt590_engine
        vrxs70_keypad
        vrxt590_programs
        vrx_framework
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# The plug-in modules export only their entry points, so that a host can load the VST3 and the LV2
# (or builds of different versions) into one process without their copies of the framework and of
# this code binding to each other. Hidden visibility covers this project's code; the version
# scripts also hide the standard library's template instances, which keep default visibility.
set_target_properties(vrxt590_engine vrxs70_keypad vrxt590_programs VRXT590Resources PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# (A Windows module exports only what the framework marks for export.)
if(WIN32)
    set(VRX_PLUGIN_FORMATS)
endif()
foreach(vrx_format ${VRX_PLUGIN_FORMATS})
    string(TOLOWER ${vrx_format} vrx_map)
    set(vrx_map "${CMAKE_CURRENT_LIST_DIR}/exports/${vrx_map}.map")
    target_link_options(VRXT590_${vrx_format} PRIVATE "LINKER:--version-script=${vrx_map}")
    set_property(TARGET VRXT590_${vrx_format} APPEND PROPERTY LINK_DEPENDS "${vrx_map}")
endforeach()
