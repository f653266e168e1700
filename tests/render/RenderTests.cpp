/*
 * Runs the command-line renderer on small generated files and checks its samples, messages,
 * lengths, file formats and listings. The strictest check plays the same input through the plug-in
 * in-process with hostRender and demands equal samples. The other tests need no such reference:
 * they compare the results with sizes, levels and texts worked out in advance. Exit codes are
 * checked before an output file is opened, because a failed run may have left nothing to read.
 */
#include "RenderFixture.h"

namespace
{
using Set = juce::AudioChannelSet;

// One parameter change for the in-process side. The value stays text so that the parameter itself
// converts it, as it would for typed input.
struct Setting
{
    const char* name; // host name
    const char* value;
};

// The bundle played in-process the way a DAW does: program, parameters through their own text
// conversion, a fresh preparation, then the input in 512-sample blocks.
juce::AudioBuffer<float> hostRender(const juce::AudioBuffer<float>& input, double rate, int program,
                                    const std::vector<Setting>& settings, int extraSamples)
{
    auto p = HostTest::load(rate);
    const auto set = input.getNumChannels() == 1 ? Set::mono() : Set::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.outputBuses.add(set);
    // The channel layout is settled before the first prepareToPlay, since a JUCE processor must
    // not change its buses while prepared. A refusal throws, as this function returns a buffer and
    // cannot use ASSERT.
    if (!p->setBusesLayout(layout))
        throw std::runtime_error("layout refused");
    p->prepareToPlay(rate, HostTest::kBlockSize);
    juce::MidiBuffer midi;
    if (program >= 0)
        p->setCurrentProgram(program);
    // Applied after the program so that the individual settings have the last word, matching a
    // command line that gives both.
    for (const auto& s : settings)
    {
        auto* param = HostTest::parameterNamed(*p, s.name);
        if (param == nullptr)
            throw std::runtime_error(std::string("no parameter ") + s.name);
        // getValueForText returns the normalised 0 to 1 value that setValueNotifyingHost takes, so
        // no range conversion is needed here.
        param->setValueNotifyingHost(param->getValueForText(s.value));
    }
    p->prepareToPlay(rate, HostTest::kBlockSize);

    const int total = input.getNumSamples() + extraSamples;
    juce::AudioBuffer<float> out(input.getNumChannels(), total);
    for (int start = 0; start < total; start += HostTest::kBlockSize)
    {
        const int n = std::min(HostTest::kBlockSize, total - start);
        juce::AudioBuffer<float> block(input.getNumChannels(), n);
        block.clear();
        // Counts the input samples left for this block, from 0 to n. With 14477 input samples, the
        // block at 14336 gets 141 and the rest stays silent; at 14848 the difference is -371,
        // which is limited to 0, so the tail is fed pure silence.
        const int fromInput = juce::jlimit(0, n, input.getNumSamples() - start);
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            if (fromInput > 0)
                block.copyFrom(ch, 0, input, ch, start, fromInput);
        p->processBlock(block, midi);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.copyFrom(ch, start, block, ch, 0, n);
    }
    return out;
}

float peak(const juce::AudioBuffer<float>& b, int start = 0, int n = -1)
{
    // Takes the loudest absolute sample over all channels. A negative n means from start to the
    // end of the buffer.
    float m = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        m = std::max(m, b.getMagnitude(ch, start, n < 0 ? b.getNumSamples() - start : n));
    return m;
}
} // namespace

