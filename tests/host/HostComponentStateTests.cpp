#include "ComponentState.h"

namespace cs = componentState;

namespace
{
// Two instances in different settings: `saved` provides the state to damage, `target` is where
// it is handed, so a state that was refused can be told from one that was read.
struct TwoSettings
{
    std::unique_ptr<juce::AudioPluginInstance> target = HostTest::load();
    cs::Bytes saved, targetBefore;

    TwoSettings()
    {
        auto source = HostTest::load();
        source->setCurrentProgram(155);
        saved = cs::get(*source);
        target->setCurrentProgram(94);
        auto* delay = HostTest::parameterNamed(*target, "Ch.A Delay");
        delay->setValueNotifyingHost(delay->getValueForText("321.5"));
        targetBefore = cs::get(*target);
    }
};
} // namespace

TEST_F(HostTest, ComponentStateRoundTripsThroughTheVst3Interface)
{
    TwoSettings s;
    auto bypassed = load();
    parameterNamed(*bypassed, "Bypass")->setValueNotifyingHost(1.0f);
    const auto withBypass = cs::get(*bypassed);
    ASSERT_NE(withBypass, s.targetBefore);

    EXPECT_EQ(cs::set(*s.target, s.saved), Steinberg::kResultTrue);
    EXPECT_EQ(cs::get(*s.target), s.saved);
    // The framework's trailing block carries the host bypass; it still comes back.
    EXPECT_EQ(cs::set(*s.target, withBypass), Steinberg::kResultTrue);
    EXPECT_EQ(cs::get(*s.target), withBypass);
}

// A trailing block whose length does not fit used to send the wrapper reading far past the end
// of the data (a crash of the host). The whole state is now refused and nothing changes.
TEST_F(HostTest, DamagedTrailingBlockIsRefusedWhole)
{
    TwoSettings s;
    const auto fits = s.saved.size() - cs::kTrailingLengthFromEnd - 8; // room in front of it
    const std::uint64_t lengths[] = {
        fits + 1,          s.saved.size(),        std::uint64_t(1) << 32, std::uint64_t(1) << 63,
        ~std::uint64_t(0), ~std::uint64_t(0) - 30};
    for (const auto length : lengths)
    {
        SCOPED_TRACE(length);
        auto damaged = s.saved;
        cs::setTrailingLength(damaged, length);
        cs::set(*s.target, damaged);
        EXPECT_EQ(cs::get(*s.target), s.targetBefore);
    }

    // Only the identifier and a length, nothing in front of them.
    cs::Bytes bare(8, '\0');
    bare.insert(bare.end(), s.saved.end() - (std::ptrdiff_t) cs::kIdentifierSize, s.saved.end());
    cs::set(*s.target, bare);
    EXPECT_EQ(cs::get(*s.target), s.targetBefore);
}

// A state the plug-in does not take is refused as a whole, and the host is told: nothing changes,
// the host's bypass in the trailing block included.
TEST_F(HostTest, RefusedStatesReportFailureAndChangeNothing)
{
    TwoSettings s;
    auto bypassed = load();
    bypassed->setCurrentProgram(155);
    parameterNamed(*bypassed, "Bypass")->setValueNotifyingHost(1.0f);
    auto refusedWithBypass = cs::get(*bypassed);
    const auto root = std::string(refusedWithBypass.data(), refusedWithBypass.size()).find("<VRXT590");
    ASSERT_NE(root, std::string::npos);
    refusedWithBypass[root + 1] = 'X'; // a document of another plug-in

    cs::Bytes onlyTrailer(8, '\0');
    onlyTrailer.insert(onlyTrailer.end(), s.saved.end() - (std::ptrdiff_t) cs::kIdentifierSize,
                       s.saved.end());

    const std::pair<const char*, cs::Bytes> cases[] = {
        {"half a state", cs::Bytes(s.saved.begin(), s.saved.begin() + (std::ptrdiff_t) s.saved.size() / 2)},
        {"1 MB of zeros", cs::Bytes(1 << 20, '\0')},
        {"a refused block before an intact trailing block", refusedWithBypass},
        {"the trailing block alone", onlyTrailer},
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(cs::set(*s.target, bytes), Steinberg::kResultFalse);
        EXPECT_EQ(cs::get(*s.target), s.targetBefore);
    }
}

