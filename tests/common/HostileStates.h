#pragma once

#include "processor/StateScreen.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Saved-state documents built to make an XML reader do far more work than their size suggests,
// one per class of attack, each with the answer the plug-in gives it; and the largest documents
// the plug-in still takes. Shared by the tests and the benchmark that times them.
namespace hostileStates
{
using vrxt590::StateText;
using Limits = vrxt590::StateTextLimits;

inline std::string repeat(std::string_view s, size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (size_t k = 0; k < n; ++k)
        out += s;
    return out;
}

// One of our documents: the declaration, the root and one parameter set away from its value in
// every test setting (so a document that was read shows), then `inner`.
inline std::string ours(const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VRXT590><PARAM id=\"delayA\" value=\"1234\"/>" +
           inner + "</VRXT590>";
}

// `inner` padded with a long attribute value so the whole document is exactly `bytes` long.
inline std::string oursPaddedTo(const std::string& inner, size_t bytes)
{
    const auto base = ours(inner + "<X v=\"\"/>");
    return ours(inner + "<X v=\"" + std::string(bytes - base.size(), 'x') + "\"/>");
}

// The framework's binary wrapper: magic, length, text, terminating zero. With no trailing
// block of the framework, the VST3 wrapper hands all of it to the plug-in.
inline std::string wrap(const std::string& xml)
{
    std::string out(8, '\0');
    const std::uint32_t magic = 0x21324356, length = (std::uint32_t) xml.size();
    std::memcpy(out.data(), &magic, 4);
    std::memcpy(out.data() + 4, &length, 4);
    return out + xml + '\0';
}

struct Case
{
    const char* name;
    std::string (*make)();
    StateText verdict;
};

inline const Case kCases[] = {
    // An internal entity of 40 KB used 35,000 times: 150 KB that a reader expands to 1.4 GB.
    {"entity expansion",
     []
     {
         return "<?xml version=\"1.0\"?><!DOCTYPE VRXT590 [<!ENTITY a \"" + std::string(40000, 'x') +
                "\">]><VRXT590 x=\"" + repeat("&a;", 35000) +
                "\"><PARAM id=\"delayA\" value=\"1234\"/></VRXT590>";
     },
     StateText::declaration},
    {"external entity",
     []
     {
         return std::string("<!DOCTYPE VRXT590 [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>") +
                "<VRXT590 x=\"&e;\"><PARAM id=\"delayA\" value=\"1234\"/></VRXT590>";
     },
     StateText::declaration},
    {"undeclared reference", [] { return ours("<X v=\"&e;\"/>"); }, StateText::unknownReference},
    // Each reference copies the value read so far: quadratic in their number.
    {"many references in one value", [] { return ours("<X v=\"" + repeat("&amp;", 200000) + "\"/>"); },
     StateText::tooManyReferences},
    {"many attributes on one element",
     []
     {
         std::string tag = "<X";
         for (int k = 0; k < 80000; ++k)
             tag += " a" + std::to_string(k) + "=\"\"";
         return ours(tag + "/>");
     },
     StateText::tooManyAttributes},
    // Every name goes into the framework's sorted name pool: quadratic in distinct names.
    {"many distinct names",
     []
     {
         std::string inner;
         for (int e = 0; e < 3000; ++e)
         {
             inner += "<E";
             for (int k = 0; k < Limits::maxAttributes; ++k)
                 inner += " n" + std::to_string(e * Limits::maxAttributes + k) + "=\"\"";
             inner += "/>";
         }
         return ours(inner);
     },
     StateText::tooManyNames},
    {"many elements", [] { return ours(repeat("<PARAM id=\"delayA\" value=\"5\"/>", 30000)); },
     StateText::tooManyElements},
    {"deep nesting", [] { return repeat("<VRXT590>", 100000); }, StateText::tooDeep},
    // The framework's reader loops for good on an instruction inside an element.
    {"instruction in an element", [] { return std::string("<VRXT590><??>7"); },
     StateText::instructionInElement},
    {"oversized", [] { return oursPaddedTo("", Limits::maxBytes + 1); }, StateText::tooLarge},

    // The largest documents still read, one per limit that bounds the work.
    {"largest accepted", [] { return oursPaddedTo("", Limits::maxBytes); }, StateText::accepted},
    {"long value with the most references",
     []
     {
         return ours("<X v=\"" + repeat(std::string(16000, 'x') + "&amp;", Limits::maxReferencesPerValue) +
                     "\"/>");
     },
     StateText::accepted},
    {"every limit at once",
     []
     {
         // As deep, as many elements, attributes and distinct names as allowed, in 1 MiB.
         std::string inner = repeat("<D>", Limits::maxDepth - 1);
         const int elements = Limits::maxElements - 3 - (Limits::maxDepth - 1);
         for (int e = 0; e < elements; ++e)
         {
             inner += "<E" + std::to_string(e % 8);
             for (int k = 0; k < Limits::maxAttributes; ++k)
                 inner += " n" + std::to_string((e * Limits::maxAttributes + k) % (Limits::maxNames - 16)) +
                          "=\"&amp;\"";
             inner += "/>";
         }
         inner += repeat("</D>", Limits::maxDepth - 1);
         return oursPaddedTo(inner, Limits::maxBytes);
     },
     StateText::accepted},
};
} // namespace hostileStates
