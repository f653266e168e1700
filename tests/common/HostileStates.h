#pragma once

#include "processor/StateReader.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

// Saved-state documents built to make an XML reader do far more work than their size suggests,
// or to make two readers disagree, one per class of attack, each with the answer the plug-in
// gives it; and the largest documents the plug-in still takes. Shared by the tests and the
// benchmark that times them.
namespace hostileStates
{
using vrxt590::StateRefusal;
using Limits = vrxt590::StateLimits;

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
    StateRefusal verdict;
};

// `n` attributes named a0, a1, ...
inline std::string manyAttributes(int n, char quote = '"')
{
    std::string attributes;
    for (int k = 0; k < n; ++k)
        attributes += " a" + std::to_string(k) + "=" + quote + quote;
    return attributes;
}

// `markup` where a reader that ends a comment on the first "-->" it finds, even inside the
// comment's own opening, takes it for an attribute value, and one that does not sees markup.
inline std::string behindAComment(const std::string& opening, const std::string& markup)
{
    return opening + " <X a=\" --> " + markup + " \"/>";
}

// A binary attribute of the framework's tree format whose size field says `size`.
inline std::string binaryAttribute(const std::string& size)
{
    return " base64:b=\"" + size + ".AAAA\"";
}

inline const Case kCases[] = {
    // An internal entity of 40 KB used 35,000 times: 150 KB that a reader expands to 1.4 GB.
    {"entity expansion",
     []
     {
         return "<?xml version=\"1.0\"?><!DOCTYPE VRXT590 [<!ENTITY a \"" + std::string(40000, 'x') +
                "\">]><VRXT590 x=\"" + repeat("&a;", 35000) +
                "\"><PARAM id=\"delayA\" value=\"1234\"/></VRXT590>";
     },
     StateRefusal::declaration},
    // The same declaration behind a comment that one reader ends at once and another does not.
    {"entity expansion behind a comment",
     []
     {
         return "<?xml version=\"1.0\"?><!--><!DOCTYPE VRXT590 [<!ENTITY a \"" + std::string(4000, 'x') +
                "\">]>--><VRXT590 x=\"" + repeat("&a;", 35000) + "\"/>";
     },
     StateRefusal::comment},
    {"external entity",
     []
     {
         return std::string("<!DOCTYPE VRXT590 [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>") +
                "<VRXT590 x=\"&e;\"><PARAM id=\"delayA\" value=\"1234\"/></VRXT590>";
     },
     StateRefusal::declaration},
    {"undeclared reference", [] { return ours("<X v=\"&e;\"/>"); }, StateRefusal::reference},
    // Each reference copies the value read so far in the framework's reader: quadratic there.
    {"many references in one value", [] { return ours("<X v=\"" + repeat("&amp;", 200000) + "\"/>"); },
     StateRefusal::none},
    {"many attributes on one element", [] { return ours("<X" + manyAttributes(80000) + "/>"); },
     StateRefusal::tooManyAttributes},
    {"many attributes behind a comment",
     [] { return ours(behindAComment("<!-->", "<E" + manyAttributes(80000, '\'') + "/>")); },
     StateRefusal::comment},
    {"many elements", [] { return ours(repeat("<PARAM id=\"delayA\" value=\"5\"/>", 30000)); },
     StateRefusal::tooManyElements},
    {"deep nesting", [] { return repeat("<VRXT590>", 100000); }, StateRefusal::tooDeep},
    {"deep nesting behind a comment", [] { return ours(behindAComment("<!-->", repeat("<E>", 130000))); },
     StateRefusal::comment},
    // The framework's reader loops for good on an instruction inside an element.
    {"instruction in an element", [] { return std::string("<VRXT590><?\?>7"); }, StateRefusal::instruction},
    {"instruction behind a comment", [] { return ours(behindAComment("<!-->", "<?\?>")); },
     StateRefusal::comment},
    {"instruction behind a short comment", [] { return ours(behindAComment("<!--->", "<?\?>")); },
     StateRefusal::comment},
    // A name with a character one reader allows in names and another ends them on.
    {"instruction in a value after a strange name", [] { return ours("<X a!b=\"<?\?>\"/>"); },
     StateRefusal::malformedTag},
    {"instruction after a strange name", [] { return std::string("<VRXT590 X!=\"\"><?\?>7</VRXT590>"); },
     StateRefusal::malformedTag},
    // Binary attributes carry a size the framework's tree reader allocates before it looks.
    {"binary attribute of size -1", [] { return ours("<X" + binaryAttribute("-1") + "/>"); },
     StateRefusal::binaryAttribute},
    {"binary attribute of size 4294967295", [] { return ours("<X" + binaryAttribute("4294967295") + "/>"); },
     StateRefusal::binaryAttribute},
    {"binary attributes of size 2147483647",
     []
     {
         std::string tag = "<PARAM id=\"delayA\" value=\"1\"";
         for (int k = 0; k < 12; ++k)
             tag += " base64:b" + std::to_string(k) + "=\"2147483647.AAAA\"";
         return ours(tag + "/>");
     },
     StateRefusal::binaryAttribute},
    {"oversized", [] { return oursPaddedTo("", Limits::maxBytes + 1); }, StateRefusal::tooLarge},

    // The largest documents still read, one per limit that bounds the work.
    {"largest accepted", [] { return oursPaddedTo("", Limits::maxBytes); }, StateRefusal::none},
    {"every limit at once",
     []
     {
         // As deep, as many elements and attributes as allowed, in 1 MiB.
         std::string inner = repeat("<D>", Limits::maxDepth - 1);
         const int elements = Limits::maxElements - 3 - (Limits::maxDepth - 1);
         for (int e = 0; e < elements; ++e)
         {
             inner += "<E" + std::to_string(e % 8);
             for (int k = 0; k < Limits::maxAttributes; ++k)
                 inner += " n" + std::to_string(k) + "=\"&amp;\"";
             inner += "/>";
         }
         inner += repeat("</D>", Limits::maxDepth - 1);
         return oursPaddedTo(inner, Limits::maxBytes);
     },
     StateRefusal::none},
};

// The largest ordinary document: how long any answer may take is measured against it.
inline const Case& largestOrdinary()
{
    return kCases[std::size(kCases) - 2];
}
} // namespace hostileStates
