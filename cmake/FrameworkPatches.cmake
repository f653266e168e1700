# Mends framework faults in this build only (cmake/patches/README.md): the framework files a
# patch series touches are copied into the build tree, patched there in sequence, and the module's
# source list points at the copy. The installed framework is never touched.
#
# -DVRX_WITHOUT_PATCHES=name;name builds without the named patches (their file names without
# .patch), so that a patch's test can be run against the unpatched framework file.
include_guard(GLOBAL)
find_program(VRX_PATCH_PROGRAM patch REQUIRED)
set(VRX_WITHOUT_PATCHES "" CACHE STRING "Framework patches (file names without .patch) left out")
set(VRX_PATCH_DIR "${CMAKE_CURRENT_LIST_DIR}/patches")

# The series: a framework part (a module, or the VST3 or LV2 plug-in client), the builds it is
# patched in, and its patches in the order they apply.
#   part                    | builds  | patches
set(VRX_FRAMEWORK_PATCHES
    "juce_gui_extra     | ALL     | juce_XEmbedComponent"
    "juce_audio_formats | ALL     | juce_FlacReader"
    "juce_gui_basics    | LINUX   | juce_LinuxWindowing juce_LinuxWindowSizeHints juce_LinuxLostDisplay
                                    juce_LinuxEmbeddedFocus"
    "juce_events        | LINUX   | juce_Timer"
    "juce_graphics      | WINDOWS | juce_JPEGLoader"
    "juce_gui_basics    | WINDOWS | juce_win32_Windowing juce_win32_Windowing_TemporaryMoves"
    "VST3               | ALL     | juce_VST3_StateTrailingBlock juce_VST3_ProgramChange
                                    juce_VST3_ProcessContract juce_VST3_HostCallContract
                                    juce_LinuxMessageThread juce_LinuxDisplayOnDemand juce_VST3_StateRefusal"
    "LV2                | LINUX   | juce_LV2_MessageThreadInclude juce_LV2_MakerEmail
                                    juce_LV2_NoHostFeatures juce_LV2_StateDecoding
                                    juce_LV2_ControlPorts juce_LV2_LongCycles
                                    juce_LV2_StalePortValues juce_LV2_EditorPortWrites
                                    juce_LV2_OptionalAtomPorts juce_LV2_PresetPortValues
                                    juce_LV2_EditorSize juce_LV2_ValidMetadata
                                    juce_LinuxMessageThread juce_LinuxDisplayOnDemand juce_LV2_StateRefusal")

foreach(vrx_name IN LISTS VRX_WITHOUT_PATCHES)
    if(NOT EXISTS "${VRX_PATCH_DIR}/${vrx_name}.patch")
        message(FATAL_ERROR "VRX_WITHOUT_PATCHES: there is no patch ${vrx_name} in ${VRX_PATCH_DIR}")
    endif()
    message(STATUS "Framework patch ${vrx_name} left out")
endforeach()

# The patches of `part` in this build, in order, without those left out, in `out`.
function(vrx_patch_series part out)
    if(WIN32)
        set(build WINDOWS)
    else()
        set(build LINUX)
    endif()
    set(series)
    foreach(row IN LISTS VRX_FRAMEWORK_PATCHES)
        string(REGEX REPLACE "[ \t\n]+" " " row "${row}")
        string(REGEX REPLACE " *\\| *" ";" row "${row}")
        string(STRIP "${row}" row)
        list(POP_FRONT row row_part row_build)
        string(REPLACE " " ";" row "${row}")
        if(row_part STREQUAL part AND (row_build STREQUAL ALL OR row_build STREQUAL build))
            foreach(patch IN LISTS row)
                if(NOT patch IN_LIST VRX_WITHOUT_PATCHES)
                    list(APPEND series "${patch}")
                endif()
            endforeach()
        endif()
    endforeach()
    set(${out} "${series}" PARENT_SCOPE)
endfunction()

# The framework files patch `patch` changes (paths below the modules folder), in `out`.
function(vrx_patched_files patch out)
    file(STRINGS "${VRX_PATCH_DIR}/${patch}.patch" lines REGEX "^\\+\\+\\+ b/")
    list(TRANSFORM lines REPLACE "^\\+\\+\\+ b/([^\t]*).*" "\\1")
    list(REMOVE_DUPLICATES lines)
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Applies `series` in order to the copy under `root` (paths below the modules folder), or stops
# configuring. `modules` is the installed modules folder, whose originals configuring follows.
function(vrx_apply_series root modules series)
    foreach(patch IN LISTS series)
        set(file "${VRX_PATCH_DIR}/${patch}.patch")
        vrx_patched_files(${patch} touched)
        foreach(path IN LISTS touched)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${modules}/${path}")
        endforeach()
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
        execute_process(
            COMMAND "${VRX_PATCH_PROGRAM}" --batch --forward --silent -p1 -i "${file}"
            WORKING_DIRECTORY "${root}"
            RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${file} does not apply to the framework copy in ${root} "
                "(after: ${applied})")
        endif()
        list(APPEND applied ${patch})
    endforeach()
endfunction()

# The one source of framework module `module` whose path ends in `name`, in `out`.
function(vrx_module_source module name out)
    get_target_property(sources ${module} INTERFACE_SOURCES)
    list(FILTER sources INCLUDE REGEX "/${name}$")
    list(LENGTH sources count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "the framework's ${name} was not found in ${module}")
    endif()
    set(${out} "${sources}" PARENT_SCOPE)
endfunction()

# Makes every target that compiles `module` compile `replacement` in place of its source `name`.
function(vrx_swap_module_source module name replacement)
    get_target_property(sources ${module} INTERFACE_SOURCES)
    string(REPLACE "." "\\." pattern "${name}")
    list(TRANSFORM sources REPLACE ".*/${pattern}$" "${replacement}")
    set_target_properties(${module} PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()

# Compiles each patched framework module from a copy of its whole folder (so that the patched
# files' relative includes stay inside the copy), build/patched-<module>. Before cmake/Framework.cmake.
function(vrx_patch_framework_modules)
    set(parts)
    foreach(row IN LISTS VRX_FRAMEWORK_PATCHES)
        string(REGEX MATCH "^juce_[a-z_]+" part "${row}")
        if(part)
            list(APPEND parts ${part})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES parts)
    foreach(module IN LISTS parts)
        vrx_patch_series(${module} series)
        if(NOT series)
            continue()
        endif()
        vrx_module_source(${module} ${module}.cpp main)
        get_filename_component(dir "${main}" DIRECTORY)
        get_filename_component(modules "${dir}" DIRECTORY)
        string(REPLACE "_" "-" name "${module}")
        set(root "${CMAKE_BINARY_DIR}/patched-${name}")
        file(REMOVE_RECURSE "${root}")
        file(COPY "${dir}" DESTINATION "${root}")
        vrx_apply_series("${root}" "${modules}" "${series}")
        vrx_swap_module_source(${module} ${module}.cpp "${root}/${module}/${module}.cpp")
    endforeach()
endfunction()

# Compiles the plug-in client of `format` (VST3, LV2) with the files its series touches copied and
# patched, build/patched-juce-<format>; the rest of the client is compiled as installed, through
# the include folder the copies' "../utility/..." includes then resolve in. After juce_add_plugin.
function(vrx_patch_plugin_client format)
    vrx_patch_series(${format} series)
    if(NOT series)
        return()
    endif()
    set(client juce_audio_plugin_client_${format})
    vrx_module_source(${client} ${client}.cpp main)
    get_filename_component(dir "${main}" DIRECTORY)
    get_filename_component(modules "${dir}" DIRECTORY)
    string(TOLOWER "${format}" lower)
    set(root "${CMAKE_BINARY_DIR}/patched-juce-${lower}")
    file(REMOVE_RECURSE "${root}")
    file(COPY "${main}" DESTINATION "${root}/juce_audio_plugin_client")
    foreach(patch IN LISTS series)
        vrx_patched_files(${patch} touched)
        foreach(path IN LISTS touched)
            get_filename_component(sub "${path}" DIRECTORY)
            file(COPY "${modules}/${path}" DESTINATION "${root}/${sub}")
        endforeach()
    endforeach()
    vrx_apply_series("${root}" "${modules}" "${series}")
    if(juce_LinuxMessageThread IN_LIST series)
        # Names the patched header in the compile command: a compiler cache that saw the wrapper
        # compiled against the installed header would otherwise hand back that object.
        set_property(TARGET ${client} APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
            VRX_PATCHED_MESSAGE_THREAD=1)
    endif()
    vrx_swap_module_source(${client} ${client}.cpp "${root}/juce_audio_plugin_client/${client}.cpp")
    target_include_directories(VRXT590_${format} PRIVATE "${dir}/${format}")
endfunction()
