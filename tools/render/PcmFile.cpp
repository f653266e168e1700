#include "PcmFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// WAVE_FORMAT_* tags.
constexpr unsigned kTagPcm = 1, kTagFloat = 3, kTagExtensible = 0xfffe;
// The part of a KSDATAFORMAT_SUBTYPE GUID after its leading format tag.
constexpr unsigned char kSubtypeTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
// A size field of all ones: written by streaming writers that cannot seek back.
constexpr std::uint32_t kUnknownSize = 0xffffffffu;
constexpr std::size_t kMaxFormatBytes = 40; // WAVE_FORMAT_EXTENSIBLE's fmt body
constexpr std::size_t kMaxCommBytes = 22;   // AIFC's COMM up to its compression type

const char* const kSupported = "WAV and AIFF files are read with 8, 16, 24 or 32-bit integer or 32 or "
                               "64-bit float samples";

std::uint32_t le32(const unsigned char* p)
{
    return (std::uint32_t) p[0] | (std::uint32_t) p[1] << 8 | (std::uint32_t) p[2] << 16 |
           (std::uint32_t) p[3] << 24;
}
std::uint64_t le64(const unsigned char* p)
{
    return (std::uint64_t) le32(p) | (std::uint64_t) le32(p + 4) << 32;
}
unsigned le16(const unsigned char* p)
{
    return (unsigned) p[0] | (unsigned) p[1] << 8;
}
std::uint32_t be32(const unsigned char* p)
{
    return (std::uint32_t) p[3] | (std::uint32_t) p[2] << 8 | (std::uint32_t) p[1] << 16 |
           (std::uint32_t) p[0] << 24;
}
unsigned be16(const unsigned char* p)
{
    return (unsigned) p[1] | (unsigned) p[0] << 8;
}
bool is(const unsigned char* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

std::string printable(const unsigned char* id)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += (id[i] >= 0x20 && id[i] < 0x7f) ? (char) id[i] : '?';
    return s;
}

std::string seconds(double frames, double rate)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", frames / rate);
    return text;
}

// An AIFF sample rate: an 80-bit IEEE 754 extended float. Not finite or not positive: 0.
double extended80(const unsigned char* p)
{
    const int exponent = (int) (be16(p) & 0x7fff);
    const bool negative = (p[0] & 0x80) != 0;
    std::uint64_t mantissa = 0;
    for (int i = 2; i < 10; ++i)
        mantissa = mantissa << 8 | p[i];
    if (negative || exponent == 0x7fff || mantissa == 0)
        return 0.0;
    const double v = std::ldexp((double) mantissa, exponent - 16383 - 63);
    return std::isfinite(v) ? v : 0.0;
}

// Checks the depth and sample kind, the rate and the channel count, and fills in the frame size.
std::string checkSamples(PcmLayout& l, const std::string& kind)
{
    if (l.channels == 0)
        return "has 0 channels";
    if (!(l.sampleRate > 0.0) || !std::isfinite(l.sampleRate))
        return "states no usable sample rate";
    const bool exact = l.isFloat ? (l.bits == 32 || l.bits == 64)
                                 : (l.bits == 8 || l.bits == 16 || l.bits == 24 || l.bits == 32);
    if (!exact)
        return "holds " + std::to_string(l.bits) + "-bit " + kind + " samples; " + kSupported;
    l.frameBytes = l.channels * (l.bits / 8);
    return {};
}

// Settles the length: what the header claims against what the file holds from the first frame.
std::string settleLength(PcmLayout& l, std::uint64_t claimedBytes, std::uint64_t presentBytes)
{
    if (claimedBytes > presentBytes)
    {
        const auto missing = claimedBytes - presentBytes;
        return "is cut short: " + std::to_string(missing) + " bytes of its audio are missing (" +
               seconds((double) claimedBytes / l.frameBytes, l.sampleRate) + " s claimed, " +
               seconds((double) (presentBytes / (std::uint64_t) l.frameBytes), l.sampleRate) + " s there)";
    }
    l.frames = claimedBytes / (std::uint64_t) l.frameBytes; // a partial last frame is no frame
    return {};
}

