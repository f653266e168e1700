# The plug-in: one shared-code target (VRXT590, a static library holding the framework modules and
# all processor/editor code) that the VST3 wrapper, the tests, the benchmarks and the tools link.

juce_add_plugin(VRXT590
    PRODUCT_NAME "VRX T590"
    COMPANY_NAME "Tarnwhistle"
    COMPANY_WEBSITE "https://tarnwhistle.example"
    COMPANY_EMAIL ""
    PLUGIN_MANUFACTURER_CODE Trnw
    PLUGIN_CODE Vt59
    VERSION 1.1.3
    FORMATS VST3
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Delay
    COPY_PLUGIN_AFTER_BUILD FALSE)
include("${CMAKE_CURRENT_LIST_DIR}/PatchedVst3Wrapper.cmake")

file(GLOB VRX_PLUGIN_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/processor/*.cpp"
    "${PROJECT_SOURCE_DIR}/editor/*.cpp"
    "${PROJECT_SOURCE_DIR}/keypad/SevenSegment*.cpp")
list(FILTER VRX_PLUGIN_SOURCES EXCLUDE REGEX "FactoryPresets\\.cpp$")
target_sources(VRXT590 PRIVATE ${VRX_PLUGIN_SOURCES})
target_include_directories(VRXT590 PUBLIC "${PROJECT_SOURCE_DIR}")

if(EXISTS "${PROJECT_SOURCE_DIR}/resources/CMakeLists.txt")
    add_subdirectory("${PROJECT_SOURCE_DIR}/resources" "${CMAKE_BINARY_DIR}/resources")
    target_link_libraries(VRXT590 PRIVATE VRXT590Resources)
endif()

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
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

target_link_libraries(VRXT590
    PRIVATE
        juce::juce_audio_processors
    PUBLIC
        vrxt590_engine
        vrxs70_keypad
        $<TARGET_NAME_IF_EXISTS:vrxt590_programs>
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
