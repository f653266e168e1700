/*
 * Gives each test its own working folder, a way to run the command-line renderer through the
 * shell, and helpers that write, read and synthesise audio files. A test usually writes its input
 * with writeFile, calls render with names relative to the folder, checks the exit code and then
 * loads the result with readFile. SetUp must have made the folder before any of this, and the
 * reader and writer share one format manager.
 */
#pragma once

#include "HostFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <sys/wait.h>

// Runs vrx-render as a shell user does and compares its files with the bundle played in-process.
class RenderTest : public HostTest
{
public:
    struct Run
    {
        // Stays -1 unless the shell ended normally, so a run killed by a signal cannot be mistaken
        // for success.
        int exitCode = -1;
        std::string out, err;
    };

    void SetUp() override
    {
        // The folder carries the test's name, which keeps the tests of this fixture out of each
        // other's files.
        folder =
            juce::File(VRX_BINARY_DIR)
                .getChildFile("render-test-" +
                              juce::String(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A failed run leaves its folder behind, and old files would upset the tests that count
        // entries.
        folder.deleteRecursively();
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override
    {
        // After a failure the files stay on disk for inspection.
        if (!HasFailure())
            folder.deleteRecursively();
    }

    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }

    static std::string quote(const juce::String& s)
    {
        // A single quote cannot be escaped inside single quotes, so each one closes the string,
        // adds an escaped quote and reopens it: it's becomes 'it'\''s'.
        return "'" + s.replace("'", "'\\''").toStdString() + "'";
    }

    // `prefix` runs before the program in the same shell (e.g. a ulimit).
    Run render(const juce::StringArray& args, const std::string& prefix = {}) const
    {
        std::string command =
            prefix + " " + quote(VRX_RENDER_EXE) + " --plugin " + quote(bundle().getFullPathName());
        for (const auto& a : args)
            command += " " + quote(a);
        const auto outFile = folder.getChildFile(".stdout"), errFile = folder.getChildFile(".stderr");
        // The cd lets tests pass bare file names. The parentheses make the redirections cover the
        // prefix as well as the program, and confine a ulimit to this one run.
        command = "cd " + quote(folder.getFullPathName()) + " && (" + command + ") >" +
                  quote(outFile.getFullPathName()) + " 2>" + quote(errFile.getFullPathName());
        Run r;
        const int status = std::system(command.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = outFile.loadFileAsString().toStdString();
        r.err = errFile.loadFileAsString().toStdString();
        // Removed before returning, so that a count of the folder's entries sees only what the
        // test and the program left.
        outFile.deleteFile();
        errFile.deleteFile();
        return r;
    }

    static juce::AudioFormatManager& formats()
    {
        static juce::AudioFormatManager m;
        if (m.getNumKnownFormats() == 0)
            m.registerBasicFormats();
        return m;
    }

    static void writeFile(const juce::File& f, const juce::AudioBuffer<float>& audio, double rate, int bits)
    {
        // FileOutputStream appends to an existing file, so an old one must go first.
        f.deleteFile();
        auto* format = formats().findFormatForFileExtension(f.getFileExtension());
        ASSERT_NE(format, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> w(format->createWriterFor(
            new juce::FileOutputStream(f), rate, (unsigned) audio.getNumChannels(), bits, {}, 0));
        ASSERT_NE(w, nullptr) << f.getFileName();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(w->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()));
    }

    struct Audio
    {
        juce::AudioBuffer<float> samples;
        double rate = 0.0;
        int bits = 0;
        bool isFloat = false;
        juce::String format;
    };

    static Audio readFile(const juce::File& f)
    {
        std::unique_ptr<juce::AudioFormatReader> r(formats().createReaderFor(f));
        // Throws because a fatal ASSERT cannot be used in a function that returns a value;
        // GoogleTest reports the exception as a failure.
        if (r == nullptr)
            throw std::runtime_error(("cannot read " + f.getFullPathName()).toStdString());
        Audio a;
        a.samples.setSize((int) r->numChannels, (int) r->lengthInSamples);
        r->read(&a.samples, 0, (int) r->lengthInSamples, 0, true, true);
        a.rate = r->sampleRate;
        a.bits = (int) r->bitsPerSample;
        a.isFloat = r->usesFloatingPointData;
        a.format = r->getFormatName();
        return a;
    }

    // A test signal: a click, then a decaying noise burst, then silence.
    static juce::AudioBuffer<float> testSignal(int channels, int length)
    {
        juce::AudioBuffer<float> b(channels, length);
        b.clear();
        // The fixed seed gives the same signal in every run.
        juce::Random random(590);
        for (int ch = 0; ch < channels; ++ch)
        {
            b.setSample(ch, 0, 0.8f);
            for (int i = 1000; i < std::min(length, 5000); ++i)
                b.setSample(ch, i,
                            (random.nextFloat() - 0.5f) * 0.6f * std::exp(-(float) (i - 1000) / 1500.0f));
        }
        return b;
    }

    juce::File folder;
};
