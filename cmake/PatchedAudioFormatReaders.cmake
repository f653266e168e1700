# The framework's WAV, AIFF and FLAC readers, patched for this build
# (cmake/patches/juce_AudioFormatReaders.patch): they sized buffers from chunk lengths the file does
# not hold, looped forever on a list chunk running past the end of the file, read a WAV whose data
# size was never written as empty, and promised the length a header claims, padding what is missing
# with silence. The patched readers read no further than the file goes, read an unwritten data size
# to the end of the file, report how much of the audio a WAV or AIFF header claims is missing, and
# fail a FLAC read that runs out before the length its stream info claims.
include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatch.cmake")

vrx_patch_module(juce_audio_formats codecs/juce_WavAudioFormat.cpp
    "${CMAKE_CURRENT_LIST_DIR}/patches/juce_AudioFormatReaders.patch")
# The patch mends the AIFF and FLAC readers beside the WAV reader; their originals are followed too.
vrx_module_source(juce_audio_formats juce_audio_formats.cpp vrx_formats_main)
get_filename_component(vrx_formats_dir "${vrx_formats_main}" DIRECTORY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${vrx_formats_dir}/codecs/juce_AiffAudioFormat.cpp" "${vrx_formats_dir}/codecs/juce_FlacAudioFormat.cpp")