TEST_F(RenderTest, OutputEqualsTheHostPathSampleForSample)
{
    struct Case
    {
        int channels;
        double rate;
        juce::StringArray args; // program and settings as the command line gives them
        int program;            // the same for the in-process host (index from 0, -1 = none)
        std::vector<Setting> settings;
        double tail;
    };
    // Between them the cases cover mono and stereo, three sample rates, a program given by name,
    // by number or not at all, and parameters given by full name or short form. Each row states
    // its settings twice, so a change to one side needs the same change to the other.
    const Case cases[] = {
        {2,
         48000.0,
         {"--program", "starfield", "--set", "Ch.A Delay=120", "--set", "routing=cross"},
         1,
         {{"Ch.A Delay", "120"}, {"Routing", "cross"}},
         0.25},
        {1,
         44100.0,
         {"--program", "000", "--set", "delayB=37.5", "--set", "regenB=6.5", "--set", "pitchB=1.5"},
         0,
         {{"Ch.B Delay", "37.5"}, {"Ch.B Feedback", "6.5"}, {"Ch.B Pitch Ratio", "1.5"}},
         0.1},
        {2,
         96000.0,
         {"-s", "Ch.C Delay=10", "-s", "ROUTING=ping"},
         -1,
         {{"Ch.C Delay", "10"}, {"Routing", "ping"}},
         0.6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.joinIntoString(" "));
        file("out.wav").deleteFile();
        const auto input = testSignal(c.channels, (int) (c.rate * 0.3) + 77); // not a whole number of blocks
        // 32-bit WAV is written as float, so the program reads exactly the samples that hostRender
        // gets. An integer format would round them and break the exact comparison.
        writeFile(file("in.wav"), input, c.rate, 32);
        auto args = c.args;
        args.addArray({"--tail", juce::String(c.tail), "--force", "in.wav", "out.wav"});
        const auto run = render(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "") << "no progress bar or chatter when stderr is not a terminal";

        const auto rendered = readFile(file("out.wav"));
        // Rounds to the nearest sample, because a product such as 0.6 * 96000 may land just below
        // a whole number and truncation would lose one.
        const int extra = (int) std::llround(c.tail * c.rate);
        const auto expected = hostRender(input, c.rate, c.program, c.settings, extra);
        EXPECT_EQ(rendered.rate, c.rate);
        EXPECT_TRUE(rendered.isFloat);
        ASSERT_EQ(rendered.samples.getNumChannels(), c.channels);
        // Must be fatal: the loop below indexes both buffers up to the expected length.
        ASSERT_EQ(rendered.samples.getNumSamples(), expected.getNumSamples());
        // Without this, two silent renders would agree and the test would prove nothing.
        EXPECT_GT(peak(expected), 0.01f);
        // ASSERT stops at the first differing sample, which is where to start looking, instead of
        // printing thousands of failures.
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                ASSERT_EQ(rendered.samples.getSample(ch, i), expected.getSample(ch, i))
                    << "ch " << ch << " at " << i;
    }
}

TEST_F(RenderTest, BadInputGetsOneLineAndLeavesFilesAlone)
{
    writeFile(file("in.wav"), testSignal(2, 4800), 48000.0, 32);
    writeFile(file("mono16.wav"), testSignal(1, 4800), 48000.0, 16);
    writeFile(file("six.wav"), testSignal(6, 4800), 48000.0, 16);
    file("garbage.wav").replaceWithText("not audio");
    file("keep.wav").replaceWithText("precious");

    struct Case
    {
        juce::StringArray args;
        const char* message;
    };
    // Each message is a fragment that must appear somewhere in the error line, so the wording
    // around it may change freely.
    const Case cases[] = {
        {{"missing.wav", "out.wav"}, "no such file"},
        {{"garbage.wav", "out.wav"}, "not a WAV, AIFF or FLAC file"},
        {{"six.wav", "out.wav"}, "only mono and stereo"},
        {{"-s", "Ch.Z Delay=10", "in.wav", "out.wav"}, "unknown parameter \"Ch.Z Delay\""},
        {{"-s", "delayA", "in.wav", "out.wav"}, "PARAM=VALUE"},
        {{"-p", "no such program", "in.wav", "out.wav"}, "no program named"},
        {{"-p", "201", "in.wav", "out.wav"}, "no program 201"},
        {{"-p", "99999999999", "in.wav", "out.wav"}, "no program 99999999999"},
        {{"-s", "Ch.A Delay=26000.5", "in.wav", "out.wav"}, "out of range"},
        {{"-s", "pitchA=0.4", "in.wav", "out.wav"}, "out of range"},
        {{"-s", "Ch.A Feedback=-1", "in.wav", "out.wav"}, "out of range"},
        {{"-s", "routing=diagonal", "in.wav", "out.wav"}, "not valid"},
        {{"-s", "routing=7", "in.wav", "out.wav"}, "not one of"},
        {{"--tail", "soon", "in.wav", "out.wav"}, "--tail"},
        {{"--bits", "20", "in.wav", "out.wav"}, "--bits"},
        {{"in.wav", "in.wav"}, "is the input file"},
        {{"in.wav", "./sub/../in.wav"}, "is the input file"},
        {{"in.wav", "keep.wav"}, "exists; use --force"},
        {{"in.wav", "out.mp3"}, ".wav, .aif, .aiff or .flac"},
        {{"in.wav", "nofolder/out.wav"}, "no such folder"},
        {{"in.wav", "out.flac"}, "FLAC output holds 16, 24 bits"},
        {{"in.wav", "out.aiff"}, "AIFF output holds 16, 24 bits"},
        {{"--bits", "32", "mono16.wav", "out.flac"}, "not 32"},
        {{"--frobnicate", "in.wav", "out.wav"}, "unknown option"},
        {{"in.wav"}, "need an input and an output"},
    };
    // The path ./sub/../in.wav passes through this folder. It also counts as one of the six
    // entries expected below.
    file("sub").createDirectory();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.joinIntoString(" "));
        const auto run = render(c.args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // One newline means exactly one complete line: neither a usage text nor a second error may
        // follow.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(file("keep.wav").loadFileAsString(), "precious");
        EXPECT_FALSE(file("out.wav").exists());
        // The six are the five files written above and the folder sub. Checking after every case
        // shows which arguments left something behind.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 6)
            << "a stray file was left";
    }
}

