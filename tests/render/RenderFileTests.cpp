// Audio files that are not what their headers claim, or hold more than audio: read as far as they
// really go and only for their audio, or refused in one line.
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
constexpr juce::uint32 kAudioBytes = kFrames * kFrameBytes;
// The RIFF size of a file whose header was written before any audio: "WAVE", "fmt " and an empty
// "data" chunk.
constexpr juce::uint32 kHeaderOnlyRiffSize = 4 + 24 + 8;
constexpr int kTagPcm = 1, kTagFloat = 3, kTagImaAdpcm = 0x11;

// Stops a renderer that trusts a size field or hangs in a parser: the output may not grow past
// 2 MB, the process may not spend more than 30 s of processor time or reserve more than 4 GB.
const std::string kLimits = "ulimit -f 2048; ulimit -t 30; ulimit -v 4194304;";

struct Encoding
{
    int bits = 16;
    bool isFloat = false;
    bool bigEndian = false;
};

// The test signal, rounded to 8-bit steps so that every depth holds exactly the same samples,
// interleaved in the given encoding. WAV's 8-bit samples are unsigned, AIFF's signed.
juce::MemoryBlock samples(Encoding e)
{
    const auto signal = RenderTest::testSignal(kChannels, kFrames);
    juce::MemoryOutputStream out;
    for (int i = 0; i < kFrames; ++i)
        for (int ch = 0; ch < kChannels; ++ch)
        {
            const int step = juce::jlimit(-127, 127, juce::roundToInt(signal.getSample(ch, i) * 128.0f));
            if (e.isFloat)
            {
                const double v = step / 128.0;
                if (e.bits == 64)
                    e.bigEndian ? out.writeDoubleBigEndian(v) : out.writeDouble(v);
                else
                    e.bigEndian ? out.writeFloatBigEndian((float) v) : out.writeFloat((float) v);
                continue;
            }
            if (e.bits == 8)
            {
                out.writeByte((char) (e.bigEndian ? step : step + 128));
                continue;
            }
            const auto v = (juce::uint32) step << (e.bits - 8);
            for (int b = 0; b < e.bits / 8; ++b)
                out.writeByte((char) (v >> (8 * (e.bigEndian ? e.bits / 8 - 1 - b : b))));
        }
    return out.getMemoryBlock();
}

const juce::MemoryBlock& pcm16() // as most files hold it
{
    static const auto block = samples({});
    return block;
}

struct Chunk
{
    const char* id;
    juce::uint32 size; // as the header states it
    juce::MemoryBlock body;
};

