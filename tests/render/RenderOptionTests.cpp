// Option values and bundles that are not what they claim to be.
#include "RenderFixture.h"

#include <cstring>

// Runs the renderer once per row with a valid input, so the option value is the only thing that
// can make the run fail. A row passes when the exit code is non-zero, the expected message is in
// the error output and no output file is left.
TEST_F(RenderTest, OptionValuesAreReadWhole)
{
    writeFile(file("in.wav"), testSignal(2, 4800), 48000.0, 16);
    struct Case
    {
        juce::StringArray args;
        const char* message;
    };
    // The text expected tells which check has to refuse the value. For routing, 1.5 reads as a
    // number and fails for matching no choice, while 1,0 fails as unreadable. Spelling counts too:
    // 24.0 and +24 both equal 24, yet --bits has to refuse them.
    const Case cases[] = {
        {{"--tail", "."}, "--tail needs a number"},
        {{"--tail", ""}, "--tail needs a number"},
        {{"--tail="}, "--tail needs a number"},
        {{"--tail", "0.5s"}, "--tail needs a number"},
        {{"--tail", "6,5"}, "--tail needs a number"},
        {{"--tail", "+nan"}, "--tail needs a number"},
        {{"--tail", "inf"}, "--tail needs a number"},
        {{"--tail", "1e2"}, "--tail needs a number"},
        {{"--tail", "-1"}, "--tail needs a number"},
        {{"-s", "Ch.A Feedback=6,5"}, "\"6,5\" is not a number for \"Ch.A Feedback\""},
        {{"-s", "Ch.A Delay=0.5s"}, "\"0.5s\" is not a number for \"Ch.A Delay\""},
        {{"-s", "Ch.A Feedback=+nan"}, "\"+nan\" is not a number"},
        {{"-s", "Ch.A Feedback=nan"}, "\"nan\" is not a number"},
        {{"-s", "Ch.A Feedback=."}, "\".\" is not a number"},
        {{"-s", "Ch.A Feedback=inf"}, "\"inf\" is not a number"},
        {{"-s", "Ch.A Feedback=-inf"}, "\"-inf\" is not a number"},
        {{"-s", "Ch.A Delay=1e2"}, "\"1e2\" is not a number"},
        {{"-s", "Ch.A Feedback=5 5"}, "\"5 5\" is not a number"},
        {{"-s", "routing=1.5"}, "value 1.5 is not one of"},
        {{"-s", "routing=1,0"}, "\"1,0\" is not valid"},
        {{"-s", "routing=+nan"}, "\"+nan\" is not valid"},
        {{"-s", "routing=."}, "\".\" is not valid"},
        {{"--program", "6,5"}, "no program named \"6,5\""},
        {{"--program", "1.0"}, "no program named \"1.0\""},
        {{"--program", ""}, "needs a value"},
        {{"--bits", "24.0"}, "--bits must be"},
        {{"--bits", "+24"}, "--bits must be"},
        {{"--bits", ""}, "--bits must be"},
    };
    for (const auto& c : cases)
    {
        // The table is const, so the file names are appended to a copy; the trace below then shows
        // the full argument list of a failing row.
        auto args = c.args;
        args.addArray({"in.wav", "out.wav"});
        SCOPED_TRACE(args.joinIntoString(" "));
        const auto run = render(args);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Exactly one newline means a one-line message, with no usage text or second error after
        // it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(file("out.wav").exists());
        file("out.wav").deleteFile(); // so that a wrongly accepted case leaves the next one alone
    }
}

TEST_F(RenderTest, PluginRefusesABundleHoldingAnotherPlugin)
{
    // Copies of the bundle whose plug-in says it is another one, or by another maker.
    struct Case
    {
        const char* from;
        const char* to; // the same length, so the module still loads
        const char* message;
    };
    const Case cases[] = {
        {"VRX T590", "VRX Q123", "holds \"VRX Q123\" by \"Tarnwhistle\", not VRX T590"},
        {"Tarnwhistle", "Elsewhere S", "holds \"VRX T590\" by \"Elsewhere S\", not VRX T590"},
    };
    writeFile(file("in.wav"), testSignal(2, 4800), 48000.0, 16);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.to);
        // The copy keeps the bundle's own file name and sits in a separate folder, so only the
        // names inside the module differ from the real one.
        const auto copy = file("other").getChildFile(bundle().getFileName());
        // Clears the previous case's patched copy, so each case starts from an unpatched bundle.
        copy.getParentDirectory().deleteRecursively();
        ASSERT_TRUE(copy.getParentDirectory().createDirectory());
        ASSERT_TRUE(bundle().copyDirectoryTo(copy));
        int replaced = 0;
        for (const auto& module : copy.findChildFiles(juce::File::findFiles, true, "*.so"))
        {
            juce::MemoryBlock bytes;
            ASSERT_TRUE(module.loadFileAsData(bytes));
            auto* data = static_cast<char*>(bytes.getData());
            const std::string from = c.from;
            // Adding to i rather than subtracting from the unsigned size keeps a module shorter
            // than the name from wrapping: for 8 characters in 5 bytes, 0 + 8 <= 5 is false and
            // the loop never runs.
            for (size_t i = 0; i + from.size() <= bytes.getSize(); ++i)
                if (std::memcmp(data + i, from.data(), from.size()) == 0)
                {
                    // Copies only the characters, without a terminator, so whatever follows the
                    // name keeps its place.
                    std::memcpy(data + i, c.to, from.size());
                    ++replaced;
                }
            ASSERT_TRUE(module.replaceWithData(bytes.getData(), bytes.getSize()));
        }
        // Without a replacement the copy would still be the real plug-in, and the refusal expected
        // below would prove nothing.
        ASSERT_GT(replaced, 0);

        const auto run = render({"--plugin", copy.getFullPathName(), "in.wav", "out.wav"});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(file("out.wav").exists());
        file("out.wav").deleteFile(); // so that a wrongly accepted case leaves the next one alone
    }
}