// Private data that fits but is not what the wrapper writes (here a tree claiming a huge number
// of children) is ignored: the plug-in's own part is still read, the bypass stays as it was.
TEST_F(HostTest, UnreadablePrivateDataLeavesTheBypassAlone)
{
    TwoSettings s;
    parameterNamed(*s.target, "Bypass")->setValueNotifyingHost(1.0f);
    const auto bypassedBefore = cs::get(*s.target);
    const auto privateStart = cs::trailerStart(s.saved) + 8;
    ASSERT_EQ(std::string(s.saved.data() + privateStart), "JUCEPrivateData");

    juce::MemoryOutputStream hostile;
    hostile.writeString("JUCEPrivateData");
    hostile.writeCompressedInt(0);          // no properties
    hostile.writeCompressedInt(0x7fffffff); // children
    auto damaged = cs::Bytes(s.saved.begin(), s.saved.begin() + (std::ptrdiff_t) privateStart);
    damaged.insert(damaged.end(), (const char*) hostile.getData(),
                   (const char*) hostile.getData() + hostile.getDataSize());
    const std::uint64_t length = hostile.getDataSize();
    damaged.insert(damaged.end(), (const char*) &length, (const char*) &length + 8);
    damaged.insert(damaged.end(), s.saved.end() - (std::ptrdiff_t) cs::kIdentifierSize, s.saved.end());

    EXPECT_EQ(cs::set(*s.target, damaged), Steinberg::kResultTrue);
    const auto after = cs::get(*s.target);
    const auto split = cs::trailerStart(after);
    EXPECT_EQ(cs::Bytes(after.begin(), after.begin() + (std::ptrdiff_t) split),
              cs::Bytes(s.saved.begin(), s.saved.begin() + (std::ptrdiff_t) cs::trailerStart(s.saved)));
    EXPECT_EQ(cs::Bytes(after.begin() + (std::ptrdiff_t) split, after.end()),
              cs::Bytes(bypassedBefore.begin() + (std::ptrdiff_t) cs::trailerStart(bypassedBefore),
                        bypassedBefore.end()));
}

namespace
{
// A host's stream of known size that hands over at most `piece` bytes per read, as IBStream
// allows, and with `failAt` fails every read from that offset on.
class PieceStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    PieceStream(cs::Bytes b, int p, size_t f = SIZE_MAX) : bytes(std::move(b)), piece(p), failAt(f) {}

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override
    {
        if (position >= failAt)
            return Steinberg::kResultFalse;
        const auto n = std::min(
            {(size_t) std::max(numBytes, 0), (size_t) piece, bytes.size() - position, failAt - position});
        std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        if (numBytesRead != nullptr)
            *numBytesRead = (Steinberg::int32) n;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API write(void*, Steinberg::int32, Steinberg::int32*) override
    {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                       Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet   ? 0
                          : mode == kIBSeekCur ? (Steinberg::int64) position
                                               : (Steinberg::int64) bytes.size();
        if (base + pos < 0 || base + pos > (Steinberg::int64) bytes.size())
            return Steinberg::kResultFalse;
        position = (size_t) (base + pos);
        if (result != nullptr)
            *result = (Steinberg::int64) position;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override
    {
        if (pos != nullptr)
            *pos = (Steinberg::int64) position;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API getStreamSize(Steinberg::int64& size) override
    {
        size = (Steinberg::int64) bytes.size();
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API setStreamSize(Steinberg::int64) override { return Steinberg::kResultFalse; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::IBStream::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            *obj = static_cast<Steinberg::IBStream*>(this);
            return Steinberg::kResultOk;
        }
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::ISizeableStream::iid))
        {
            *obj = static_cast<Steinberg::ISizeableStream*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Owned by the test, which outlives the call.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
    Steinberg::uint32 PLUGIN_API release() override { return 1000; }

private:
    cs::Bytes bytes;
    size_t piece;
    size_t failAt;
    size_t position = 0;
};
} // namespace

// A state read a little at a time loads exactly as one read whole; one whose stream fails halfway
// is refused and changes nothing.
TEST_F(HostTest, StateReadInSmallPiecesLoadsWhole)
{
    for (const int piece : {1, 7, 100})
    {
        SCOPED_TRACE(piece);
        TwoSettings s;
        PieceStream stream(s.saved, piece);
        EXPECT_EQ(cs::component(*s.target).setState(&stream), Steinberg::kResultTrue);
        EXPECT_EQ(cs::get(*s.target), s.saved);
    }
    for (const int piece : {7, 4096})
    {
        SCOPED_TRACE(::testing::Message() << "failing halfway, " << piece << " bytes a read");
        TwoSettings s;
        PieceStream stream(s.saved, piece, s.saved.size() / 2);
        EXPECT_EQ(cs::component(*s.target).setState(&stream), Steinberg::kResultFalse);
        EXPECT_EQ(cs::get(*s.target), s.targetBefore);
    }
}
