// libFuzzer target: any block of bytes handed to setStateInformation must leave the processor
// in a legal state: every parameter finite and in range, program index and memories sane, and a
// saved state that restores to itself.
#include "processor/PluginProcessor.h"

#include <cstdlib>

namespace
{
VRXT590AudioProcessor& processor()
{
    // Kept for the life of the process: the framework's shutdown at exit must not race the
    // fuzzer's own exit path.
    static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new VRXT590AudioProcessor();
    juce::ignoreUnused(juceInitialiser);
    return *instance;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& p = processor();
    p.setStateInformation(data, (int) std::min(size, (size_t) std::numeric_limits<int>::max()));

    for (auto* param : p.getParameters())
    {
        const float v = param->getValue();
        require(std::isfinite(v) && v >= 0.0f && v <= 1.0f);
    }
    require(p.getCurrentProgram() >= 0 && p.getCurrentProgram() < p.getNumPrograms());
    for (auto& keypad : p.keypads)
    {
        require(keypad->storeIndex >= 1 && keypad->storeIndex <= vrxs70::Keypad::kStoreCount);
        for (const auto& s : keypad->stores)
            for (int ch = 0; ch < 2; ++ch)
                require(std::isfinite(s.delay[ch]) && std::isfinite(s.pitch[ch]));
    }

    // Saving what was restored must always work, and that saved state must restore to itself:
    // saved again, it gives the same bytes.
    juce::MemoryBlock saved;
    p.getStateInformation(saved);
    require(saved.getSize() > 9);
    p.setStateInformation(saved.getData(), (int) saved.getSize());
    juce::MemoryBlock again;
    p.getStateInformation(again);
    require(again == saved);
    return 0;
}
