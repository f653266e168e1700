#pragma once

#include "ByteSource.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// An input file's audio, as the renderer reads it: WAV and AIFF by the renderer's own bounded
// reader (PcmFile.h), FLAC by the framework's decoder. The kind is told by the file's first
// bytes, never by its name, and no other reader ever sees the file.
struct InputFormat
{
    int channels = 0;
    double sampleRate = 0.0;
    int bits = 0;
    bool isFloat = false;
    std::int64_t frames = 0;
};

class InputAudio
{
public:
    virtual ~InputAudio() = default;
    const InputFormat& format() const { return info; }
    // Frames [start, start + count) of every channel into `dest`; false when the file does not
    // hold them whole (cut short or damaged).
    virtual bool read(float* const* dest, std::int64_t start, int count) = 0;

protected:
    InputFormat info;
};

// Opens `source` (named `name` in messages) or says why not in one line. Only what can be
// rendered is opened: mono or stereo, 8 to 384 kHz.
std::unique_ptr<InputAudio> openInputAudio(std::unique_ptr<ByteSource> source, const juce::String& name,
                                           juce::String& error);
