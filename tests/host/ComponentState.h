#pragma once

#include "HostFixture.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <vector>

// The plug-in's state as a VST3 host stores it: the raw bytes of IComponent::getState, handed
// back through IComponent::setState, bypassing the framework's own host-side wrapping.
namespace componentState
{
using Bytes = std::vector<char>;

inline Steinberg::Vst::IComponent& component(juce::AudioPluginInstance& p)
{
    // The framework's VST3 host hands out the plug-in's IComponent to an extensions visitor.
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { found = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* found = nullptr;
    } visitor;
    p.getExtensions(visitor);
    auto* c = visitor.found;
    if (c == nullptr)
        throw std::runtime_error("no IComponent behind the hosted instance");
    return *c;
}

inline Bytes get(juce::AudioPluginInstance& p)
{
    Steinberg::IPtr<Steinberg::MemoryStream> stream = Steinberg::owned(new Steinberg::MemoryStream());
    if (component(p).getState(stream) != Steinberg::kResultOk)
        throw std::runtime_error("getState failed");
    const auto* data = stream->getData();
    return Bytes(data, data + stream->getSize());
}

inline Steinberg::tresult set(juce::AudioPluginInstance& p, const Bytes& bytes)
{
    // The stream reads the caller's bytes in place; an empty state is a stream of size 0.
    auto copy = bytes;
    static char none = 0;
    Steinberg::IPtr<Steinberg::MemoryStream> stream = Steinberg::owned(
        new Steinberg::MemoryStream(copy.empty() ? &none : copy.data(), (Steinberg::TSize) copy.size()));
    return component(p).setState(stream);
}

// The framework's trailing block: [plug-in data][8 zero bytes][private data][8-byte length]
// [identifier]. Offset of the length field, counted from the end.
constexpr size_t kIdentifierSize = 15; // "JUCEPrivateData"
constexpr size_t kTrailingLengthFromEnd = kIdentifierSize + 8;

inline std::uint64_t trailingLength(const Bytes& b)
{
    std::uint64_t v = 0;
    std::memcpy(&v, b.data() + b.size() - kTrailingLengthFromEnd, 8);
    return v;
}

inline void setTrailingLength(Bytes& b, std::uint64_t v)
{
    std::memcpy(b.data() + b.size() - kTrailingLengthFromEnd, &v, 8);
}

// Where the plug-in's own data ends and the framework's trailing block (zero word first) begins.
inline size_t trailerStart(const Bytes& b)
{
    return b.size() - kTrailingLengthFromEnd - (size_t) trailingLength(b) - 8;
}
} // namespace componentState
