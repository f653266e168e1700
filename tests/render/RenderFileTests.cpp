// Audio files that are not what their headers claim: read as far as they really go, or refused.
#include "RenderFixture.h"

#include <optional>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kChannels = 2;
constexpr int kFrameBytes = kChannels * 2; // 16-bit stereo
constexpr int kFrames = 4800;              // 0.1 s: 19 KB of audio
constexpr juce::uint32 kHourBytes = 3600u * 48000u * (juce::uint32) kFrameBytes;
constexpr juce::uint32 kUnset = 0xffffffffu;
// The RIFF size of a file whose header was written before any audio: "WAVE", "fmt " and an empty
// "data" chunk.
constexpr juce::uint32 kHeaderOnlyRiffSize = 4 + 24 + 8;

// Stops a renderer that trusts a size field: the output may not grow past 2 MB, the process may
// not spend more than 30 s of processor time or reserve more than 4 GB.
const std::string kLimits = "ulimit -f 2048; ulimit -t 30; ulimit -v 4194304;";

// The test signal as 16-bit samples, interleaved, in either byte order.
juce::MemoryBlock pcm16(bool bigEndian)
{
    const auto signal = RenderTest::testSignal(kChannels, kFrames);
    juce::MemoryOutputStream out;
    for (int i = 0; i < kFrames; ++i)
        for (int ch = 0; ch < kChannels; ++ch)
        {
            const auto v = (short) juce::roundToInt(signal.getSample(ch, i) * 32767.0f);
            bigEndian ? out.writeShortBigEndian(v) : out.writeShort(v);
        }
    return out.getMemoryBlock();
}

struct Chunk
{
    const char* id;
    juce::uint32 size; // as the header states it
    juce::MemoryBlock body;
};

// A WAV file as written byte by byte: "fmt " (16-bit stereo PCM), then `chunks` in order, each with
// its stated size and the body it really has. The RIFF size is the true one unless given.
juce::MemoryBlock wav(const std::vector<Chunk>& chunks, std::optional<juce::uint32> riffSize = {})
{
    juce::MemoryOutputStream body;
    body.write("WAVEfmt ", 8);
    body.writeInt(16);
    body.writeShort(1);
    body.writeShort(kChannels);
    body.writeInt((int) kRate);
    body.writeInt((int) kRate * kFrameBytes);
    body.writeShort(kFrameBytes);
    body.writeShort(16);
    for (const auto& c : chunks)
    {
        body.write(c.id, 4);
        body.writeInt((int) c.size);
        body << c.body;
    }
    juce::MemoryOutputStream file;
    file.write("RIFF", 4);
    file.writeInt((int) riffSize.value_or((juce::uint32) body.getDataSize()));
    file << body.getMemoryBlock();
    return file.getMemoryBlock();
}

Chunk wavData(juce::uint32 statedSize, const juce::MemoryBlock& audio = pcm16(false))
{
    return {"data", statedSize, audio};
}

// An AIFF file: COMM stating `frames` (16-bit stereo), then SSND stating `soundSize`, holding the
// test signal.
juce::MemoryBlock aiff(juce::uint32 frames, juce::uint32 soundSize)
{
    juce::MemoryOutputStream body;
    body.write("AIFFCOMM", 8);
    body.writeIntBigEndian(18);
    body.writeShortBigEndian(kChannels);
    body.writeIntBigEndian((int) frames);
    body.writeShortBigEndian(16);
    const unsigned char rate48k[10] = {0x40, 0x0e, 0xbb, 0x80, 0, 0, 0, 0, 0, 0}; // 80-bit float
    body.write(rate48k, sizeof(rate48k));
    body.write("SSND", 4);
    body.writeIntBigEndian((int) soundSize);
    body.writeIntBigEndian(0); // offset
    body.writeIntBigEndian(0); // block size
    body << pcm16(true);
    juce::MemoryOutputStream file;
    file.write("FORM", 4);
    file.writeIntBigEndian((int) body.getDataSize());
    file << body.getMemoryBlock();
    return file.getMemoryBlock();
}

constexpr juce::uint32 kAudioBytes = kFrames * kFrameBytes;
} // namespace

