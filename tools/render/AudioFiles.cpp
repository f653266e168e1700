/*
 * Decides where and at what depth the render is written, then writes it. checkOutputPath and
 * chooseBits return an empty string when all is well, and both look up the codec by the output's
 * extension in the one manager from audioFormats(). OutputFile then takes blocks through write()
 * and ends with commit(). Once a step has failed there is no writer, so later calls return false
 * and error() keeps the message of that failure.
 */
#include "AudioFiles.h"

#include <sys/stat.h>

namespace
{
juce::AudioFormat* formatFor(const juce::File& file)
{
    return audioFormats().findFormatForFileExtension(file.getFileExtension());
}

bool sameFile(const juce::File& a, const juce::File& b)
{
    // Symbolic links are resolved first; this also settles paths that do not exist yet, for which
    // stat() below fails.
    if (a.getLinkedTarget() == b.getLinkedTarget())
        return true;
    // Hard links and other paths to one file.
    struct stat sa, sb;
    // An inode number is unique within one device, so both numbers must match.
    return stat(a.getFullPathName().toRawUTF8(), &sa) == 0 &&
           stat(b.getFullPathName().toRawUTF8(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

juce::String describeDepths(const juce::Array<int>& depths)
{
    juce::StringArray names;
    // Depths under 16 are left out because --bits does not offer them: a format with 8, 16, 24 and
    // 32 gives "16, 24, 32 (float)".
    for (int d : depths)
        if (d >= 16)
            names.add(d == 32 ? "32 (float)" : juce::String(d));
    return names.joinIntoString(", ");
}
} // namespace

juce::AudioFormatManager& audioFormats()
{
    static juce::AudioFormatManager manager;
    // Registers on the first call; later calls find the formats there and skip this, so none is
    // added twice. The manager owns the format objects.
    if (manager.getNumKnownFormats() == 0)
    {
        manager.registerFormat(new juce::WavAudioFormat(), true);
        manager.registerFormat(new juce::AiffAudioFormat(), false);
        manager.registerFormat(new juce::FlacAudioFormat(), false);
    }
    return manager;
}

std::unique_ptr<InputAudio> openInput(const juce::File& file, juce::String& error)
{
    const auto name = file.getFullPathName();
    std::string why;
    auto source = std::make_unique<FileByteSource>(name.toStdString(), why);
    if (!source->isOpen())
    {
        error = "cannot read " + name + ": " + juce::String::fromUTF8(why.c_str()).toLowerCase();
        return nullptr;
    }
    return openInputAudio(std::move(source), name, error);
}

juce::String checkOutputPath(const juce::File& in, const juce::File& out, bool force)
{
    if (formatFor(out) == nullptr)
        return "cannot write " + out.getFullPathName() + ": use a .wav, .aif, .aiff or .flac name";
    // Tested before the --force check, so that force cannot let the render replace its own input.
    if (sameFile(in, out))
        return "the output " + out.getFullPathName() + " is the input file";
    if (out.isDirectory())
        return "cannot write " + out.getFullPathName() + ": it is a folder";
    if (!out.getParentDirectory().isDirectory())
        return "cannot write " + out.getFullPathName() + ": no such folder";
    if (out.exists() && !force)
        return out.getFullPathName() + " exists; use --force to replace it";
    // The folder needs write access, not just the target, because the temporary file is created in
    // it and then renamed.
    if (!out.getParentDirectory().hasWriteAccess())
        return "cannot write " + out.getFullPathName() + ": permission denied";
    return {};
}

juce::String chooseBits(const juce::File& out, int requested, const InputFormat& input, int& bits)
{
    // Run checkOutputPath first: it turns away extensions without a format, and the pointer is
    // used below without a test.
    auto* format = formatFor(out);
    // An 8-bit input gives 16, a 20-bit one 24, and a float input 32 whatever its size.
    bits = requested != 0                       ? requested
           : input.bits <= 16 && !input.isFloat ? 16
           : input.bits <= 24 && !input.isFloat ? 24
                                                : 32;
    // For a 32-bit float input and a .flac output, bits becomes 32, which FLAC lacks here, so the
    // message names the depths it has and points to --bits. An explicit request gets the message
    // without that hint.
    if (!format->getPossibleBitDepths().contains(bits))
        return format->getFormatName().upToFirstOccurrenceOf(" file", false, true) + " output holds " +
               describeDepths(format->getPossibleBitDepths()) + " bits, not " + juce::String(bits) +
               (requested == 0 ? " like the input; choose one with --bits" : "");
    return {};
}

// A constructor cannot return an error, so callers must look at error() before the first write().
OutputFile::OutputFile(const juce::File& targetFile, double sampleRate, int numChannels, int bits)
    : target(targetFile), temp(targetFile), channels(numChannels)
{
    auto out = std::make_unique<juce::FileOutputStream>(temp.getFile());
    if (out->failedToOpen())
    {
        failure = "cannot write " + target.getFullPathName() + ": " + out->getStatus().getErrorMessage();
        return;
    }
    stream = out.get();
    // createWriterFor takes over the stream only when it succeeds. Until then `out` keeps it, so a
    // refused format still closes the file; the release() below avoids a double delete.
    writer.reset(
        formatFor(target)->createWriterFor(out.get(), sampleRate, (unsigned int) numChannels, bits, {}, 0));
    if (writer == nullptr)
    {
        stream = nullptr;
        failure = "cannot write " + target.getFullPathName() + " with " + juce::String(bits) + " bits at " +
                  juce::String(sampleRate) + " Hz";
        return;
    }
    out.release();
}

OutputFile::~OutputFile()
{
    // Closes the file before `temp` deletes it.
    writer.reset();
    // The temporary file goes away with `temp` unless commit() moved it.
}

bool OutputFile::write(const juce::AudioBuffer<float>& block, int numSamples)
{
    if (writer == nullptr)
        return false;
    if (!writer->writeFromAudioSampleBuffer(block, 0, numSamples) || stream->getStatus().failed())
    {
        // The reason must be fetched before writer.reset(), which destroys the stream that holds
        // it.
        const auto why = stream->getStatus().failed() ? stream->getStatus().getErrorMessage() : "disk full?";
        failure = "writing " + target.getFullPathName() + " failed: " + why;
        writer.reset();
        stream = nullptr;
        return false;
    }
    // Counts frames, not samples per channel added up; commit() compares it with the length read
    // back.
    written += numSamples;
    return true;
}

bool OutputFile::commit()
{
    if (writer == nullptr)
        return false;
    // Closing writes the header and flushes the last buffer; a full disk can still fail here,
    // so the closed file is read back before it replaces anything.
    writer.reset();
    stream = nullptr;
    std::unique_ptr<juce::AudioFormatReader> check(audioFormats().createReaderFor(temp.getFile()));
    // After 48000 mono frames the file must read back as 48000 frames and one channel; anything
    // else leaves the target untouched.
    if (check == nullptr || check->lengthInSamples != written || (int) check->numChannels != channels)
    {
        failure =
            "writing " + target.getFullPathName() + " failed: the file did not close whole (disk full?)";
        return false;
    }
    // Closes the reader's handle on the temporary file before the rename.
    check.reset();
    if (!temp.overwriteTargetFileWithTemporary())
    {
        failure = "cannot move the rendered file to " + target.getFullPathName();
        return false;
    }
    return true;
}
