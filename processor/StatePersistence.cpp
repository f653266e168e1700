#include "processor/PluginProcessor.h"
#include "processor/StateScreen.h"

namespace
{
const juce::Identifier kStores{"STORES"};
const juce::Identifier kKeypad{"K"};
const juce::Identifier kStore{"S"};
const juce::Identifier kPreset{"preset"};
const juce::Identifier kUiWidth{"uiWidth"};
const juce::Identifier kCurrent{"current"};
const juce::Identifier kDelayFirst{"dA"};
const juce::Identifier kDelaySecond{"dB"};
const juce::Identifier kPitchFirst{"pA"};
const juce::Identifier kPitchSecond{"pB"};
const juce::Identifier kId{"id"};
const juce::Identifier kValue{"value"};
const juce::Identifier kParam{"PARAM"};

// The framework's binary wrapper of an XML document: magic, length, text, terminating zero.
constexpr juce::uint32 kXmlMagic = 0x21324356;
constexpr int kHeaderSize = 8;

// Well-formed XML never repeats an attribute in one element. The framework's reader keeps both,
// and its lookups and its tree conversion disagree on which one counts, so such a block is refused.
bool repeatsAnAttribute(const juce::XmlElement& e)
{
    for (int i = 0; i < e.getNumAttributes(); ++i)
        for (int j = i + 1; j < e.getNumAttributes(); ++j)
            if (e.getAttributeName(i) == e.getAttributeName(j))
                return true;
    for (auto* child : e.getChildIterator())
        if (repeatsAnAttribute(*child))
            return true;
    return false;
}

// Memories feed the delay and pitch parameters when recalled: keep them finite and in range.
double memoryValue(const juce::var& v, double fallback, double low, double high)
{
    const double x = v;
    return std::isfinite(x) ? juce::jlimit(low, high, x) : fallback;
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
            s.setProperty(kDelayFirst, store.delay[0], nullptr);
            s.setProperty(kDelaySecond, store.delay[1], nullptr);
            s.setProperty(kPitchFirst, store.pitch[0], nullptr);
            s.setProperty(kPitchSecond, store.pitch[1], nullptr);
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

    if (auto xml = state.createXml())
        copyXmlToBinary(*xml, destData);
    else
        destData.reset();
}

void VRXT590AudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= kHeaderSize)
        return;
    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != kXmlMagic)
        return;
    const auto length = (juce::int64) juce::ByteOrder::littleEndianInt(bytes + 4);
    if (length <= 0)
        return;

    const auto textLength = (size_t) juce::jmin(length, (juce::int64) sizeInBytes - kHeaderSize);
    // Declarations, references and sizes the framework's reader cannot take in linear time are
    // refused before it sees the text.
    if (vrxt590::screenStateText({bytes + kHeaderSize, textLength}) != vrxt590::StateText::accepted)
        return;
    // Malformed UTF-8 makes the framework's text walker step past the end of the string, so
    // such a block is refused before it is decoded.
    if (!juce::CharPointer_UTF8::isValidString(bytes + kHeaderSize, (int) textLength))
        return;
    const auto text = juce::String::fromUTF8(bytes + kHeaderSize, (int) textLength);
    auto xml = juce::parseXML(text);
    if (xml == nullptr || !xml->hasTagName(parameters.state.getType()) || repeatsAnAttribute(*xml))
        return;

    auto tree = juce::ValueTree::fromXml(*xml);
    if (!tree.isValid())
        return;
    const auto stores = tree.getChildWithName(kStores);
    // The live tree gains framework-made children for parameters the block does not mention;
    // only what the block itself carries may set a value.
    const auto restored = tree.createCopy();

    // The framework resets parameters missing from the new tree to their defaults; a restore
    // only changes what the block carries, so remember the values to put back.
    std::vector<float> previous;
    for (auto* param : getParameters())
        previous.push_back(param->getValue());

    parameters.replaceState(tree); // swaps the tree under its lock

    const auto& all = getParameters();
    for (int i = 0; i < all.size(); ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(all[i]);
        if (ranged == nullptr)
            continue;
        float normalised = previous[(size_t) i];
        const auto child = restored.getChildWithProperty(kId, ranged->getParameterID());
        if (child.isValid())
        {
            const auto plain = (float) (double) child.getProperty(kValue);
            // A non-finite value would slip past the range clamp; read it like text that is not a number.
            // Values between the parameter's steps snap to them, as every other way in does, so
            // what is saved after a restore restores to the same values.
            const auto& range = ranged->getNormalisableRange();
            normalised = range.convertTo0to1(range.snapToLegalValue(std::isfinite(plain) ? plain : 0.0f));
        }
        ranged->setValue(normalised);
        ranged->sendValueChangedMessageToListeners(normalised);
    }

    if (!stores.isValid())
        return;

    // An index outside the program list would point the program display past the table.
    const int preset = stores.getProperty(kPreset, 1);
    if ((unsigned) preset < (unsigned) factoryPresets().size())
        currentProgram = preset;
    editorWidth = (int) stores.getProperty(kUiWidth, 0);
    for (int k = 0; k < 2 && k < stores.getNumChildren(); ++k)
    {
        auto& keypad = *keypads[(size_t) k];
        const auto kTree = stores.getChild(k);
        keypad.storeIndex =
            juce::jlimit(1, vrxs70::Keypad::kStoreCount, (int) kTree.getProperty(kCurrent, 1));
        for (int j = 0; j < vrxs70::Keypad::kStoreCount && j < kTree.getNumChildren(); ++j)
        {
            const auto s = kTree.getChild(j);
            auto& store = keypad.stores[j];
            // A value that is missing or not a number reads as an empty memory's.
            using vrxt590::kDefaultDelayMs, vrxt590::kDefaultPitch, vrxt590::kDelayMaxMs;
            using vrxt590::kPitchMax, vrxt590::kPitchMin;
            store.delay[0] =
                memoryValue(s.getProperty(kDelayFirst, kDefaultDelayMs), kDefaultDelayMs, 0.0, kDelayMaxMs);
            store.delay[1] =
                memoryValue(s.getProperty(kDelaySecond, kDefaultDelayMs), kDefaultDelayMs, 0.0, kDelayMaxMs);
            store.pitch[0] =
                memoryValue(s.getProperty(kPitchFirst, kDefaultPitch), kDefaultPitch, kPitchMin, kPitchMax);
            store.pitch[1] =
                memoryValue(s.getProperty(kPitchSecond, kDefaultPitch), kDefaultPitch, kPitchMin, kPitchMax);
        }
    }
}
