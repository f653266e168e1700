// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/lockin/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace lockindemo
{
namespace
{
// Assembles a complete WAV file in a byte string, header first and then the samples interleaved
// frame by frame, and writes it to disk in one call. The helpers shift out the low byte first, so
// the result is little-endian on any host.
constexpr int kBytesPerSample = 2;
// Scaling by 32767 lets +1 fit in 16 bits; -1 becomes -32767.
constexpr float kFullScale = 32767.0f;

void put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
} // namespace

bool writeWav16(const std::string& path, const std::vector<const std::vector<float>*>& channels,
                int sampleRate)
{
    if (channels.empty() || sampleRate <= 0)
        return false;
    const size_t frames = channels.front()->size();
    // The sample loop indexes every channel up to the first one's length, so unequal lengths must
    // be refused here.
    for (const auto* c : channels)
        if (c->size() != frames)
            return false;

    const auto channelCount = static_cast<std::uint32_t>(channels.size());
    const auto dataBytes = static_cast<std::uint32_t>(frames * channelCount * kBytesPerSample);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // integer PCM
    put16(out, channelCount);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: three channels at 48000 Hz give 288000 and 6.
    put32(out, static_cast<std::uint32_t>(sampleRate) * channelCount * kBytesPerSample);
    put16(out, channelCount * kBytesPerSample);
    put16(out, 8 * kBytesPerSample);
    out += "data";
    put32(out, dataBytes);
    for (size_t i = 0; i < frames; ++i)
        for (const auto* c : channels)
        {
            const float v = (*c)[i];
            const float clipped = v > 1.0f ? 1.0f : (v > -1.0f ? v : -1.0f); // NaN becomes -1
            const auto s = static_cast<std::int16_t>(std::lround(clipped * kFullScale));
            put16(out, static_cast<std::uint16_t>(s));
        }

    std::ofstream file(path, std::ios::binary);
    // After a failed open this write does nothing and the stream tests false.
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace lockindemo
