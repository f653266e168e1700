#include "ComponentState.h"

#include <cstdlib>

namespace cs = componentState;

// Seeded fuzzing of IComponent::setState with damaged real states, the way a host hands back a
// corrupted project. The case count and seed come from VRX_STATE_FUZZ_CASES and
// VRX_STATE_FUZZ_SEED, so a long local run and a short CI run share the code.
namespace
{
int envInt(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : fallback;
}

constexpr int kDefaultCases = 4000;
constexpr size_t kHeaderSize = 8; // magic and length in front of the plug-in's document

// Documents that are not ours, or ours with values nobody should write.
const char* const kForeignDocuments[] = {
    "<OTHER/>",
    "<VRXT590/>",
    "<VRXT590><PARAM id=\"delayA\" value=\"nan\"/><PARAM id=\"pitchB\" value=\"-inf\"/></VRXT590>",
    "<VRXT590><PARAM id=\"routing\" value=\"1e308\"/><STORES preset=\"-7\" uiWidth=\"99999999\">"
    "<K current=\"-2147483648\"><S dA=\"1e999\" pA=\"nan\"/></K></STORES></VRXT590>",
    "<VRXT590><STORES><K/><K/><K/></STORES><STORES preset=\"3\"/></VRXT590>",
    "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaa\">]><VRXT590 x=\"&a;&a;&a;\"/>",
    "<VRXT590><![CDATA[<PARAM id=\"inA\" value=\"3\"/>]]></VRXT590>",
    "<VRXT590 a=\"\xff\xfe\"/>",
    "not xml at all",
};

// Start of the framework's trailing block, or the end when the length there is damaged.
size_t trailerOrEnd(const cs::Bytes& b)
{
    if (b.size() < cs::kTrailingLengthFromEnd + 8)
        return b.size();
    const auto length = cs::trailingLength(b);
    return length <= b.size() - cs::kTrailingLengthFromEnd - 8 ? cs::trailerStart(b) : b.size();
}

cs::Bytes wrapDocument(const std::string& xml, const cs::Bytes& trailerFrom)
{
    cs::Bytes out(kHeaderSize, '\0');
    out.insert(out.end(), xml.begin(), xml.end());
    out.push_back('\0');
    const juce::uint32 magic = 0x21324356, length = (juce::uint32)(out.size() - 9);
    std::memcpy(out.data(), &magic, 4);
    std::memcpy(out.data() + 4, &length, 4);
    out.insert(out.end(), trailerFrom.begin() + (std::ptrdiff_t) trailerOrEnd(trailerFrom),
               trailerFrom.end());
    return out;
}

std::string nested(int depth)
{
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += "<VRXT590>";
    for (int i = 0; i < depth; ++i)
        s += "</VRXT590>";
    return s;
}

// One damage to `input`; `pristine` is the undamaged state it came from.
cs::Bytes mutate(const cs::Bytes& input, const cs::Bytes& pristine, const std::vector<cs::Bytes>& all,
                 juce::Random& rng)
{
    auto b = input;
    if (b.size() < 64) // too little left to aim at: grow it a little
    {
        for (int n = rng.nextInt(64); --n >= 0;)
            b.push_back((char) rng.nextInt(256));
        return b;
    }
    auto anywhere = [&] { return (size_t) rng.nextInt((int) b.size()); };
    auto nearEnd = [&] { return b.size() - 1 - (size_t) rng.nextInt(std::min(64, (int) b.size())); };
    switch (rng.nextInt(9))
    {
    case 0: // bit flips, half of them in the framework's trailing block
        for (int n = 1 + rng.nextInt(8); --n >= 0;)
            b[rng.nextBool() ? nearEnd() : anywhere()] ^= (char) (1 << rng.nextInt(8));
        break;
    case 1: // truncation
        b.resize((size_t) rng.nextInt((int) b.size()));
        break;
    case 2: // grown or wild trailing length
    {
        const std::uint64_t choices[] = {cs::trailingLength(b) + 1 + (std::uint64_t) rng.nextInt(64),
                                         (std::uint64_t) b.size() + (std::uint64_t) rng.nextInt(1 << 20),
                                         (std::uint64_t) rng.nextInt64(),
                                         ~std::uint64_t(0) - (std::uint64_t) rng.nextInt(64)};
        cs::setTrailingLength(b, choices[rng.nextInt(4)]);
        break;
    }
    case 3: // grown or wild length of the plug-in's document
    {
        const juce::uint32 choices[] = {(juce::uint32) b.size() + (juce::uint32) rng.nextInt(1 << 16),
                                        (juce::uint32) rng.nextInt(), 0xffffffffu, 0u};
        std::memcpy(b.data() + 4, &choices[rng.nextInt(4)], 4);
        break;
    }
    case 4: // a foreign or hostile document in a well-formed wrapper
    {
        const int pick = rng.nextInt((int) std::size(kForeignDocuments) + 1);
        b = wrapDocument(pick < (int) std::size(kForeignDocuments) ? std::string(kForeignDocuments[pick])
                                                                   : nested(1 + rng.nextInt(5000)),
                         pristine);
        break;
    }
    case 5: // huge (rarely: they are slow): megabytes of noise before the trailer or at the end
    {
        if (rng.nextInt(8) != 0)
            return mutate(input, pristine, all, rng);
        cs::Bytes noise((size_t) (1 << 20) + (size_t) rng.nextInt(1 << 20));
        for (size_t i = 0; i < noise.size(); i += 4)
            noise[i] = (char) rng.nextInt(256);
        const auto at = rng.nextBool() ? trailerOrEnd(b) : b.size();
        b.insert(b.begin() + (std::ptrdiff_t) at, noise.begin(), noise.end());
        break;
    }
    case 6: // a run of random bytes
    {
        const auto at = rng.nextBool() ? nearEnd() : anywhere();
        for (size_t i = at, n = 1 + (size_t) rng.nextInt(32); i < b.size() && n-- > 0; ++i)
            b[i] = (char) rng.nextInt(256);
        break;
    }
    case 7: // the head of one state on the tail of another
    {
        const auto& other = all[(size_t) rng.nextInt((int) all.size())];
        b.resize(anywhere());
        const auto from = (size_t) rng.nextInt((int) other.size());
        b.insert(b.end(), other.begin() + (std::ptrdiff_t) from, other.end());
        break;
    }
    default: // nothing, or only the framework's identifier
        if (rng.nextBool())
            b.clear();
        else
            b.erase(b.begin(), b.end() - (std::ptrdiff_t)(cs::kIdentifierSize + rng.nextInt(12)));
        break;
    }
    return b;
}

// After any state the plug-in still saves a state of its own, which a second instance, moved
// away from it in every parameter first, restores to the same bytes; and it processes finite,
// bounded audio.
void expectHealthy(juce::AudioPluginInstance& p, juce::AudioPluginInstance& other, const cs::Bytes& contrast,
                   juce::Random& rng)
{
    const auto state = cs::get(p);
    ASSERT_EQ(cs::set(other, contrast), Steinberg::kResultTrue);
    ASSERT_EQ(cs::set(other, state), Steinberg::kResultTrue);
    const auto again = cs::get(other);
    // Compared as text, so a failure shows the two documents.
    ASSERT_EQ(std::string(again.begin(), again.end()), std::string(state.begin(), state.end()));

    juce::AudioBuffer<float> block(2, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample(ch, i, rng.nextFloat() * 2.0f - 1.0f);
    juce::MidiBuffer midi;
    p.processBlock(block, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const float v = block.getSample(ch, i);
            ASSERT_TRUE(std::isfinite(v) && std::abs(v) < 100.0f) << "sample " << i;
        }
}
} // namespace

TEST_F(HostTest, MutatedStatesThroughTheVst3Interface)
{
    const int cases = envInt("VRX_STATE_FUZZ_CASES", kDefaultCases);
    juce::Random rng(envInt("VRX_STATE_FUZZ_SEED", 1));

    std::vector<cs::Bytes> seeds;
    {
        auto source = load();
        for (const int program : {1, 0, 94, 155, 200})
        {
            source->setCurrentProgram(program);
            seeds.push_back(cs::get(*source));
        }
        parameterNamed(*source, "Bypass")->setValueNotifyingHost(1.0f);
        seeds.push_back(cs::get(*source));
    }

    // Every parameter away from every program's value, so a value a reload misses shows.
    auto other = load();
    other->setCurrentProgram(137);
    juce::Random contrastRng(7);
    for (auto* param : pluginParameters(*other))
        param->setValueNotifyingHost(contrastRng.nextFloat());
    const auto contrast = cs::get(*other);

    auto p = load();
    p->prepareToPlay(kSampleRate, 256);
    for (int i = 0; i < cases; ++i)
    {
        const auto& seed = seeds[(size_t) rng.nextInt((int) seeds.size())];
        auto bytes = mutate(seed, seed, seeds, rng);
        if (rng.nextInt(4) == 0) // some cases stack a second damage on the first
            bytes = mutate(bytes, seed, seeds, rng);
        cs::set(*p, bytes);
        // Checked after every case, so a failure names the state that caused it.
        SCOPED_TRACE("case " + std::to_string(i));
        expectHealthy(*p, *other, contrast, rng);
        if (HasFatalFailure())
        {
            if (const char* dir = std::getenv("VRX_STATE_FUZZ_DUMP"))
                juce::File(dir)
                    .getChildFile("case-" + juce::String(i) + ".bin")
                    .replaceWithData(bytes.data(), bytes.size());
            return;
        }
    }
    RecordProperty("cases", cases);
    std::cout << "setState fuzzing: " << cases << " cases\n";
}