PcmOpenResult readWav(ByteSource& src, const unsigned char* header)
{
    PcmOpenResult r;
    r.recognised = true;
    auto& l = r.layout;
    const std::uint64_t fileSize = src.size();
    const bool rf64 = is(header, "RF64");
    const std::uint32_t riffSize = le32(header + 4);
    const bool riffSizeUnknown = !rf64 && (riffSize == 0 || riffSize == kUnknownSize);
    const std::uint64_t riffEnd = 8 + (std::uint64_t) riffSize;

    bool haveFormat = false, haveData = false, haveDs64 = false;
    unsigned tag = 0;
    std::uint64_t ds64DataSize = 0, claimedBytes = 0, presentBytes = 0;

    std::uint64_t pos = 12;
    unsigned char chunk[8];
    while (pos + 8 <= fileSize && src.readAt(pos, chunk, 8))
    {
        const std::uint64_t body = pos + 8;
        const std::uint64_t left = fileSize - body;
        std::uint64_t size = le32(chunk + 4);
        if (is(chunk, "fmt ") && !haveFormat)
        {
            unsigned char f[kMaxFormatBytes] = {};
            const auto n = (std::size_t) std::min<std::uint64_t>(size, kMaxFormatBytes);
            if (size < 16 || n > left || !src.readAt(body, f, n))
            {
                r.error = "has a damaged format chunk";
                return r;
            }
            haveFormat = true;
            tag = le16(f);
            l.channels = (int) le16(f + 2);
            l.sampleRate = le32(f + 4);
            l.bits = (int) le16(f + 14);
            if (tag == kTagExtensible)
            {
                // The sub-format GUID says which kind; one outside the standard family stays
                // "extensible" and is refused by that tag.
                if (n == kMaxFormatBytes && std::memcmp(f + 26, kSubtypeTail, sizeof(kSubtypeTail)) == 0)
                    tag = le16(f + 24);
            }
        }
        else if (is(chunk, "ds64") && rf64 && !haveDs64)
        {
            unsigned char d[16];
            if (size < 16 || left < 16 || !src.readAt(body, d, 16))
            {
                r.error = "has a damaged ds64 chunk";
                return r;
            }
            haveDs64 = true;
            ds64DataSize = le64(d + 8);
        }
        else if (is(chunk, "data") && !haveData)
        {
            haveData = true;
            l.dataStart = body;
            std::uint64_t stated = size;
            bool unknown;
            if (rf64)
            {
                // RF64 keeps the real size in ds64; 0 or all ones there was never written.
                stated = (size == kUnknownSize && haveDs64) ? ds64DataSize : size;
                unknown = stated == 0 || stated == kUnknownSize || stated == ~std::uint64_t(0);
            }
            else
            {
                // All ones, or 0 where the RIFF size is unknown too or ends at this chunk's header:
                // a writer that never came back to fill the sizes in. An empty data chunk that the
                // RIFF size says more chunks follow stays empty.
                unknown = size == kUnknownSize || (size == 0 && (riffSizeUnknown || body >= riffEnd));
            }
            claimedBytes = unknown ? left : stated;
            presentBytes = left;
            size = claimedBytes;
        }
        const std::uint64_t step = size + (size & 1);
        if (step > left)
            break; // this chunk runs to (or past) the end: nothing follows it
        pos = body + step;
    }

    if (!haveFormat)
        r.error = "has no format chunk";
    else if (!haveData)
        r.error = "holds no audio (it has no data chunk)";
    if (!r.error.empty())
        return r;
    if (tag == kTagPcm || tag == kTagFloat)
    {
        l.isFloat = tag == kTagFloat;
        l.unsigned8 = !l.isFloat && l.bits == 8;
        r.error = checkSamples(l, l.isFloat ? "float" : "integer");
    }
    else
    {
        char text[32];
        std::snprintf(text, sizeof(text), "0x%04x", tag);
        r.error = std::string("holds audio in an encoding it cannot decode (WAV format ") + text + "); " +
                  kSupported;
    }
    if (r.error.empty())
        r.error = settleLength(l, claimedBytes, presentBytes);
    return r;
}

