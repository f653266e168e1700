// Loads the built bundle as a host does, then calls IAudioProcessor::process the way hosts do when
// they break the processing contract. Run by the host tests as a child process, so that a call
// which corrupts the heap or crashes fails a test instead of ending the run.
//
//     process_child refused unprepared|set-up|released|negative LENGTH
//         One stereo call of LENGTH samples (negative: on a prepared instance) with every input and
//         output sample set to a marker; prints "result R, buffers untouched|written".
//     process_child call CASE [ARG]
//         One host call outside its contract (CASE and ARG as in callOutOfContract); prints
//         "result R" and, where the call could have changed something, what became of it.
//     process_child pieces LENGTH...
//         Calls of these lengths, repeated in turn for kRenderLength samples, on an instance
//         prepared for kPrepared samples, and the same input in one call on an instance prepared
//         for all of it; prints "same as one block, peak P", or the first call that was refused
//         or whose output differs.
//
// R is "ok", "false", "invalid" or the number returned.
#include "DirectController.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr int kPrepared = 512;
constexpr int kChannels = 2;
constexpr float kMarker = 0.25f;
// A program with feedback and modulation, so that every piece depends on those before it.
constexpr int kProgram = 155;
// Long enough for the echoes of the input's first half to sound.
constexpr int kRenderLength = 48000;

// Stereo in and out buffers of at least one prepared block, every sample set to the marker, and
// the ProcessData that hands `length` samples of them to the plug-in.
struct Block
{
    explicit Block(int length)
        : in(kChannels, std::vector<float>((size_t) std::max(length, kPrepared), kMarker)),
          out(kChannels, std::vector<float>((size_t) std::max(length, kPrepared), kMarker))
    {
        for (int ch = 0; ch < kChannels; ++ch)
        {
            inPointers[ch] = in[(size_t) ch].data();
            outPointers[ch] = out[(size_t) ch].data();
        }
        inBus.numChannels = outBus.numChannels = kChannels;
        inBus.channelBuffers32 = inPointers;
        outBus.channelBuffers32 = outPointers;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = length;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
    }

    bool untouched() const
    {
        for (const auto* buffers : {&in, &out})
            for (const auto& channel : *buffers)
                for (const float sample : channel)
                    if (sample != kMarker)
                        return false;
        return true;
    }

    std::vector<std::vector<float>> in, out;
    float* inPointers[kChannels]{};
    float* outPointers[kChannels]{};
    Vst::AudioBusBuffers inBus{}, outBus{};
    Vst::ProcessData data{};
};

Vst::IAudioProcessor& audioProcessor(juce::AudioPluginInstance& p)
{
    Vst::IAudioProcessor* processor = nullptr;
    if (componentState::component(p).queryInterface(Vst::IAudioProcessor::iid, (void**) &processor) !=
        kResultOk)
        throw std::runtime_error("no IAudioProcessor");
    return *processor; // the process ends without releasing it
}

std::string resultText(tresult r)
{
    return r == kResultOk          ? "ok"
           : r == kResultFalse     ? "false"
           : r == kInvalidArgument ? "invalid"
                                   : std::to_string(r);
}

// A tone on the left and noise on the right for the first half, then silence for the echoes.
std::vector<std::vector<float>> testInput(int length)
{
    std::vector<std::vector<float>> input(kChannels, std::vector<float>((size_t) length, 0.0f));
    juce::Random random(7);
    for (int i = 0; i < length / 2; ++i)
    {
        input[0][(size_t) i] = 0.5f * std::sin(0.0576f * (float) i);
        input[1][(size_t) i] = 0.3f * (random.nextFloat() * 2.0f - 1.0f);
    }
    return input;
}

std::unique_ptr<juce::AudioPluginInstance> prepared(int blockSize)
{
    auto p = HostTest::load(HostTest::kSampleRate, blockSize);
    p->setCurrentProgram(kProgram);
    p->prepareToPlay(HostTest::kSampleRate, blockSize);
    return p;
}

int refused(const std::string& when, int length)
{
    auto p = HostTest::load();
    if (when == "set-up")
    {
        // setupProcessing alone, with no setActive after it.
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kPrepared, HostTest::kSampleRate};
        if (audioProcessor(*p).setupProcessing(setup) != kResultOk)
            return 3;
    }
    else if (when == "released")
    {
        p->prepareToPlay(HostTest::kSampleRate, kPrepared);
        p->releaseResources();
    }
    else if (when == "negative")
        p->prepareToPlay(HostTest::kSampleRate, kPrepared);
    else if (when != "unprepared")
        return 2;

    Block block(length);
    const auto result = audioProcessor(*p).process(block.data);
    std::printf("result %s, buffers %s\n", resultText(result).c_str(),
                block.untouched() ? "untouched" : "written");
    return 0;
}

