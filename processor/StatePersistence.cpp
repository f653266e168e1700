#include "processor/PluginProcessor.h"
#include "processor/StateReader.h"
#include "processor/StateVocabulary.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace
{
namespace names = vrxt590::stateNames;
const juce::Identifier kStores{names::kStores.data()};
const juce::Identifier kKeypad{names::kKeypad.data()};
const juce::Identifier kStore{names::kMemory.data()};
const juce::Identifier kPreset{names::kPreset.data()};
const juce::Identifier kUiWidth{names::kUiWidth.data()};
const juce::Identifier kCurrent{names::kCurrent.data()};
const juce::Identifier kDelayFirst{names::kDelayFirst.data()};
const juce::Identifier kDelaySecond{names::kDelaySecond.data()};
const juce::Identifier kPitchFirst{names::kPitchFirst.data()};
const juce::Identifier kPitchSecond{names::kPitchSecond.data()};
const juce::Identifier kId{names::kId.data()};
const juce::Identifier kValue{names::kValue.data()};
const juce::Identifier kParam{names::kParam.data()};
const juce::Identifier kVersion{names::kVersion.data()};

// The framework writes a double with 15 significant digits, which does not give every double
// back; such a value is written with as many digits as it takes to read back exactly.
juce::var exactly(double x)
{
    juce::var value(x);
    if (vrxt590::readStateNumber(value.toString().toStdString()) == x)
        return value;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), x).ptr;
    return juce::String(text, (size_t) (end - text));
}

// Memories feed the delay and pitch parameters when recalled: keep them finite and in range. A
// value that is missing or not a number reads as an empty memory's.
double memoryValue(const vrxt590::StateNumber& v, double fallback, double low, double high)
{
    return v && std::isfinite(*v) ? juce::jlimit(low, high, *v) : fallback;
}

// A whole number from a saved attribute, truncated and held to the int range; `fallback` when it
// is missing, 0 when it is not a number (as a parameter's value reads).
int wholeValue(const vrxt590::StateNumber& v, int fallback)
{
    if (!v)
        return fallback;
    if (!std::isfinite(*v))
        return 0;
    return (int) juce::jlimit((double) std::numeric_limits<int>::min(),
                              (double) std::numeric_limits<int>::max(), std::trunc(*v));
}
} // namespace

void VRXT590AudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // Flushes every parameter into the tree and copies it under the tree's lock.
    auto state = parameters.copyState();

    juce::ValueTree stores(kStores);
    stores.setProperty(kPreset, currentProgram, nullptr);
    stores.setProperty(kUiWidth, editorWidth, nullptr);
    for (const auto& keypad : keypads)
    {
        juce::ValueTree k(kKeypad);
        k.setProperty(kCurrent, keypad->storeIndex, nullptr);
        for (const auto& store : keypad->stores)
        {
            juce::ValueTree s(kStore);
            s.setProperty(kDelayFirst, exactly(store.delay[0]), nullptr);
            s.setProperty(kDelaySecond, exactly(store.delay[1]), nullptr);
            s.setProperty(kPitchFirst, exactly(store.pitch[0]), nullptr);
            s.setProperty(kPitchSecond, exactly(store.pitch[1]), nullptr);
            k.appendChild(s, nullptr);
        }
        stores.appendChild(k, nullptr);
    }

    // Drop every earlier STORES: a restored block may have brought several, and a stale one
    // left in front would win on the next restore.
    for (auto previous = state.getChildWithName(kStores); previous.isValid();
         previous = state.getChildWithName(kStores))
        state.removeChild(previous, nullptr);

    // The framework writes only values that changed since the tree was built; after a restore of
    // a block that left some out, their elements would be saved without a value.
    for (auto* param : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(param))
        {
            const auto& id = ranged->getParameterID();
            auto child = state.getChildWithProperty(kId, id);
            if (!child.isValid())
            {
                child = juce::ValueTree(kParam);
                child.setProperty(kId, id, nullptr);
                state.appendChild(child, nullptr);
            }
            child.setProperty(kValue, getParam(id), nullptr);
        }

    state.appendChild(stores, nullptr);
    state.setProperty(kVersion, names::kCurrentVersion, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary(*xml, destData);
    else
        destData.reset();
}