PcmOpenResult readAiff(ByteSource& src, const unsigned char* header)
{
    PcmOpenResult r;
    r.recognised = true;
    auto& l = r.layout;
    l.bigEndian = true;
    const bool aifc = is(header + 8, "AIFC");
    const std::uint64_t fileSize = src.size();

    bool haveComm = false, haveSound = false;
    std::uint32_t frames = 0;
    std::string kind = "integer";
    std::uint64_t soundClaimed = 0, soundPresent = 0;

    std::uint64_t pos = 12;
    unsigned char chunk[8];
    while (pos + 8 <= fileSize && src.readAt(pos, chunk, 8))
    {
        const std::uint64_t body = pos + 8;
        const std::uint64_t left = fileSize - body;
        const std::uint64_t size = be32(chunk + 4);
        if (is(chunk, "COMM") && !haveComm)
        {
            unsigned char c[kMaxCommBytes] = {};
            const std::size_t need = aifc ? 22 : 18;
            if (size < need || left < need || !src.readAt(body, c, need))
            {
                r.error = "has a damaged COMM chunk";
                return r;
            }
            haveComm = true;
            l.channels = (int) be16(c);
            frames = be32(c + 2);
            l.bits = (int) be16(c + 6);
            l.sampleRate = extended80(c + 8);
            if (aifc && !is(c + 18, "NONE") && !is(c + 18, "twos"))
            {
                if (is(c + 18, "sowt"))
                    l.bigEndian = false;
                else if (is(c + 18, "fl32") || is(c + 18, "FL32") || is(c + 18, "fl64") || is(c + 18, "FL64"))
                {
                    l.isFloat = true;
                    kind = "float";
                    // The depth field of a float AIFC is not always filled in; the type says it.
                    l.bits = (c[20] == '6') ? 64 : 32;
                }
                else
                {
                    r.error = "holds audio in an encoding it cannot decode (AIFC compression '" +
                              printable(c + 18) + "'); " + kSupported;
                    return r;
                }
            }
        }
        else if (is(chunk, "SSND") && !haveSound)
        {
            unsigned char s[8];
            if (size < 8 || left < 8 || !src.readAt(body, s, 8))
            {
                r.error = "has a damaged SSND chunk";
                return r;
            }
            haveSound = true;
            const std::uint64_t offset = be32(s);
            l.dataStart = body + 8 + offset;
            // A size never filled in (0 or all ones) runs to the end of the file.
            const bool unknown = size == 0 || size == kUnknownSize;
            const std::uint64_t statedEnd = unknown ? fileSize : body + size;
            const std::uint64_t end = std::min(statedEnd, fileSize);
            soundPresent = end > l.dataStart ? end - l.dataStart : 0;
            soundClaimed = statedEnd > l.dataStart ? statedEnd - l.dataStart : 0;
        }
        const std::uint64_t step = size + (size & 1);
        if (step > left)
            break;
        pos = body + step;
    }

    if (!haveComm)
        r.error = "has no COMM chunk";
    else if (!haveSound)
        r.error = "holds no audio (it has no SSND chunk)";
    if (r.error.empty())
        r.error = checkSamples(l, kind);
    if (!r.error.empty())
        return r;
    // A frame count of 0 over a sound chunk holding audio was never filled in: the sound chunk
    // then says how much there is.
    const std::uint64_t claimed =
        frames != 0 ? (std::uint64_t) frames * (std::uint64_t) l.frameBytes : soundClaimed;
    r.error = settleLength(l, claimed, soundPresent);
    return r;
}

inline float fromFixed(std::int32_t v)
{
    // 2^-31: exactly the framework's own scale for integer samples.
    return (float) v * (1.0f / 2147483648.0f);
}
} // namespace

PcmOpenResult openPcmFile(ByteSource& source)
{
    unsigned char header[12];
    if (source.size() < 12 || !source.readAt(0, header, 12))
        return {};
    if ((is(header, "RIFF") || is(header, "RF64")) && is(header + 8, "WAVE"))
        return readWav(source, header);
    if (is(header, "FORM") && (is(header + 8, "AIFF") || is(header + 8, "AIFC")))
        return readAiff(source, header);
    return {};
}

bool readPcmFrames(ByteSource& source, const PcmLayout& l, std::uint64_t start, int count, float* const* dest,
                   std::vector<unsigned char>& scratch)
{
    if (count < 0 || start > l.frames || (std::uint64_t) count > l.frames - start)
        return false;
    const std::size_t bytes = (std::size_t) count * (std::size_t) l.frameBytes;
    scratch.resize(bytes);
    if (!source.readAt(l.dataStart + start * (std::uint64_t) l.frameBytes, scratch.data(), bytes))
        return false;
    const int width = l.bits / 8;
    const unsigned char* p = scratch.data();
    for (int i = 0; i < count; ++i)
        for (int ch = 0; ch < l.channels; ++ch, p += width)
        {
            // The sample's bytes, most significant first.
            std::uint64_t raw = 0;
            for (int b = 0; b < width; ++b)
                raw = raw << 8 | p[l.bigEndian ? b : width - 1 - b];
            float v;
            if (l.isFloat && width == 4)
            {
                const auto u = (std::uint32_t) raw;
                std::memcpy(&v, &u, 4);
            }
            else if (l.isFloat)
            {
                double d;
                std::memcpy(&d, &raw, 8);
                v = (float) d;
            }
            else
            {
                // Left-justified into 32 bits; WAV's 8-bit samples are offset from 128.
                auto u = (std::uint32_t)(raw << (32 - 8 * width));
                if (l.unsigned8)
                    u ^= 0x80000000u;
                v = fromFixed((std::int32_t) u);
            }
            dest[ch][i] = std::isfinite(v) ? v : 0.0f; // a damaged float file plays as silence there
        }
    return true;
}
