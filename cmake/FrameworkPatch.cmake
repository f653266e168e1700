# Helpers for mending framework faults in this build only: a framework file is copied into the
# build tree, patched there, and the module's source list points at the copy. The installed
# framework is never touched.
include_guard(GLOBAL)
find_program(VRX_PATCH_PROGRAM patch REQUIRED)

# Applies `patch` (paths relative to `workdir`, one leading folder stripped) or stops configuring.
function(vrx_apply_framework_patch patch workdir)
    execute_process(
        COMMAND "${VRX_PATCH_PROGRAM}" --batch --forward --silent -p1 -i "${patch}"
        WORKING_DIRECTORY "${workdir}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${patch} does not apply to the framework copy in ${workdir}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}")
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

# Compiles framework module `module` from a copy of its whole folder (so the patched file's relative
# includes stay inside the copy) with `patch` applied; `file` is the patched file's path inside the
# module, whose installed original configuring then follows. One patch per module.
function(vrx_patch_module module file patch)
    vrx_module_source(${module} ${module}.cpp main)
    get_filename_component(dir "${main}" DIRECTORY)
    string(REPLACE "_" "-" name "${module}")
    set(root "${CMAKE_BINARY_DIR}/patched-${name}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dir}/${file}")

    file(REMOVE_RECURSE "${root}")
    file(COPY "${dir}" DESTINATION "${root}")
    vrx_apply_framework_patch("${patch}" "${root}")
    vrx_swap_module_source(${module} ${module}.cpp "${root}/${module}/${module}.cpp")
endfunction()

# Compiles the plug-in client of `format` (VST3, LV2) from a patched copy of its wrapper file
# `wrapper` (a path inside the client folder); the rest of the client stays as installed. Sets
# `out_dir` to the installed client folder, where the copy's relative includes still resolve.
function(vrx_patch_plugin_client format wrapper patch out_dir)
    set(client juce_audio_plugin_client_${format})
    vrx_module_source(${client} ${client}.cpp main)
    get_filename_component(dir "${main}" DIRECTORY)
    get_filename_component(sub "${wrapper}" DIRECTORY)
    string(TOLOWER "${format}" lower)
    set(root "${CMAKE_BINARY_DIR}/patched-juce-${lower}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dir}/${wrapper}")

    file(REMOVE_RECURSE "${root}")
    file(COPY "${dir}/${wrapper}" DESTINATION "${root}/juce_audio_plugin_client/${sub}")
    file(COPY "${main}" DESTINATION "${root}/juce_audio_plugin_client")
    vrx_apply_framework_patch("${patch}" "${root}")
    # Both clients run the framework's message thread when no host loop drives them; the patched
    # copy beside the wrapper is the one its relative include finds.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dir}/utility/juce_LinuxMessageThread.h")
    file(COPY "${dir}/utility/juce_LinuxMessageThread.h" DESTINATION "${root}/juce_audio_plugin_client/utility")
    vrx_apply_framework_patch("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/patches/juce_LinuxMessageThread.patch" "${root}")
    # Names the patched header in the compile command: a compiler cache that saw the wrapper
    # compiled against the installed header would otherwise hand back that object.
    set_property(TARGET ${client} APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS VRX_PATCHED_MESSAGE_THREAD=1)
    vrx_swap_module_source(${client} ${client}.cpp "${root}/juce_audio_plugin_client/${client}.cpp")
    set(${out_dir} "${dir}" PARENT_SCOPE)
endfunction()