TEST_F(RenderTest, FilesAreReadAsFarAsTheyReallyGo)
{
    // What a well-formed file with the same audio renders to.
    const auto whole = wav({wavData(kAudioBytes)});
    ASSERT_TRUE(file("whole.wav").replaceWithData(whole.getData(), whole.getSize()));
    const auto reference = render({"whole.wav", "reference.wav"});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const auto expected = readFile(file("reference.wav")).samples;
    ASSERT_EQ(expected.getNumSamples(), kFrames);

    juce::MemoryBlock shortBy2 = pcm16(false);
    shortBy2.setSize(kAudioBytes - 2);
    const juce::MemoryBlock labelList("adtl", 4);
    const juce::MemoryBlock infoList("INFOISFT\0\0\0\0", 12);
    juce::MemoryOutputStream loops; // a sampler chunk claiming 2^31 loops
    for (int i = 0; i < 7; ++i)
        loops.writeInt(0);
    loops.writeInt(0x7fffffff);
    loops.writeInt(0);

    // FLAC as the framework writes it, then stating an hour in its stream info, or cut in half.
    writeFile(file("whole.flac"), testSignal(kChannels, kFrames), kRate, 16);
    juce::MemoryBlock hourFlac, halfFlac;
    ASSERT_TRUE(file("whole.flac").loadFileAsData(hourFlac));
    ASSERT_EQ(hourFlac.toString().substring(0, 4), "fLaC");
    halfFlac.append(hourFlac.getData(), hourFlac.getSize() / 2);
    auto* streamInfo = static_cast<juce::uint8*>(hourFlac.getData()) + 8;
    const juce::uint32 hourFrames = kHourBytes / kFrameBytes;
    streamInfo[13] &= 0xf0; // the total sample count: 36 bits from the low half of byte 13
    for (int i = 0; i < 4; ++i)
        streamInfo[14 + i] = (juce::uint8)(hourFrames >> (24 - 8 * i));

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* refusal; // nullptr: renders the audio there, equal to the reference
        int frames = kFrames;
    };
    const Case cases[] = {
        // The data size claims an hour; 0.1 s is there.
        {"hour.wav", wav({wavData(kHourBytes)}),
         "691180800 bytes of its audio are missing (3600.000 s claimed"},
        {"short.wav", wav({wavData(kAudioBytes, shortBy2)}), "2 bytes of its audio are missing"},
        // Sizes never written (0) or unknown while streaming (-1): the audio is what is there.
        {"unfinished.wav", wav({wavData(0)}, 0), nullptr},
        {"header-only.wav", wav({wavData(0)}, kHeaderOnlyRiffSize), nullptr}, // as a writer leaves it
        {"streamed.wav", wav({wavData(kUnset)}, kUnset), nullptr},
        // Metadata chunks after the audio that claim gigabytes the file does not hold.
        {"sampler.wav", wav({wavData(kAudioBytes), {"smpl", 0x7ffffff0u, loops.getMemoryBlock()}}), nullptr},
        // A finished file with an empty data chunk and more chunks after it stays empty.
        {"empty.wav", wav({wavData(0, {}), {"LIST", 12, infoList}}), nullptr, 0},
        {"broadcast.wav", wav({wavData(kAudioBytes), {"bext", 0xfffffff0u, {}}}), nullptr},
        {"labels.wav", wav({wavData(kAudioBytes), {"LIST", 0xfffffff0u, labelList}}), nullptr},
        // A chunk before the audio runs past the end, so there is no audio at all.
        {"no-data.wav", wav({{"JUNK", 0x00ffffffu, pcm16(false)}}), "not a WAV, AIFF or FLAC file"},
        {"whole.aiff", aiff(kFrames, kAudioBytes + 8), nullptr},
        {"hour.aiff", aiff(kHourBytes / kFrameBytes, kHourBytes + 8), "bytes of its audio are missing"},
        {"unsigned.aiff", aiff(kUnset, kUnset), "bytes of its audio are missing"},
        // FLAC states no data size to compare; the stream is found short when decoded that far.
        {"hour.flac", hourFlac, "failed at 0.096 s of the 3600.000 s its header claims"},
        {"half.flac", halfFlac, "s its header claims: the file is cut short"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(file(c.name).replaceWithData(c.bytes.getData(), c.bytes.getSize()));
        const auto run = render({"--force", c.name, "out.wav"}, kLimits);
        if (c.refusal != nullptr)
        {
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.name), std::string::npos) << "names the file: " << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_FALSE(file("out.wav").exists());
            file("out.wav").deleteFile();
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.err;
        if (run.exitCode != 0 || !file("out.wav").exists())
            continue;
        const auto out = readFile(file("out.wav")).samples;
        EXPECT_EQ(out.getNumSamples(), c.frames);
        int differing = 0;
        for (int ch = 0; ch < kChannels; ++ch)
            for (int i = 0; i < std::min(c.frames, out.getNumSamples()); ++i)
                differing += out.getSample(ch, i) != expected.getSample(ch, i);
        EXPECT_EQ(differing, 0) << "samples unlike the well-formed file's render";
        file("out.wav").deleteFile();
    }
}
