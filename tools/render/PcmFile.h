#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// WAV (RIFF, RF64) and AIFF (AIFF, AIFC) files of plain samples, read by one bounded walk over
// their chunks. Only the format and sound chunks are looked at; every other chunk (metadata of
// any kind) is stepped over by its size, never parsed. Every size a header states is held in 64
// bits and compared with what the file really holds.
//
// Samples read exactly: integers of 8, 16, 24 or 32 bits, floats of 32 or 64 bits. Anything else
// is refused with a reason, never decoded into noise or silence.

struct PcmLayout
{
    int channels = 0;
    double sampleRate = 0.0;
    int bits = 0;
    bool isFloat = false;
    bool bigEndian = false;
    bool unsigned8 = false; // WAV's 8-bit samples are offset binary
    std::uint64_t frames = 0;
    std::uint64_t dataStart = 0; // byte offset of the first frame
    int frameBytes = 0;
};

struct PcmOpenResult
{
    bool recognised = false; // the file starts as a WAV or AIFF file does
    std::string error;       // empty when the file can be read
    PcmLayout layout;
};

// The file's layout, or why it cannot be read.
PcmOpenResult openPcmFile(ByteSource& source);

// Reads frames [start, start + count) into `dest` (one array per channel, `layout.channels` of
// them) as the framework's readers scale them. False if the bytes are not there.
bool readPcmFrames(ByteSource& source, const PcmLayout& layout, std::uint64_t start, int count,
                   float* const* dest, std::vector<unsigned char>& scratch);
