#pragma once

#include "InputAudio.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Opening the input (InputAudio.h) and writing the output through the framework's WAV, AIFF and
// FLAC codecs. The output is written to a temporary file beside the target and renamed over it
// only once it is complete and reads back whole, so a failed render never leaves a half-written
// or clobbered file behind.

juce::AudioFormatManager& audioFormats();

// Opens IN; returns its audio or sets `error`.
std::unique_ptr<InputAudio> openInput(const juce::File& file, juce::String& error);

// Checks OUT before anything is rendered: known extension, existing folder, not IN itself,
// and not an existing file unless `force`.
juce::String checkOutputPath(const juce::File& in, const juce::File& out, bool force);

// The depth to write: `requested` when given, else the least of 16, 24 and 32 (float) that holds
// the input's. Fails when the output format cannot hold it.
juce::String chooseBits(const juce::File& out, int requested, const InputFormat& input, int& bits);

class OutputFile
{
public:
    OutputFile(const juce::File& target, double sampleRate, int channels, int bits);
    ~OutputFile();

    juce::String error() const { return failure; }
    bool write(const juce::AudioBuffer<float>& block, int numSamples);
    // Closes the temporary file, checks it and renames it over the target.
    bool commit();

private:
    juce::File target;
    juce::TemporaryFile temp;
    int channels;
    juce::int64 written = 0;
    juce::FileOutputStream* stream = nullptr; // owned by the writer
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::String failure;
};
