/*
 * Picks a reader by the file's leading bytes and hides it behind InputAudio. openInputAudio tries
 * the PCM parser first, then FLAC, and applies the channel and rate limits to whichever reader it
 * got. That reader takes ownership of the byte source and fetches from it on each read.
 */
#include "InputAudio.h"

#include "PcmFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <vector>

namespace
{
constexpr double kLowestRate = 8000.0, kHighestRate = 384000.0;

class PcmInput : public InputAudio
{
public:
    PcmInput(std::unique_ptr<ByteSource> s, const PcmLayout& l) : source(std::move(s)), layout(l)
    {
        info = {l.channels, l.sampleRate, l.bits, l.isFloat, (std::int64_t) l.frames};
    }
    bool read(float* const* dest, std::int64_t start, int count) override
    {
        // A negative start would become a huge unsigned offset, so it is refused before the cast.
        // `scratch` is kept between calls to reuse its memory.
        return start >= 0 && readPcmFrames(*source, layout, (std::uint64_t) start, count, dest, scratch);
    }

private:
    std::unique_ptr<ByteSource> source;
    PcmLayout layout;
    std::vector<unsigned char> scratch;
};

// The framework's decoder reads through this, so it sees only the bytes the file holds.
class SourceStream : public juce::InputStream
{
public:
    explicit SourceStream(ByteSource& s) : source(s) {}
    juce::int64 getTotalLength() override { return (juce::int64) source.size(); }
    bool isExhausted() override { return (std::uint64_t) position >= source.size(); }
    juce::int64 getPosition() override { return position; }
    bool setPosition(juce::int64 p) override
    {
        // Clamping keeps the position between 0 and the length, so the remaining count in read()
        // cannot go negative.
        position = juce::jlimit((juce::int64) 0, getTotalLength(), p);
        return true;
    }
    int read(void* dest, int bytes) override
    {
        // With 100 bytes left, a request for 4096 gives 100. A failed read returns 0 and leaves
        // the position where it was.
        const auto n = (int) std::min<juce::int64>(std::max(bytes, 0), getTotalLength() - position);
        if (n <= 0 || !source.readAt((std::uint64_t) position, dest, (std::size_t) n))
            return 0;
        position += n;
        return n;
    }

private:
    ByteSource& source;
    juce::int64 position = 0;
};

class FlacInput : public InputAudio
{
public:
    FlacInput(std::unique_ptr<ByteSource> s, std::unique_ptr<juce::AudioFormatReader> r)
        : source(std::move(s)), reader(std::move(r))
    {
        // FLAC holds integer samples, so isFloat is false and chooseBits can keep a 16- or 24-bit
        // depth.
        info = {(int) reader->numChannels, reader->sampleRate, (int) reader->bitsPerSample, false,
                reader->lengthInSamples};
    }
    bool read(float* const* dest, std::int64_t start, int count) override
    {
        return reader->read(dest, info.channels, start, count);
    }

private:
    std::unique_ptr<ByteSource> source; // outlives the reader's stream
    std::unique_ptr<juce::AudioFormatReader> reader;
};

bool startsWith(ByteSource& source, const char* magic)
{
    // Room for four bytes, so `magic` may be no longer than that. A file shorter than `magic`
    // fails readAt and counts as no match.
    char head[4];
    const auto n = std::strlen(magic);
    return source.readAt(0, head, n) && std::memcmp(head, magic, n) == 0;
}

std::unique_ptr<InputAudio> openFlac(std::unique_ptr<ByteSource> source)
{
    juce::FlacAudioFormat flac;
    // The reader owns the stream, and deletes it when it refuses the file.
    std::unique_ptr<juce::AudioFormatReader> reader(flac.createReaderFor(new SourceStream(*source), true));
    if (reader == nullptr)
        return nullptr;
    return std::make_unique<FlacInput>(std::move(source), std::move(reader));
}
} // namespace

std::unique_ptr<InputAudio> openInputAudio(std::unique_ptr<ByteSource> source, const juce::String& name,
                                           juce::String& error)
{
    std::unique_ptr<InputAudio> input;
    // A recognised file with an error stops here with the parser's own message; it is not offered
    // to the FLAC decoder.
    if (const auto pcm = openPcmFile(*source); pcm.recognised)
    {
        if (!pcm.error.empty())
        {
            error = name + " " + juce::String::fromUTF8(pcm.error.c_str());
            return nullptr;
        }
        input = std::make_unique<PcmInput>(std::move(source), pcm.layout);
    }
    else if (startsWith(*source, "fLaC") || startsWith(*source, "ID3"))
    {
        input = openFlac(std::move(source));
    }
    if (input == nullptr)
    {
        error = "cannot read " + name + ": not a WAV, AIFF or FLAC file";
        return nullptr;
    }
    const auto& f = input->format();
    if (f.channels < 1 || f.channels > 2)
        error = name + " has " + juce::String(f.channels) +
                " channels; only mono and stereo files can be rendered";
    else if (!(f.sampleRate >= kLowestRate && f.sampleRate <= kHighestRate))
        error = name + " has an unsupported sample rate (" + juce::String(f.sampleRate) + " Hz)";
    // `error` decides the result, so callers must pass it in empty.
    return error.isEmpty() ? std::move(input) : nullptr;
}
