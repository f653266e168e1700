# The framework's LV2 client, patched for this build (cmake/patches/juce_LV2_Client.patch):
#  - every parameter is an LV2 control input port (same name and range), so any host, command-line
#    ones included, can set and automate it; the client otherwise offers parameters only as patch
#    messages. A port's default is the value a new instance starts with (hosts set every port to
#    its default on loading, which would otherwise undo the start-up program), and values are
#    written with full float precision so a host's copy equals the plug-in's;
#  - each preset carries its port values, so a host that loads one keeps the program's values;
#  - an empty maker's e-mail is left out (it resolved to the manifest's own file path);
#  - a host that passes no features (no URID map, no block-length options) got a crash or a refused
#    instance; the client now maps URIs itself and assumes a bounded block length, processing
#    longer blocks in pieces;
#  - the atom ports are optional, so hosts that only handle audio and control ports can load it;
#  - a cycle split into pieces takes the host's port changes and events once and writes its output
#    sequence once; a restored state is not overridden by values the host's ports kept from before;
#  - the editor reports what the panel changes through port writes, so the host's controls and
#    saved state follow it; no patch:Set messages for undeclared properties go out any more;
#  - the editor's window tells the host its minimum and natural sizes and fills whatever size the
#    host gives it; the editor's own grip resizes the host's window;
#  - a restored state string is decoded only in the exact form the client saves, its size checked
#    against the text and a cap before anything is allocated (a damaged size made the framework's
#    decoder ask for gigabytes and throw into the host); a string or program that restores nothing
#    is reported as an error, and no exception crosses the state or instantiate callbacks;
#  - the plug-in's message thread waits for messages instead of polling every millisecond
#    (juce_LinuxMessageThread.patch, applied beside both patched clients).
# The framework stays untouched: the client file is copied into the build tree at configure time,
# patched there, and the LV2 target compiles the copy instead of the original.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_patch_plugin_client(LV2 LV2/juce_LV2_Client.cpp
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_LV2_Client.patch" vrx_client_dir)
