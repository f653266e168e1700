// libFuzzer target: any block of bytes handed to setStateInformation must leave the processor
// in a legal state (every parameter finite and in range, program index and memories sane). A
// block the reader refuses changes nothing; a block it accepts saves a state that a fresh
// instance loads to the same settings and saves again byte for byte.
#include "processor/PluginProcessor.h"
#include "tests/common/ProcessorInternals.h"
#include "processor/StateReader.h"

#include <cstdlib>

namespace
{
void require(bool condition)
{
    if (!condition)
        std::abort();
}

VRXT590AudioProcessor& processor()
{
    // Kept for the life of the process: the framework's shutdown at exit must not race the
    // fuzzer's own exit path.
    static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new VRXT590AudioProcessor();
    juce::ignoreUnused(juceInitialiser);
    return *instance;
}

juce::MemoryBlock save(VRXT590AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation(block);
    require(block.getSize() > 9);
    return block;
}

void requireLegal(VRXT590AudioProcessor& p)
{
    for (auto* param : p.getParameters())
    {
        const float v = param->getValue();
        require(std::isfinite(v) && v >= 0.0f && v <= 1.0f);
    }
    require(p.getCurrentProgram() >= 0 && p.getCurrentProgram() < p.getNumPrograms());
    for (const int u : {0, 1})
    {
        const auto& keypad = p.getKeypad(u);
        require(keypad.storeIndex >= 1 && keypad.storeIndex <= vrxs70::Keypad::kStoreCount);
        for (const auto& s : keypad.stores)
            for (int ch = 0; ch < 2; ++ch)
                require(std::isfinite(s.delay[ch]) && std::isfinite(s.pitch[ch]));
    }
}

void requireSameSettings(VRXT590AudioProcessor& a, VRXT590AudioProcessor& b)
{
    for (int i = 0; i < a.getParameters().size(); ++i)
        require(a.getParameters()[i]->getValue() == b.getParameters()[i]->getValue());
    require(a.getCurrentProgram() == b.getCurrentProgram() &&
            ProcessorInternals::editorWidth(a) == ProcessorInternals::editorWidth(b));
    for (int k = 0; k < 2; ++k)
    {
        require(ProcessorInternals::keypad(a, k).storeIndex == ProcessorInternals::keypad(b, k).storeIndex);
        for (int j = 0; j < vrxs70::Keypad::kStoreCount; ++j)
            for (int ch = 0; ch < 2; ++ch)
                require(ProcessorInternals::keypad(a, k).stores[j].delay[ch] ==
                            ProcessorInternals::keypad(b, k).stores[j].delay[ch] &&
                        ProcessorInternals::keypad(a, k).stores[j].pitch[ch] ==
                            ProcessorInternals::keypad(b, k).stores[j].pitch[ch]);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& p = processor();
    const auto size32 = (int) std::min(size, (size_t) std::numeric_limits<int>::max());
    const auto before = save(p);
    p.setStateInformation(data, size32);
    requireLegal(p);
    const auto saved = save(p);

    if (vrxt590::readStateBlock(data, (size_t) size32).refusal != vrxt590::StateRefusal::none)
    {
        require(saved == before);
        return 0;
    }
    VRXT590AudioProcessor fresh;
    fresh.setStateInformation(saved.getData(), (int) saved.getSize());
    requireSameSettings(p, fresh);
    require(save(fresh) == saved);
    return 0;
}
