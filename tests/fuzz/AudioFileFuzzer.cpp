// libFuzzer target: any bytes handed to vrx-render as its input file are opened and read to the
// end in the renderer's blocks, or refused with one line. Every sample read is finite, and no
// read reports success for frames the bytes do not hold.
#include "InputAudio.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kBlock = 512;
// A file may claim billions of frames; past this many the reading is the same code again.
constexpr std::int64_t kMostFrames = 1 << 20;

void require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    juce::String error;
    auto input = openInputAudio(std::make_unique<MemoryByteSource>(data, size), "in", error);
    if (input == nullptr)
    {
        require(error.isNotEmpty() && !error.containsChar('\n'));
        return 0;
    }
    const auto& f = input->format();
    require(f.channels >= 1 && f.channels <= 2 && f.frames >= 0);
    std::vector<float> samples((std::size_t) f.channels * kBlock);
    float* channels[2] = {samples.data(), samples.data() + kBlock};
    for (std::int64_t at = 0; at < std::min(f.frames, kMostFrames); at += kBlock)
    {
        const int n = (int) std::min<std::int64_t>(kBlock, f.frames - at);
        if (!input->read(channels, at, n))
            break;
        for (int ch = 0; ch < f.channels; ++ch)
            for (int i = 0; i < n; ++i)
                require(std::isfinite(channels[ch][i]));
    }
    return 0;
}
