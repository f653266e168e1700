#pragma once

#include <cstddef>
#include <string_view>

// A saved state's XML text is checked before the framework parses it. The framework's reader
// expands entities declared in the document, recurses per nesting level, loops forever on some
// processing instructions, and does work that grows with the square of an element's attribute
// count, of the references in one attribute value and of the distinct names in a document. Our
// own documents use none of that, so anything outside these bounds is refused in one linear
// pass, and what passes is parsed in time linear in its size.
namespace vrxt590
{
struct StateTextLimits
{
    // Our documents are about 5 KB, 60 elements, 4 attributes per element, 16 distinct names,
    // 4 levels deep and without references; each limit leaves wide room for newer versions.
    static constexpr std::size_t maxBytes = 1 << 20;
    static constexpr int maxElements = 4096;
    static constexpr int maxDepth = 32;
    static constexpr int maxAttributes = 16;
    static constexpr int maxNames = 256;
    static constexpr int maxReferencesPerValue = 16;
};

enum class StateText
{
    accepted,
    tooLarge,
    declaration,          // a document type, entity or other markup declaration
    unknownReference,     // a named reference other than the five XML predefines
    tooManyReferences,    // in one attribute value
    instructionInElement, // a processing instruction after the root element starts
    tooDeep,
    tooManyElements,
    tooManyAttributes, // on one element
    tooManyNames,      // distinct element and attribute names in the document
    malformedTag,
};

StateText screenStateText(std::string_view text);
} // namespace vrxt590
