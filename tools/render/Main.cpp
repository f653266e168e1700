// vrx-render: renders audio files through the VRX T590 VST3 plug-in without a DAW.
#include "AudioFiles.h"
#include "Options.h"
#include "PluginSession.h"
#include "Progress.h"

#include <csignal>
#include <iostream>

namespace
{
// A bad command line exits with 2; failures after parsing exit with 1.
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;
// --tail auto stops after this long below the threshold.
constexpr double kQuietSeconds = 1.0;
// This is 10 to the power of -90/20, so sample values compare with it directly and no logarithm is
// needed per sample.
constexpr float kQuietLevel = 3.1622777e-5f; // -90 dBFS

int fail(const juce::String& message, int code = kExitError)
{
    std::cerr << "vrx-render: " << message << std::endl;
    return code;
}

// Looks only at the first `channels` channels, the ones that matter for the file; the buffer may
// be wider when the plug-in has more outputs.
float samplePeak(const juce::AudioBuffer<float>& b, int channels, int i)
{
    float peak = 0.0f;
    for (int ch = 0; ch < channels; ++ch)
        peak = std::max(peak, std::abs(b.getSample(ch, i)));
    return peak;
}

int render(const RenderOptions& options)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto inFile = cwd.getChildFile(options.input);
    const auto outFile = cwd.getChildFile(options.output);

    juce::String error;
    auto reader = openInput(inFile, error);
    if (reader == nullptr)
        return fail(error);
    if (auto e = checkOutputPath(inFile, outFile, options.force); e.isNotEmpty())
        return fail(e);
    int bits = 0;
    if (auto e = chooseBits(outFile, options.bits, reader->format(), bits); e.isNotEmpty())
        return fail(e);

    const int channels = reader->format().channels;
    const double rate = reader->format().sampleRate;
    PluginSession session;
    if (auto e = session.load(options.plugin, rate, channels); e.isNotEmpty())
        return fail(e);
    if (auto e = session.configure(options); e.isNotEmpty())
        return fail(e);

    const juce::int64 inputLength = reader->format().frames;
    const double maxTail = options.tailAuto ? session.tailSeconds() : options.tailSeconds;
    const auto tailLength = (juce::int64) std::llround(maxTail * rate);
    const auto quietNeeded = (juce::int64) std::llround(kQuietSeconds * rate);

    OutputFile out(outFile, rate, channels, bits);
    if (out.error().isNotEmpty())
        return fail(out.error());

    Progress progress(rate, inputLength + tailLength);
    const int block = PluginSession::kBlockSize;
    juce::AudioBuffer<float> buffer(std::max(channels, session.plugin().getTotalNumOutputChannels()), block);
    juce::int64 position = 0;
    juce::int64 lastLoud = -1; // the last output sample at or above -90 dBFS
    juce::int64 end = inputLength + tailLength;
    while (position < end)
    {
        const int n = (int) std::min<juce::int64>(block, end - position);
        buffer.clear();
        if (position < inputLength)
        {
            const int fromFile = (int) std::min<juce::int64>(n, inputLength - position);
            // The length was checked against the file when it was opened; a FLAC stream is only
            // known to end early, or to be damaged, once it is decoded that far.
            if (!reader->read(buffer.getArrayOfWritePointers(), position, fromFile))
                return fail("reading " + inFile.getFullPathName() + " failed at " +
                            juce::String((double) position / rate, 3) + " s of the " +
                            juce::String((double) inputLength / rate, 3) +
                            " s its header claims: the file is cut short or damaged");
        }
        // The host always hands over whole blocks; a short last block is padded with silence.
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
        session.process(view);

        int keep = n;
        if (options.tailAuto)
        {
            for (int i = n; --i >= 0;)
                if (samplePeak(view, channels, i) >= kQuietLevel)
                {
                    lastLoud = position + i;
                    break;
                }
            // Stop exactly one quiet second after the last loud sample, never before the input ends.
            end = std::min(inputLength + tailLength, std::max(inputLength, lastLoud + 1 + quietNeeded));
            keep = (int) std::min<juce::int64>(n, end - position);
        }
        if (!out.write(view, keep))
            return fail(out.error());
        position += keep;
        progress.update(position);
    }
    progress.finish();
    if (!out.commit())
        return fail(out.error());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // A file-size limit then shows as a failed write, like a full disk, instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));

    RenderOptions options;
    if (auto e = parseOptions(args, options); e.isNotEmpty())
        return fail(e, kExitUsage);
    // Help is answered before the framework starts and needs neither plug-in nor files.
    if (options.help)
    {
        std::cout << usageText();
        return 0;
    }

    // Must outlive the plug-in sessions below, so it is created before them and destroyed after
    // them.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    if (options.listParameters || options.listPrograms)
    {
        // No input file sets the format here, so a fixed 48 kHz stereo layout is used. If both
        // lists are asked for, the parameters win.
        PluginSession session;
        if (auto e = session.load(options.plugin, 48000.0, 2); e.isNotEmpty())
            return fail(e);
        std::cout << (options.listParameters ? session.listParameters() : session.listPrograms());
        return 0;
    }
    return render(options);
}