TEST_F(RenderTest, AFullDiskFailsWithoutTouchingTheOldOutput)
{
    // 20 s of stereo float is 7.7 MB: a 1 MB file-size limit stops the write part-way, as a full
    // disk does.
    writeFile(file("in.wav"), testSignal(2, 48000 * 20), 48000.0, 32);
    file("keep.wav").replaceWithText("precious");
    // The limit belongs to the subshell that render() starts, so the second run below is not bound
    // by it.
    const auto run = render({"--force", "in.wav", "keep.wav"}, "ulimit -f 1024;");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("failed"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(file("keep.wav").loadFileAsString(), "precious");
    // Only in.wav and keep.wav may remain, as render() has already removed its own capture files.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2)
        << "the temporary file was left";

    // With room again, --force replaces it.
    const auto again = render({"--force", "--tail", "0", "in.wav", "keep.wav"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // With a tail of 0 the output has the input's 960000 samples. Reading it as audio also shows
    // that the old text is gone.
    EXPECT_EQ(readFile(file("keep.wav")).samples.getNumSamples(), 48000 * 20);
}

TEST_F(RenderTest, TailAddsSecondsOrRunsUntilTheEchoesDie)
{
    const double rate = 48000.0;
    const auto input = testSignal(2, 24000);
    writeFile(file("in.wav"), input, rate, 32);

    auto fixed = render({"--tail", "1.5", "-s", "delayA=200", "in.wav", "fixed.wav"});
    ASSERT_EQ(fixed.exitCode, 0) << fixed.err;
    // 1.5 s at 48 kHz adds 72000 samples to the 24000 of the input.
    EXPECT_EQ(readFile(file("fixed.wav")).samples.getNumSamples(), 24000 + 72000);

    auto none = render({"in.wav", "none.wav"});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    // With no tail option the output is exactly as long as the input.
    EXPECT_EQ(readFile(file("none.wav")).samples.getNumSamples(), 24000);

    // Feedback makes echoes that fade over a few seconds; auto stops one quiet second later.
    auto decaying = render({"--tail", "auto", "-s", "Ch.A Delay=300", "-s", "Ch.B Delay=300", "-s",
                            "Ch.A Feedback=6", "-s", "Ch.B Feedback=6", "in.wav", "auto.wav"});
    ASSERT_EQ(decaying.exitCode, 0) << decaying.err;
    const auto a = readFile(file("auto.wav")).samples;
    const int quiet = (int) rate;
    // The length must exceed the input, the quiet second and one 300 ms delay: 24000 + 48000 +
    // 14400 = 86400 samples. A run that stopped before the echoes had played would fall short.
    ASSERT_GT(a.getNumSamples(), 24000 + quiet + (int) (rate * 0.3));
    // Staying under 52 seconds of tail shows that the silence ended this render, not the upper
    // limit.
    EXPECT_LT(a.getNumSamples(), 24000 + (int) (52.0 * rate));
    // -90 dBFS is 10^(-90/20), about 3.162e-5. The bound lies slightly above it to leave room for
    // rounding.
    EXPECT_LT(peak(a, a.getNumSamples() - quiet), 3.2e-5f) << "the last second is below -90 dBFS";
    // Looks at the single sample just before the last second, which must still be at the threshold
    // or louder. Had the program run even one sample too long, that sample would be a quiet one.
    // Its bound lies slightly below -90 dBFS for the same reason as above.
    EXPECT_GE(peak(a, a.getNumSamples() - quiet - 1, 1), 3.16e-5f)
        << "it stops as soon as a quiet second has passed";

    // Echoes that never die stop at the plug-in's tail length.
    auto endless = render({"--tail", "auto", "-s", "delayA=50", "-s", "regenA=10", "-s", "delayB=50", "-s",
                           "regenB=10", "in.wav", "endless.wav"});
    ASSERT_EQ(endless.exitCode, 0) << endless.err;
    const auto e = readFile(file("endless.wav")).samples;
    // The full length is required only if the last second is still clearly audible. If the loop
    // has faded by then, an earlier stop is legitimate.
    if (peak(e, e.getNumSamples() - quiet) > 1.0e-3f)
        EXPECT_EQ(e.getNumSamples(), 24000 + (int) (52.0 * rate));
}

TEST_F(RenderTest, FormatsKeepTheInputDepthUnlessBitsSaysOtherwise)
{
    struct Case
    {
        const char* in;
        int inBits;
        const char* out;
        const char* bitsOption; // nullptr keeps the depth
        const char* format;
        int bits;
        bool isFloat;
    };
    // In these cases 32 bits means float and occurs only with WAV, so the 32-bit input bound for
    // FLAC has to name a smaller depth. The extensions .aif and .aiff both give AIFF.
    const Case cases[] = {
        {"a.wav", 16, "b.wav", nullptr, "WAV", 16, false},
        {"a.wav", 24, "b.aiff", nullptr, "AIFF", 24, false},
        {"a.wav", 32, "b.wav", nullptr, "WAV", 32, true},
        {"a.aiff", 16, "b.flac", nullptr, "FLAC", 16, false},
        {"a.flac", 24, "b.wav", nullptr, "WAV", 24, false},
        {"a.flac", 16, "b.aif", nullptr, "AIFF", 16, false},
        {"a.wav", 32, "b.flac", "24", "FLAC", 24, false},
        {"a.aiff", 24, "b.wav", "32", "WAV", 32, true},
        {"a.flac", 24, "b.wav", "16", "WAV", 16, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.in) + " " + juce::String(c.inBits) + " -> " + c.out);
        writeFile(file(c.in), testSignal(2, 6000), 44100.0, c.inBits);
        // The 20 ms delay is 882 samples at 44.1 kHz, so the first echo falls well inside the 6000
        // samples even with no tail.
        juce::StringArray args{"-s", "delayA=20", "--force", c.in, c.out};
        if (c.bitsOption != nullptr)
            args.addArray({"--bits", c.bitsOption});
        const auto run = render(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto out = readFile(file(c.out));
        EXPECT_TRUE(out.format.containsIgnoreCase(c.format)) << out.format;
        EXPECT_EQ(out.bits, c.bits);
        EXPECT_EQ(out.isFloat, c.isFloat);
        EXPECT_EQ(out.rate, 44100.0);
        EXPECT_EQ(out.samples.getNumSamples(), 6000);
        EXPECT_GT(peak(out.samples), 0.01f);
        // The names recur from case to case, so both files are removed to keep a later case from
        // reading an earlier result.
        file(c.in).deleteFile();
        file(c.out).deleteFile();
    }
}

TEST_F(RenderTest, HelpAndListsExitZero)
{
    const auto help = render({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: vrx-render"), std::string::npos);

    const auto programs = render({"--list-programs"});
    ASSERT_EQ(programs.exitCode, 0) << programs.err;
    // One line for each program from 000 to 200, the last one ending in a newline too. This agrees
    // with the bad-input case in which 201 is the first number refused.
    EXPECT_EQ(std::count(programs.out.begin(), programs.out.end(), '\n'), 201);
    // Fixes the layout as well as the names: a three-digit number counted from 0, two spaces, then
    // the name.
    EXPECT_NE(programs.out.find("000  INIT\n001  STARFIELD\n"), std::string::npos);

    const auto params = render({"--list-parameters"});
    ASSERT_EQ(params.exitCode, 0) << params.err;
    // Adding or removing a listed parameter changes this count.
    EXPECT_EQ(std::count(params.out.begin(), params.out.end(), '\n'), 38);
    EXPECT_NE(params.out.find("Ch.A Delay"), std::string::npos);
}
