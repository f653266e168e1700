# Lets an executable use the plug-in's shared-code target (VRXT590) without compiling the
# framework again: it links the static library and takes the framework's include paths and
# module definitions as plain usage requirements.
set(VRX_JUCE_MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_gui_extra juce_audio_basics juce_audio_processors)

# The framework's headers and module definitions, without the module sources.
function(vrx_use_juce_headers target)
    foreach(module IN LISTS VRX_JUCE_MODULES)
        target_include_directories(${target} PRIVATE
            $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${target} PRIVATE
            $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
    endforeach()
endfunction()

function(vrx_use_shared_code target)
    target_link_libraries(${target} PRIVATE VRXT590)
    vrx_use_juce_headers(${target})
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:VRXT590,COMPILE_DEFINITIONS>)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:VRXT590,INCLUDE_DIRECTORIES>)
endfunction()
