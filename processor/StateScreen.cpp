/*
 * Walks the text once with one cursor and answers with the first bound or form it breaks, building
 * no tree. run() looks at the characters under the cursor and hands over to a skip,
 * readReference() or readStartTag(), each leaving the cursor after what it consumed. The element
 * and name counts only grow, so one Scanner serves one text. Acceptance does not mean well-formed:
 * end tags are not matched with start tags, and an unterminated comment simply ends the scan, so
 * the parser still has to judge the text.
 */
#include "processor/StateScreen.h"

#include <algorithm>
#include <unordered_set>

namespace vrxt590
{
namespace
{
using L = StateTextLimits;

// The four characters XML counts as white space. std::isspace would also take vertical tab and
// form feed, and depends on the locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A tail shorter than the prefix compares unequal, so no length check is needed; `at` may equal
// text.size() but not exceed it, or compare() throws.
bool startsWith(std::string_view text, size_t at, std::string_view prefix)
{
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Only the text is folded, so the prefix must already be lower case. `at` must not exceed
// text.size(), or the unsigned subtraction wraps round.
bool startsWithIgnoringCase(std::string_view text, size_t at, std::string_view lowerPrefix)
{
    if (text.size() - at < lowerPrefix.size())
        return false;
    for (size_t k = 0; k < lowerPrefix.size(); ++k)
    {
        char c = text[at + k];
        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');
        if (c != lowerPrefix[k])
            return false;
    }
    return true;
}

class Scanner
{
public:
    explicit Scanner(std::string_view t) : text(t) {}

    StateText run()
    {
        // Comes first so that all later work is bounded; a text of exactly maxBytes still passes.
        if (text.size() > L::maxBytes)
            return StateText::tooLarge;
        while (i < text.size())
        {
            // Order matters below: comments and CDATA are tested before the bare "<!", which would
            // refuse them as declarations, and the start tag comes last because it takes whatever
            // '<' is left.
            const char c = text[i];
            if (c == '&')
            {
                if (!readReference())
                    return StateText::unknownReference;
            }
            else if (c != '<')
                i = std::min(text.find_first_of("<&", i), text.size());
            else if (startsWith(text, i, "<!--"))
                skipPast("-->");
            else if (startsWith(text, i, "<![CDATA["))
            {
                // Each section becomes a node of its own, like an element.
                if (++elements > L::maxElements)
                    return StateText::tooManyElements;
                skipPast("]]>");
            }
            else if (startsWith(text, i, "<!"))
                return StateText::declaration;
            else if (startsWith(text, i, "<?"))
            {
                // The framework's reader never returns from an instruction met inside an element:
                // it skips it as white space, then rolls back to read text and finds it again.
                if (elements > 0)
                    return StateText::instructionInElement;
                skipPast("?>");
            }
            else if (startsWith(text, i, "</"))
            {
                // Held at zero so that stray end tags cannot earn extra nesting: at -100, 132 open
                // levels would pass a limit of 32.
                depth = std::max(0, depth - 1);
                skipPast(">");
            }
            else if (const auto verdict = readStartTag(); verdict != StateText::accepted)
                return verdict;
        }
        return StateText::accepted;
    }

private:
    std::string_view text;
    size_t i = 0;
    int depth = 0;
    int elements = 0;
    // Views into the scanned text, not copies, so the text must outlive the scanner.
    std::unordered_set<std::string_view> names;

    // Without a terminator the cursor goes to the end of the text, which also ends the loop in
    // run().
    void skipPast(std::string_view terminator)
    {
        const auto found = text.find(terminator, i);
        i = found == std::string_view::npos ? text.size() : found + terminator.size();
    }

    void skipSpace()
    {
        while (i < text.size() && isSpace(text[i]))
            ++i;
    }

    // Returns an empty view, with the cursor unmoved, when it starts on a delimiter or at the end.
    // Callers must treat that as an error, or their loops would stop advancing.
    std::string_view readName()
    {
        const auto start = i;
        while (i < text.size())
        {
            const char c = text[i];
            if (isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' ||
                c == '&')
                break;
            ++i;
        }
        return text.substr(start, i - start);
    }

    // Element and attribute names share one set and repeats add nothing, so <E E=""> counts once.
    // False comes with the 257th distinct name.
    bool addName(std::string_view name)
    {
        names.insert(name);
        return (int) names.size() <= L::maxNames;
    }

    // Only the forms the framework reads without a document type: the five predefined names
    // (it compares them ignoring case) and numeric references to a Unicode scalar value, whole
    // up to their semicolon. Anything else it would look up in a declaration, or read past the
    // end of an attribute value.
    bool readReference()
    {
        ++i; // '&'
        for (const std::string_view name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
            if (startsWithIgnoringCase(text, i, name))
            {
                i += name.size();
                return true;
            }
        if (i >= text.size() || text[i] != '#')
            return false;
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        i += hex ? 1 : 0;
        // The digit caps keep `code` far from overflow: 8 hexadecimal digits fit in 32 bits and 12
        // decimal ones stay below 10^12. Leading zeros count towards the cap.
        const int maxDigits = hex ? 8 : 12;
        long long code = 0;
        int digits = 0;
        for (; i < text.size() && text[i] != ';'; ++i, ++digits)
        {
            const int d = hex ? hexValue(text[i]) : (isDigit(text[i]) ? text[i] - '0' : -1);
            if (d < 0 || digits == maxDigits)
                return false;
            code = code * (hex ? 16 : 10) + d;
        }
        // Refuses a reference cut off by the end of the text, and "&#;", which has no digits.
        if (i >= text.size() || digits == 0)
            return false;
        ++i; // ';'
        // "&#x41;" gives 4 * 16 + 1 = 65 and passes; zero, surrogates such as "&#xD800;" and
        // values above 0x10ffff do not.
        return code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    }

    StateText readStartTag()
    {
        if (++elements > L::maxElements)
            return StateText::tooManyElements;
        ++i; // '<'
        const auto tag = readName();
        if (tag.empty())
            return StateText::malformedTag;
        if (!addName(tag))
            return StateText::tooManyNames;
        for (int attributes = 0;;)
        {
            skipSpace();
            if (i >= text.size())
                return StateText::malformedTag;
            if (startsWith(text, i, "/>"))
            {
                i += 2;
                return StateText::accepted;
            }
            if (text[i] == '>')
            {
                ++i;
                // Only a tag left open adds a level, so a self-closing element may still sit
                // inside the 32nd.
                return ++depth > L::maxDepth ? StateText::tooDeep : StateText::accepted;
            }
            const auto name = readName();
            if (name.empty())
                return StateText::malformedTag;
            if (++attributes > L::maxAttributes)
                return StateText::tooManyAttributes;
            if (!addName(name))
                return StateText::tooManyNames;
            skipSpace();
            if (i >= text.size() || text[i] != '=')
                return StateText::malformedTag;
            ++i;
            skipSpace();
            if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
                return StateText::malformedTag;
            // Only the same quote character ends the value; the other kind, '<' and '>' are passed
            // over as text.
            const char quote = text[i++];
            // The framework grows an attribute value by copying it whole for every reference in
            // it, so their number per value is what keeps the parse linear.
            for (int references = 0; i < text.size() && text[i] != quote;)
            {
                if (text[i] != '&')
                    ++i;
                else if (++references > L::maxReferencesPerValue)
                    return StateText::tooManyReferences;
                else if (!readReference())
                    return StateText::unknownReference;
            }
            // The loop above stops at the closing quote or at the end of the text; only the first
            // is a finished value.
            if (i >= text.size())
                return StateText::malformedTag;
            ++i; // closing quote
        }
    }
};
} // namespace

StateText screenStateText(std::string_view text)
{
    return Scanner(text).run();
}
} // namespace vrxt590