Chunk chunk(const char* id, const juce::MemoryBlock& body)
{
    return {id, (juce::uint32) body.getSize(), body};
}
Chunk chunk(const char* id, const juce::String& text)
{
    return chunk(id, juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

// A WAV format chunk: `tag` and `bits` as stated, the other fields for stereo at 48 kHz.
// `extensible` wraps the tag in WAVE_FORMAT_EXTENSIBLE's sub-format GUID.
Chunk fmt(int tag, int bits, bool extensible = false)
{
    juce::MemoryOutputStream f;
    f.writeShort((short) (extensible ? 0xfffe : tag));
    f.writeShort(kChannels);
    f.writeInt((int) kRate);
    f.writeInt((int) kRate * kChannels * bits / 8);
    f.writeShort((short) (kChannels * bits / 8));
    f.writeShort((short) bits);
    if (extensible)
    {
        f.writeShort(22);
        f.writeShort((short) bits); // valid bits
        f.writeInt(3);              // front left and right
        f.writeInt(tag);
        const unsigned char tail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                        0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
        f.write(tail, sizeof(tail));
    }
    return chunk("fmt ", f.getMemoryBlock());
}

// A RIFF (or RF64) file of `chunks` in order, each with its stated size and the body it really
// has, padded to an even length. The RIFF size is the true one unless given.
juce::MemoryBlock riff(const std::vector<Chunk>& chunks, std::optional<juce::uint32> riffSize = {},
                       const char* magic = "RIFF")
{
    juce::MemoryOutputStream body;
    body.write("WAVE", 4);
    for (const auto& c : chunks)
    {
        body.write(c.id, 4);
        body.writeInt((int) c.size);
        body << c.body;
        if (c.body.getSize() % 2 != 0 && c.body.getSize() == c.size)
            body.writeByte(0);
    }
    juce::MemoryOutputStream file;
    file.write(magic, 4);
    file.writeInt((int) riffSize.value_or((juce::uint32) body.getDataSize()));
    file << body.getMemoryBlock();
    return file.getMemoryBlock();
}

// A 16-bit stereo WAV: its format chunk, then `chunks`.
juce::MemoryBlock wav(std::vector<Chunk> chunks, std::optional<juce::uint32> riffSize = {})
{
    chunks.insert(chunks.begin(), fmt(kTagPcm, 16));
    return riff(chunks, riffSize);
}

Chunk wavData(juce::uint32 statedSize, const juce::MemoryBlock& audio = pcm16())
{
    return {"data", statedSize, audio};
}

// The test signal as a WAV of the given encoding.
juce::MemoryBlock wavOf(Encoding e, bool extensible = false)
{
    return riff({fmt(e.isFloat ? kTagFloat : kTagPcm, e.bits, extensible), chunk("data", samples(e))});
}

struct Aiff
{
    juce::uint32 frames = kFrames;
    juce::uint32 soundSize = kAudioBytes + 8;
    int bits = 16;
    const char* compression = nullptr; // set: an AIFC file of this compression type
    juce::MemoryBlock audio = samples({16, false, true});
};

// An AIFF (or AIFC) file: COMM as stated, then SSND stating `soundSize`, holding `audio`.
juce::MemoryBlock aiff(const Aiff& a)
{
    juce::MemoryOutputStream body;
    body.write(a.compression != nullptr ? "AIFCCOMM" : "AIFFCOMM", 8);
    body.writeIntBigEndian(a.compression != nullptr ? 22 : 18);
    body.writeShortBigEndian(kChannels);
    body.writeIntBigEndian((int) a.frames);
    body.writeShortBigEndian((short) a.bits);
    const unsigned char rate48k[10] = {0x40, 0x0e, 0xbb, 0x80, 0, 0, 0, 0, 0, 0}; // 80-bit float
    body.write(rate48k, sizeof(rate48k));
    if (a.compression != nullptr)
        body.write(a.compression, 4);
    body.write("SSND", 4);
    body.writeIntBigEndian((int) a.soundSize);
    body.writeIntBigEndian(0); // offset
    body.writeIntBigEndian(0); // block size
    body << a.audio;
    juce::MemoryOutputStream file;
    file.write("FORM", 4);
    file.writeIntBigEndian((int) body.getDataSize());
    file << body.getMemoryBlock();
    return file.getMemoryBlock();
}

Aiff aiffOf(Encoding e, const char* compression = nullptr)
{
    e.bigEndian = compression == nullptr || std::strcmp(compression, "sowt") != 0;
    Aiff a;
    a.bits = e.bits;
    a.compression = compression;
    a.audio = samples(e);
    a.soundSize = (juce::uint32) a.audio.getSize() + 8;
    return a;
}

// The FLAC stream info's fields, in the bytes after "fLaC" and the block header.
constexpr int kStreamInfo = 8;
void setFlacDepth(juce::MemoryBlock& flac, int bits)
{
    auto* info = static_cast<juce::uint8*>(flac.getData()) + kStreamInfo;
    info[12] = (juce::uint8)((info[12] & 0xfe) | ((bits - 1) >> 4));
    info[13] = (juce::uint8)((info[13] & 0x0f) | (((bits - 1) & 0x0f) << 4));
}
void setFlacLength(juce::MemoryBlock& flac, juce::uint64 frames) // 36 bits
{
    auto* info = static_cast<juce::uint8*>(flac.getData()) + kStreamInfo;
    info[13] = (juce::uint8)((info[13] & 0xf0) | ((frames >> 32) & 0x0f));
    for (int i = 0; i < 4; ++i)
        info[14 + i] = (juce::uint8)(frames >> (24 - 8 * i));
}

// A metadata chunk's text: `unit` repeated to `bytes`.
juce::String repeated(const juce::String& unit, int bytes)
{
    return juce::String::repeatedString(unit, bytes / unit.length());
}

// Bytes as written, zeros included.
template <size_t N>
juce::MemoryBlock raw(const char (&bytes)[N])
{
    return {bytes, N - 1};
}
juce::MemoryBlock filled(int byte, size_t n)
{
    juce::MemoryBlock b(n);
    b.fillWith((juce::uint8) byte);
    return b;
}

struct Case
{
    const char* name;
    juce::MemoryBlock bytes;
    const char* refusal; // nullptr: renders the audio there, equal to the well-formed file's render
    int frames = kFrames;
};
} // namespace

class RenderFileTest : public RenderTest
{
public:
    // Renders each case as a user would and checks its one-line refusal or its samples.
    void check(const Case* begin, const Case* end)
    {
        // What a well-formed file with the same audio renders to.
        const auto whole = wav({wavData(kAudioBytes)});
        ASSERT_TRUE(file("whole.wav").replaceWithData(whole.getData(), whole.getSize()));
        const auto reference = render({"--bits", "32", "whole.wav", "reference.wav"});
        ASSERT_EQ(reference.exitCode, 0) << reference.err;
        const auto expected = readFile(file("reference.wav")).samples;
        ASSERT_EQ(expected.getNumSamples(), kFrames);

        for (auto* c = begin; c != end; ++c)
        {
            SCOPED_TRACE(c->name);
            ASSERT_TRUE(file(c->name).replaceWithData(c->bytes.getData(), c->bytes.getSize()));
            const auto run = render({"--force", "--bits", "32", c->name, "out.wav"}, kLimits);
            if (c->refusal != nullptr)
            {
                EXPECT_NE(run.exitCode, 0);
                EXPECT_NE(run.err.find(c->refusal), std::string::npos) << run.err;
                EXPECT_NE(run.err.find(c->name), std::string::npos) << "names the file: " << run.err;
                EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
                EXPECT_FALSE(file("out.wav").exists());
                file("out.wav").deleteFile();
                continue;
            }
            EXPECT_EQ(run.exitCode, 0) << run.err;
            if (run.exitCode != 0 || !file("out.wav").exists())
                continue;
            const auto out = readFile(file("out.wav")).samples;
            EXPECT_EQ(out.getNumSamples(), c->frames);
            int differing = 0;
            for (int ch = 0; ch < kChannels; ++ch)
                for (int i = 0; i < std::min(c->frames, out.getNumSamples()); ++i)
                    differing += out.getSample(ch, i) != expected.getSample(ch, i);
            EXPECT_EQ(differing, 0) << "samples unlike the well-formed file's render";
            file("out.wav").deleteFile();
        }
    }

    juce::MemoryBlock frameworkFlac(int bits = 16)
    {
        writeFile(file("framework.flac"), testSignal(kChannels, kFrames), kRate, bits);
        juce::MemoryBlock flac;
        EXPECT_TRUE(file("framework.flac").loadFileAsData(flac));
        EXPECT_EQ(flac.toString().substring(0, 4), "fLaC");
        return flac;
    }
};

TEST_F(RenderFileTest, FilesAreReadAsFarAsTheyReallyGo)
{
    juce::MemoryBlock shortBy2 = pcm16();
    shortBy2.setSize(kAudioBytes - 2);
    const juce::MemoryBlock labelList("adtl", 4);
    const juce::MemoryBlock infoList("INFOISFT\0\0\0\0", 12);
    juce::MemoryOutputStream loops; // a sampler chunk claiming 2^31 loops
    for (int i = 0; i < 7; ++i)
        loops.writeInt(0);
    loops.writeInt(0x7fffffff);
    loops.writeInt(0);

    // FLAC as the framework writes it, then stating an hour, or 2^32 frames more than it holds,
    // in its stream info, or cut in half.
    auto hourFlac = frameworkFlac(), beyond32BitsFlac = hourFlac, halfFlac = hourFlac;
    setFlacLength(hourFlac, kHourBytes / kFrameBytes);
    setFlacLength(beyond32BitsFlac, (1ull << 32) + kFrames);
    halfFlac.setSize(halfFlac.getSize() / 2);

    Aiff hour, unsignedCount, uncounted;
    hour.frames = kHourBytes / kFrameBytes;
    hour.soundSize = kHourBytes + 8;
    unsignedCount.frames = unsignedCount.soundSize = kUnset;
    uncounted.frames = 0; // never filled in; the sound chunk says how much there is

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
        {"no-data.wav", wav({{"JUNK", 0x00ffffffu, pcm16()}}), "holds no audio"},
        {"whole.aiff", aiff({}), nullptr},
        {"hour.aiff", aiff(hour), "bytes of its audio are missing"},
        {"unsigned.aiff", aiff(unsignedCount), "bytes of its audio are missing"},
        {"uncounted.aiff", aiff(uncounted), nullptr},
        // FLAC states no data size to compare; the stream is found short when decoded that far.
        {"hour.flac", hourFlac, "failed at 0.096 s of the 3600.000 s its header claims"},
        {"beyond-32-bits.flac", beyond32BitsFlac, "failed at 0.096 s of the 89478.585 s its header claims"},
        {"half.flac", halfFlac, "s its header claims: the file is cut short"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST_F(RenderFileTest, OnlyAudioIsReadAndOnlyExactlyDecodableAudio)
{
    // Metadata no renderer needs, which a reader that parses it can be made to hang or overflow
    // its stack on: processing instructions, deep nesting, sizes of nonsense.
    const auto instructions = repeated("<a><?p?>7</a>", 19000);
    const auto nesting = repeated("<a>", 120000);
    std::vector<Chunk> metadata = {chunk("axml", instructions),
                                   chunk("iXML", nesting),
                                   chunk("bext", filled(0xff, 700)),
                                   chunk("LIST", raw("INFOINAM\xff\xff\xff\x7f")),
                                   chunk("cue ", raw("\xff\xff\xff\x7f")),
                                   chunk("smpl", filled(0xff, 60)),
                                   chunk("acid", filled(0xff, 1)),
                                   chunk("id3 ", raw("ID3\x04\0\0\x7f\x7f\x7f\x7f"))};
    auto metadataFirst = metadata;
    metadataFirst.insert(metadataFirst.begin(), fmt(kTagPcm, 16));
    metadataFirst.push_back(wavData(kAudioBytes));
    auto metadataAfter = metadata;
    metadataAfter.insert(metadataAfter.begin(), wavData(kAudioBytes));

    juce::MemoryOutputStream ds64;
    ds64.writeInt64(0);           // RIFF size: the readers take the file's
    ds64.writeInt64(kAudioBytes); // data size
    ds64.writeInt64(kFrames);
    ds64.writeInt(0); // table length
    const auto rf64 =
        riff({chunk("ds64", ds64.getMemoryBlock()), fmt(kTagPcm, 16), wavData(kUnset)}, kUnset, "RF64");

    auto wavAt = [](int bits) { return riff({fmt(kTagPcm, bits), wavData(kAudioBytes)}); };
    auto aiffAt = [](int bits)
    {
        Aiff a;
        a.bits = bits;
        return aiff(a);
    };
    auto frames16Over32 = frameworkFlac(), damaged = frames16Over32;
    setFlacDepth(frames16Over32, 32);
    damaged[damaged.getSize() - 1] ^= 0x5a; // the last frame's checksum: it decodes, but wrongly

    const Case cases[] = {
        {"metadata-first.wav", riff(metadataFirst), nullptr},
        {"metadata-after.wav", wav(metadataAfter), nullptr},
        {"data-first.wav", riff({wavData(kAudioBytes), fmt(kTagPcm, 16)}), nullptr},
        {"rf64.wav", rf64, nullptr},
        // Every depth and kind read exactly.
        {"8-bit.wav", wavOf({8}), nullptr},
        {"24-bit.wav", wavOf({24}), nullptr},
        {"32-bit.wav", wavOf({32}), nullptr},
        {"float.wav", wavOf({32, true}), nullptr},
        {"double.wav", wavOf({64, true}), nullptr},
        {"extensible-24-bit.wav", wavOf({24}, true), nullptr},
        {"extensible-float.wav", wavOf({32, true}, true), nullptr},
        {"8-bit.aiff", aiff(aiffOf({8})), nullptr},
        {"24-bit.aiff", aiff(aiffOf({24})), nullptr},
        {"32-bit.aiff", aiff(aiffOf({32})), nullptr},
        {"little-endian.aifc", aiff(aiffOf({16}, "sowt")), nullptr},
        {"float.aifc", aiff(aiffOf({32, true}, "fl32")), nullptr},
        {"double.aifc", aiff(aiffOf({64, true}, "fl64")), nullptr},
        // Depths and encodings that cannot be decoded exactly.
        {"4-bit.wav", wavAt(4), "holds 4-bit integer samples"},
        {"7-bit.wav", wavAt(7), "holds 7-bit integer samples"},
        {"12-bit.wav", wavAt(12), "holds 12-bit integer samples"},
        {"16-bit-float.wav", riff({fmt(kTagFloat, 16), wavData(kAudioBytes)}), "holds 16-bit float samples"},
        {"adpcm.wav", riff({fmt(kTagImaAdpcm, 4), wavData(kAudioBytes)}), "(WAV format 0x0011)"},
        {"7-bit.aiff", aiffAt(7), "holds 7-bit integer samples"},
        {"12-bit.aiff", aiffAt(12), "holds 12-bit integer samples"},
        {"64-bit.aiff", aiffAt(64), "holds 64-bit integer samples"},
        {"0-bit.aiff", aiffAt(0), "holds 0-bit integer samples"},
        {"ulaw.aifc", aiff(aiffOf({16}, "ulaw")), "(AIFC compression 'ulaw')"},
        {"16-bit-frames.flac", frames16Over32, "failed at 0.000 s of the 0.100 s its header claims"},
        {"damaged.flac", damaged, "the file is cut short or damaged"},
    };
    check(std::begin(cases), std::end(cases));
}