void VRXT590AudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // The block is read once, by our own reader; a refused block changes nothing.
    const auto read = vrxt590::readStateBlock(data, (size_t) juce::jmax(0, sizeInBytes));
    stateAccepted = read.refusal == vrxt590::StateRefusal::none;
    if (!stateAccepted)
        return;
    applyParameters(read.state.params);
    if (read.state.stores)
        applyStores(*read.state.stores);
}

void VRXT590AudioProcessor::applyParameters(const std::vector<vrxt590::SavedParam>& saved)
{
    // Every parameter's new value: what the block carries (its first PARAM naming it), snapped
    // to the parameter's steps as every other way in does, or the value it has now.
    const auto& all = getParameters();
    std::vector<float> normalised((size_t) all.size());
    juce::ValueTree tree(parameters.state.getType());
    for (int i = 0; i < all.size(); ++i)
    {
        normalised[(size_t) i] = all[i]->getValue();
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(all[i]);
        if (ranged == nullptr)
            continue;
        const auto id = ranged->getParameterID();
        const auto& range = ranged->getNormalisableRange();
        const auto found = std::find_if(saved.begin(), saved.end(),
                                        [&id](const auto& p) { return id == juce::StringRef(p.id.c_str()); });
        if (found != saved.end())
        {
            // A PARAM without a value gives the parameter its default, as the framework's own
            // restore does; a value that is not a number reads as 0, which the range then clamps.
            const double plain = !found->value ? range.convertFrom0to1(ranged->getDefaultValue())
                                 : std::isfinite(*found->value) ? *found->value
                                                                : 0.0;
            const auto clamped = (float) juce::jlimit((double) range.start, (double) range.end, plain);
            normalised[(size_t) i] = range.convertTo0to1(range.snapToLegalValue(clamped));
        }
        juce::ValueTree child(kParam);
        child.setProperty(kId, id, nullptr);
        child.setProperty(kValue, range.convertFrom0to1(normalised[(size_t) i]), nullptr);
        tree.appendChild(child, nullptr);
    }

    // The new tree holds exactly our parameters, in the host's order: nothing else a block
    // carried reaches the next save.
    parameters.replaceState(tree); // swaps the tree under its lock
    for (int i = 0; i < all.size(); ++i)
        if (dynamic_cast<juce::RangedAudioParameter*>(all[i]) != nullptr)
        {
            all[i]->setValue(normalised[(size_t) i]);
            all[i]->sendValueChangedMessageToListeners(normalised[(size_t) i]);
        }
}

void VRXT590AudioProcessor::applyStores(const vrxt590::SavedStores& stores)
{
    // An index outside the program list would point the program display past the table.
    const int preset = wholeValue(stores.preset, 1);
    if ((unsigned) preset < (unsigned) factoryPresets().size())
        currentProgram = preset;
    editorWidth = wholeValue(stores.uiWidth, 0);
    for (size_t k = 0; k < stores.keypads.size() && k < keypads.size(); ++k)
    {
        auto& keypad = *keypads[k];
        const auto& saved = stores.keypads[k];
        keypad.storeIndex = juce::jlimit(1, vrxs70::Keypad::kStoreCount, wholeValue(saved.current, 1));
        for (size_t j = 0; j < saved.memories.size() && j < (size_t) vrxs70::Keypad::kStoreCount; ++j)
        {
            const auto& s = saved.memories[j];
            auto& store = keypad.stores[j];
            using vrxt590::kDefaultDelayMs, vrxt590::kDefaultPitch, vrxt590::kDelayMaxMs;
            using vrxt590::kPitchMax, vrxt590::kPitchMin;
            for (int ch = 0; ch < 2; ++ch)
            {
                store.delay[ch] = memoryValue(s.delay[ch], kDefaultDelayMs, 0.0, kDelayMaxMs);
                store.pitch[ch] = memoryValue(s.pitch[ch], kDefaultPitch, kPitchMin, kPitchMax);
            }
        }
    }
}