// The host calls a test host makes outside the contract.
int callOutOfContract(const std::string& name, const std::string& arg)
{
    auto p = HostTest::load();
    auto& processor = audioProcessor(*p);
    DirectController controller(*p);
    Vst::ParameterInfo first{};
    if (controller->getParameterInfo(0, first) != kResultOk)
        return 3;
    const auto firstValue = controller->getParamNormalized(first.id);
    const double number = arg.empty() || name == "value-text" ? 0.0 : std::stod(arg);
    tresult r = kNotImplemented;
    std::string after;

    if (name == "parameter-info")
    {
        Vst::ParameterInfo info{};
        r = controller->getParameterInfo((int32) number, info);
    }
    else if (name == "unit-info")
    {
        Vst::IUnitInfo* units = nullptr;
        if (controller->queryInterface(Vst::IUnitInfo::iid, (void**) &units) != kResultOk)
            return 3;
        Vst::UnitInfo info{};
        r = units->getUnitInfo((int32) number, info);
    }
    else if (name == "set-up-rate" || name == "set-up-block")
    {
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kPrepared, HostTest::kSampleRate};
        if (name == "set-up-rate")
            setup.sampleRate = number;
        else
            setup.maxSamplesPerBlock = (int32) number;
        r = processor.setupProcessing(setup);
    }
    else if (name == "set-up-while-active")
    {
        p->prepareToPlay(HostTest::kSampleRate, kPrepared);
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kPrepared, 96000.0};
        r = processor.setupProcessing(setup);
    }
    else if (name == "process-64")
    {
        // The plug-in said it cannot process 64-bit samples; the host sends them anyway.
        p->prepareToPlay(HostTest::kSampleRate, kPrepared);
        Block block(kPrepared);
        block.data.symbolicSampleSize = Vst::kSample64;
        r = processor.process(block.data);
        after = block.untouched() ? ", buffers untouched" : ", buffers written";
    }
    else if (name == "buses")
    {
        std::vector<Vst::SpeakerArrangement> stereo((size_t) number, Vst::SpeakerArr::kStereo);
        r = processor.setBusArrangements(stereo.data(), (int32) number, stereo.data(), (int32) number);
    }
    else if (name == "nan-value")
    {
        r = controller->setParamNormalized(first.id, std::numeric_limits<double>::quiet_NaN());
        after = controller->getParamNormalized(first.id) == firstValue ? ", value kept" : ", value changed";
    }
    else if (name == "value-text")
    {
        Vst::String128 text{};
        std::copy(arg.begin(), arg.begin() + (std::ptrdiff_t) std::min(arg.size(), (size_t) 127), text);
        Vst::ParamValue value = 0.5;
        r = controller->getParamValueByString(first.id, text, value);
    }
    else
        return 2;
    std::printf("result %s%s\n", resultText(r).c_str(), after.c_str());
    return 0;
}

int pieces(const std::vector<int>& pattern)
{
    std::vector<int> lengths;
    int total = 0;
    for (size_t k = 0; total < kRenderLength; ++k)
    {
        lengths.push_back(pattern[k % pattern.size()]);
        total += lengths.back();
    }
    const auto input = testInput(total);

    auto oneBlock = prepared(total);
    Block whole(total);
    for (int ch = 0; ch < kChannels; ++ch)
        std::copy(input[(size_t) ch].begin(), input[(size_t) ch].end(), whole.in[(size_t) ch].begin());
    if (audioProcessor(*oneBlock).process(whole.data) != kResultOk)
        return 3;

    auto inPieces = prepared(kPrepared);
    int start = 0;
    for (const int length : lengths)
    {
        Block block(length);
        for (int ch = 0; ch < kChannels; ++ch)
            std::copy_n(input[(size_t) ch].begin() + start, length, block.in[(size_t) ch].begin());
        const auto result = audioProcessor(*inPieces).process(block.data);
        if (result != kResultOk)
        {
            std::printf("call with %d samples: result %s\n", length, resultText(result).c_str());
            return 0;
        }
        for (int ch = 0; ch < kChannels; ++ch)
            for (int i = 0; i < length; ++i)
                if (block.out[(size_t) ch][(size_t) i] != whole.out[(size_t) ch][(size_t) (start + i)])
                {
                    std::printf("differs from one block at channel %d sample %d: %g, not %g\n", ch, start + i,
                                block.out[(size_t) ch][(size_t) i],
                                whole.out[(size_t) ch][(size_t) (start + i)]);
                    return 0;
                }
        start += length;
    }

    float peak = 0.0f;
    for (const auto& channel : whole.out)
        for (const float sample : channel)
            peak = std::max(peak, std::abs(sample));
    std::printf("same as one block, peak %.3f\n", peak);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    int status = 2;
    if (args.size() == 3 && args[0] == "refused")
        status = refused(args[1], std::stoi(args[2]));
    else if ((args.size() == 2 || args.size() == 3) && args[0] == "call")
        status = callOutOfContract(args[1], args.size() == 3 ? args[2] : "");
    else if (args.size() >= 2 && args[0] == "pieces")
    {
        std::vector<int> lengths;
        for (size_t i = 1; i < args.size(); ++i)
            lengths.push_back(std::stoi(args[i]));
        status = pieces(lengths);
    }
    std::fflush(stdout);
    // What is left to check here is done; the framework's shutdown is not under test.
    std::_Exit(status);
}
