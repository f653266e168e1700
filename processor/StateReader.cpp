/*
 * Turns a saved block of bytes into parameter values, keypad memories and editor settings, or into
 * a refusal with its reason. readStateBlock checks the binary header and cuts out the text, then
 * readStateText runs a Reader over it in one forward pass. The Reader moves a single cursor from
 * tag to tag and keeps a stack of open elements; an element's place in that stack gives it a role,
 * and the role decides which of its attributes are stored. Unknown elements and attributes are
 * dropped but must still be well formed. The first broken rule ends the pass, and nothing gathered
 * up to then is handed out.
 */
#include "processor/StateReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vrxt590
{
namespace
{
namespace names = stateNames;
using L = StateLimits;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are ASCII only. A byte of a longer UTF-8 sequence ends a name or keeps it from starting,
// and the tag around it is then refused as malformed.
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;)
    {
        const unsigned c = s[i];
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        // The lead byte gives the number of bytes that follow. 0xc0 and 0xc1 could only begin
        // overlong forms, so they fall through to the refusal along with stray continuation bytes
        // and anything above 0xf4.
        int extra = 0;
        unsigned low = 0x80, high = 0xbf; // range of the second byte
        if (c >= 0xc2 && c <= 0xdf)
            extra = 1;
        else if (c >= 0xe0 && c <= 0xef)
        {
            extra = 2;
            // After 0xe0 a second byte below 0xa0 would spell a code under U+0800, which fits in
            // two bytes; after 0xed one above 0x9f would spell a surrogate.
            low = c == 0xe0 ? 0xa0 : 0x80;
            high = c == 0xed ? 0x9f : 0xbf;
        }
        else if (c >= 0xf0 && c <= 0xf4)
        {
            extra = 3;
            // The same idea for four bytes: 0xf0 needs at least 0x90 to reach U+10000, and 0xf4
            // may not pass 0x8f, which ends at U+10FFFF.
            low = c == 0xf0 ? 0x90 : 0x80;
            high = c == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;
        // The length test stands first, so a sequence cut off by the end of the text is refused
        // before its missing bytes are read.
        if (n - i <= (std::size_t) extra || s[i + 1] < low || s[i + 1] > high)
            return false;
        for (int k = 2; k <= extra; ++k)
            if ((s[i + (std::size_t) k] & 0xc0) != 0x80)
                return false;
        i += (std::size_t) extra + 1;
    }
    return true;
}

} // namespace

// Parses a number independently of the locale and needs the whole text, apart from outer white
// space, to be used up: " 12.5 " gives 12.5, while "12.5x", "+5", "inf", "1e999" and an empty text
// give NaN. Callers take NaN to mean present but not a number.
double readStateNumber(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end || !std::isfinite(value))
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

namespace
{
// What an element is to us, by where it stands.
enum class Role
{
    root,
    param,
    stores,  // the first STORES under the root
    keypad,  // one of its first two children
    memory,  // one of a keypad's first nine children
    ignored, // read for its form only, then dropped
};

// Which attribute of a kept element an attribute name is, if any.
enum class Field
{
    none,
    id,
    value,
    preset,
    uiWidth,
    current,
    delayFirst,
    delaySecond,
    pitchFirst,
    pitchSecond,
};

// The same attribute name can matter in one role and not in another, so both are needed.
// Field::none means that the attribute is checked for form and its value thrown away.
Field fieldOf(Role role, std::string_view name)
{
    switch (role)
    {
    case Role::param:
        return name == names::kId ? Field::id : name == names::kValue ? Field::value : Field::none;
    case Role::stores:
        return name == names::kPreset    ? Field::preset
               : name == names::kUiWidth ? Field::uiWidth
                                         : Field::none;
    case Role::keypad:
        return name == names::kCurrent ? Field::current : Field::none;
    case Role::memory:
        return name == names::kDelayFirst    ? Field::delayFirst
               : name == names::kDelaySecond ? Field::delaySecond
               : name == names::kPitchFirst  ? Field::pitchFirst
               : name == names::kPitchSecond ? Field::pitchSecond
                                             : Field::none;
    case Role::root:
    case Role::ignored:
        return Field::none;
    }
    return Field::none;
}

// The name is a view into the text being read, not a copy. The count covers children of every
// name, since keypads and memories are told apart by position.
struct OpenElement
{
    std::string_view name;
    Role role;
    int children;
};

// Good for one run: the cursor, the stack and the result are not reset. It holds only views of the
// text and the root tag, so both must outlive it.
class Reader
{
public:
    Reader(std::string_view t, std::string_view root) : text(t), rootTag(root) {}

    StateRead run()
    {
        // Tested before anything scans the text, so the work done on one block has an upper limit.
        if (text.size() > L::maxBytes)
            return refuse(StateRefusal::tooLarge);
        if (!isValidUtf8(text))
            return refuse(StateRefusal::badUtf8);
        // "<?xml" counts as the declaration only at the very first byte and when a space or '?'
        // follows. "<?xml-stylesheet" goes on to the loop and is refused there as an instruction.
        if (text.compare(0, 5, "<?xml") == 0 && text.size() > 5 && (isSpace(text[5]) || text[5] == '?'))
        {
            // The declaration: its content is not ours to check, only where it ends.
            const auto end = text.find("?>", 5);
            if (end == std::string_view::npos)
                return refuse(StateRefusal::instruction);
            // The search starts right after "<?xml", so the shortest form "<?xml?>" is found too;
            // the cursor moves past both closing characters.
            i = end + 2;
        }
        bool rootDone = false;
        for (;;)
        {
            while (i < text.size() && isSpace(text[i]))
                ++i;
            // Running out of text is success only once the root has closed. An empty text, or one
            // with elements still open, ends up here as noRoot.
            if (i == text.size())
                return rootDone ? std::move(result) : refuse(StateRefusal::noRoot);
            const auto at = text.substr(i);
            StateRefusal verdict = StateRefusal::none;
            // Order matters here: the comment and CDATA openers also begin with "<!", so they are
            // tested before it. All the markup that is never accepted comes before the rootDone
            // test and thus keeps its own reason even after the root.
            if (at[0] != '<')
                verdict = StateRefusal::text;
            else if (at.compare(0, 4, "<!--") == 0)
                verdict = StateRefusal::comment;
            else if (at.compare(0, 9, "<![CDATA[") == 0)
                verdict = StateRefusal::characterData;
            else if (at.compare(0, 2, "<!") == 0)
                verdict = StateRefusal::declaration;
            else if (at.compare(0, 2, "<?") == 0)
                verdict = StateRefusal::instruction;
            else if (rootDone)
                verdict = StateRefusal::afterRoot;
            else if (at.compare(0, 2, "</") == 0)
                verdict = readEndTag();
            else
                verdict = readStartTag();
            if (verdict != StateRefusal::none)
                return refuse(verdict);
            // An end tag at depth 0 is refused, so depth 0 after an accepted tag means the root
            // has just closed, or was written as an empty element.
            rootDone = depth == 0;
        }
    }

private:
    std::string_view text;
    std::string_view rootTag;
    std::size_t i = 0;
    // Entries 0 to depth - 1 are the open elements, the innermost last; what lies beyond them is
    // stale.
    std::array<OpenElement, L::maxDepth> open{};
    int depth = 0;
    int elements = 0;
    StateRead result;

    // Builds a new StateRead instead of marking the member, so parameters and stores collected
    // before the fault do not leak out. The offset is the cursor's place in the text, counted
    // without the binary header.
    StateRead refuse(StateRefusal why)
    {
        StateRead refused;
        refused.refusal = why;
        refused.offset = i;
        return refused;
    }

    // Returns an empty view, with the cursor unmoved, when no name starts here; the callers turn
    // that into a malformed tag.
    std::string_view readName()
    {
        const auto start = i;
        if (i < text.size() && isNameStart(text[i]))
            while (++i < text.size() && isNameChar(text[i]))
            {
            }
        return text.substr(start, i - start);
    }

    StateRefusal readEndTag()
    {
        i += 2;
        const auto name = readName();
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (name.empty() || i == text.size() || text[i] != '>')
            return StateRefusal::malformedTag;
        // An end tag has to match the innermost open element, so "<A><B></A>" is refused at
        // "</A>". The depth test guards the index.
        if (depth == 0 || open[(std::size_t) depth - 1].name != name)
            return StateRefusal::mismatchedEnd;
        ++i;
        --depth;
        return StateRefusal::none;
    }

    // Does more than look up a role: it counts the child in its parent and creates the slot in the
    // result that keep will fill. It must therefore run exactly once for each start tag, before
    // the attributes are read.
    Role roleOfNewChild(std::string_view name)
    {
        if (depth == 0)
            return Role::root;
        auto& parent = open[(std::size_t) depth - 1];
        const int position = parent.children++;
        switch (parent.role)
        {
        case Role::root:
            if (name == names::kParam)
                return Role::param;
            // Only the first STORES under the root gets a role. Later ones find the optional
            // already filled and are ignored with everything inside them.
            if (name == names::kStores && !result.state.stores)
            {
                result.state.stores.emplace();
                return Role::stores;
            }
            return Role::ignored;
        case Role::stores:
            // Keypads and memories count by position, whatever their names.
            if (position >= L::keypads)
                return Role::ignored;
            // The open keypad is always the last in the vector, because elements are added in
            // document order. This is what lets keep write through back().
            result.state.stores->keypads.emplace_back();
            return Role::keypad;
        case Role::keypad:
            if (position >= L::memories)
                return Role::ignored;
            result.state.stores->keypads.back().memories.emplace_back();
            return Role::memory;
        case Role::param:
        case Role::memory:
        case Role::ignored:
            // Being ignored is inherited: whatever sits inside such an element, or inside a
            // parameter or memory, is ignored as well, even if it bears a known name.
            return Role::ignored;
        }
        return Role::ignored;
    }

    // Reads one start tag with its attributes. An element written with "/>" is finished here,
    // while any other is pushed on the stack for its end tag to close.
    StateRefusal readStartTag()
    {
        // Ignored elements count too, so the limit bounds the whole text and not just what is
        // kept.
        if (++elements > L::maxElements)
            return StateRefusal::tooManyElements;
        ++i; // '<'
        const auto name = readName();
        if (name.empty())
            return StateRefusal::malformedTag;
        if (name.size() > L::maxNameLength)
            return StateRefusal::longName;
        if (depth == 0 && name != rootTag)
            return StateRefusal::notOurs;
        const Role role = roleOfNewChild(name);

        std::array<std::string_view, L::maxAttributes> names{};
        int attributes = 0;
        // Gathered on the side and stored only when the tag ends, so the ID and the value may come
        // in either order.
        SavedParam param;
        for (;;)
        {
            const auto before = i;
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i == text.size())
                return StateRefusal::malformedTag;
            const bool empty = text.compare(i, 2, "/>") == 0;
            if (empty || text[i] == '>')
            {
                i += empty ? 2 : 1;
                // A parameter whose ID is missing, empty or too long is left out without refusing
                // the block.
                if (role == Role::param && !param.id.empty())
                    result.state.params.push_back(std::move(param));
                if (empty)
                    return StateRefusal::none;
                // Only an element that stays open needs a stack entry. At full depth "<A/>" still
                // passes, while "<A>" is refused before it could be written past the array.
                if (depth == L::maxDepth)
                    return StateRefusal::tooDeep;
                open[(std::size_t) depth++] = {name, role, 0};
                return StateRefusal::none;
            }
            // After a closing quote the cursor has not moved unless there was white space, so
            // a="1"b="2" is refused at b.
            if (i == before) // attributes are set apart by white space
                return StateRefusal::malformedTag;

            const auto attribute = readName();
            if (attribute.empty())
                return StateRefusal::malformedTag;
            if (attribute.size() > L::maxNameLength)
                return StateRefusal::longName;
            // The framework's tree reader takes such attributes for binary data with a size of
            // its own; our writer never makes them.
            if (attribute.compare(0, 7, "base64:") == 0)
                return StateRefusal::binaryAttribute;
            // Comes before the name is stored, which keeps the index below inside the array.
            if (attributes == L::maxAttributes)
                return StateRefusal::tooManyAttributes;
            // Applies to attributes we do not keep as well. The search is linear, over no more
            // than maxAttributes names.
            for (int k = 0; k < attributes; ++k)
                if (names[(std::size_t) k] == attribute)
                    return StateRefusal::repeatedAttribute;
            names[(std::size_t) attributes++] = attribute;

            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i == text.size() || text[i] != '=')
                return StateRefusal::malformedTag;
            ++i;
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i == text.size() || (text[i] != '"' && text[i] != '\''))
                return StateRefusal::malformedTag;

            const Field field = fieldOf(role, attribute);
            std::string value;
            bool fits = true;
            if (const auto verdict = readValue(field != Field::none, value, fits);
                verdict != StateRefusal::none)
                return verdict;
            if (field != Field::none)
                keep(field, value, fits, param);
        }
    }

    // An attribute value, its references decoded into `value` when it is kept and not longer
    // than any value of ours can be.
    StateRefusal readValue(bool kept, std::string& value, bool& fits)
    {
        // The caller has checked that a quote stands here. The value ends at the same kind of
        // quote, so the other kind may appear inside it.
        const char quote = text[i++];
        // One buffer serves both IDs and numbers, hence the larger limit; keep tests an ID against
        // its own length afterwards.
        const std::size_t limit = std::max(L::maxIdLength, L::maxNumberLength);
        for (;;)
        {
            if (i == text.size())
                return StateRefusal::malformedTag;
            const char c = text[i];
            if (c == quote)
            {
                ++i;
                return StateRefusal::none;
            }
            // A bare '<' is not allowed inside an XML attribute value; a bare '>' is, and passes
            // as an ordinary character.
            if (c == '<')
                return StateRefusal::malformedTag;
            char decoded[4];
            std::size_t length = 1;
            if (c == '&')
            {
                if (!readReference(decoded, length))
                    return StateRefusal::reference;
            }
            else
            {
                decoded[0] = c;
                ++i;
            }
            // Once a value is too long the scan goes on to its closing quote, so form errors
            // further along still count, but nothing more is stored.
            if (kept && fits)
            {
                // A decoded character goes in whole or not at all, so a reference is not cut in
                // the middle of its UTF-8 bytes.
                if (value.size() + length > limit)
                    fits = false;
                else
                    value.append(decoded, length);
            }
        }
    }

    // The five predefined names and numeric references to a Unicode scalar value, as UTF-8.
    bool readReference(char* out, std::size_t& length)
    {
        ++i; // '&'
        static constexpr struct
        {
            std::string_view name;
            char c;
        } named[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
        // The semicolon is part of each name, so "&amp" without one does not match. Any other
        // named reference, such as "&nbsp;", fails at the '#' test below.
        for (const auto& n : named)
            if (text.compare(i, n.name.size(), n.name) == 0)
            {
                i += n.name.size();
                out[0] = n.c;
                length = 1;
                return true;
            }
        if (i == text.size() || text[i] != '#')
            return false;
        ++i;
        const bool hex = i < text.size() && text[i] == 'x';
        i += hex ? 1 : 0;
        std::uint32_t code = 0;
        int digits = 0;
        for (; i < text.size() && text[i] != ';'; ++i, ++digits)
        {
            const int d = hex ? hexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
            // At most eight digits, leading zeros included. Eight hex digits just fill 32 bits and
            // eight decimal ones stay below them, so the code cannot wrap round before its range
            // is tested.
            if (d < 0 || digits == 8)
                return false;
            code = code * (hex ? 16u : 10u) + (std::uint32_t) d;
        }
        // Refuses a reference with no semicolon or no digits, the zero character, and codes that
        // are surrogates or lie above the Unicode range.
        if (i == text.size() || digits == 0 || code == 0 || code > 0x10ffff ||
            (code >= 0xd800 && code <= 0xdfff))
            return false;
        ++i; // ';'
        // Spreads the code over one to four bytes, six bits in each byte after the first. "&#233;"
        // is 0xe9 and becomes 0xc3 0xa9; "&#x20AC;" takes the three-byte branch and becomes 0xe2
        // 0x82 0xac.
        if (code < 0x80)
            length = 1, out[0] = (char) code;
        else if (code < 0x800)
            length = 2, out[0] = (char) (0xc0 | (code >> 6)), out[1] = (char) (0x80 | (code & 0x3f));
        else if (code < 0x10000)
        {
            length = 3;
            out[0] = (char) (0xe0 | (code >> 12));
            out[1] = (char) (0x80 | ((code >> 6) & 0x3f));
            out[2] = (char) (0x80 | (code & 0x3f));
        }
        else
        {
            length = 4;
            out[0] = (char) (0xf0 | (code >> 18));
            out[1] = (char) (0x80 | ((code >> 12) & 0x3f));
            out[2] = (char) (0x80 | ((code >> 6) & 0x3f));
            out[3] = (char) (0x80 | (code & 0x3f));
        }
        return true;
    }

    // Writes one attribute into the element being read. Every stores, keypad and memory slot used
    // here was created by roleOfNewChild for this same tag, which is why the optional and back()
    // can be used without a test.
    void keep(Field field, const std::string& value, bool fits, SavedParam& param)
    {
        // An overlong number becomes NaN and not a missing value. The two differ on restore: a
        // parameter with no value takes its default, one with NaN reads as 0.
        const double number = fits ? readStateNumber(value) : std::numeric_limits<double>::quiet_NaN();
        auto& stores = result.state.stores;
        switch (field)
        {
        case Field::id:
            // An ID longer than any of ours names no parameter: the element is dropped.
            if (fits && value.size() <= L::maxIdLength)
                param.id = value;
            break;
        case Field::value:
            param.value = number;
            break;
        case Field::preset:
            stores->preset = number;
            break;
        case Field::uiWidth:
            stores->uiWidth = number;
            break;
        case Field::current:
            stores->keypads.back().current = number;
            break;
        case Field::delayFirst:
            stores->keypads.back().memories.back().delay[0] = number;
            break;
        case Field::delaySecond:
            stores->keypads.back().memories.back().delay[1] = number;
            break;
        case Field::pitchFirst:
            stores->keypads.back().memories.back().pitch[0] = number;
            break;
        case Field::pitchSecond:
            stores->keypads.back().memories.back().pitch[1] = number;
            break;
        case Field::none:
            break;
        }
    }
};
} // namespace

// Gives a short fixed phrase for each reason. The strings are literals, so the caller may hold the
// pointer and must not free it.
const char* describe(StateRefusal refusal)
{
    switch (refusal)
    {
    case StateRefusal::none:
        return "read";
    case StateRefusal::tooShort:
        return "too short for a saved state";
    case StateRefusal::wrongMagic:
        return "not a saved state (wrong header)";
    case StateRefusal::badLength:
        return "the header's length is zero";
    case StateRefusal::tooLarge:
        return "larger than any saved state";
    case StateRefusal::badUtf8:
        return "the text is not valid UTF-8";
    case StateRefusal::notOurs:
        return "the state of another plug-in";
    case StateRefusal::declaration:
        return "a markup declaration";
    case StateRefusal::comment:
        return "a comment";
    case StateRefusal::instruction:
        return "a processing instruction";
    case StateRefusal::characterData:
        return "a character data section";
    case StateRefusal::text:
        return "text outside a tag";
    case StateRefusal::reference:
        return "a reference that is not one of the predefined or numeric ones";
    case StateRefusal::malformedTag:
        return "a malformed tag";
    case StateRefusal::mismatchedEnd:
        return "an end tag that closes no open element";
    case StateRefusal::repeatedAttribute:
        return "an attribute repeated in one element";
    case StateRefusal::binaryAttribute:
        return "a binary attribute";
    case StateRefusal::tooDeep:
        return "elements nested too deeply";
    case StateRefusal::tooManyElements:
        return "too many elements";
    case StateRefusal::tooManyAttributes:
        return "too many attributes on one element";
    case StateRefusal::longName:
        return "a name longer than any of ours";
    case StateRefusal::noRoot:
        return "no complete root element";
    case StateRefusal::afterRoot:
        return "markup after the root element";
    }
    // Reached only by a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new reason gets no phrase.
    return "refused";
}

StateRead readStateBlock(const void* data, std::size_t size)
{
    StateRead refused;
    // A block that holds the header and nothing after it is too short as well, so at least one
    // byte of text follows from here on.
    if (data == nullptr || size <= kStateHeaderSize)
    {
        refused.refusal = StateRefusal::tooShort;
        return refused;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Puts a little-endian word together byte by byte, so neither the machine's byte order nor the
    // block's alignment matters. The bytes 01 02 00 00 give 1 + 2 * 256 = 513.
    auto word = [bytes](std::size_t at)
    {
        return (std::uint32_t) bytes[at] | (std::uint32_t) bytes[at + 1] << 8 |
               (std::uint32_t) bytes[at + 2] << 16 | (std::uint32_t) bytes[at + 3] << 24;
    };
    if (word(0) != kStateMagic)
    {
        refused.refusal = StateRefusal::wrongMagic;
        return refused;
    }
    const std::uint32_t length = word(4);
    if (length == 0)
    {
        refused.refusal = StateRefusal::badLength;
        return refused;
    }
    // A length beyond the block reads what is there; the text ends at its first zero byte.
    std::size_t textLength = std::min<std::size_t>(length, size - kStateHeaderSize);
    const char* text = reinterpret_cast<const char*>(bytes + kStateHeaderSize);
    // Only the first textLength bytes are searched. Without a zero byte the text runs to the end
    // of that span, so no terminator is needed.
    if (const void* zero = std::memchr(text, 0, textLength))
        textLength = (std::size_t)(static_cast<const char*>(zero) - text);
    return readStateText({text, textLength});
}

// Reads bare text without the binary header. Each call makes its own Reader, so calls share no
// state.
StateRead readStateText(std::string_view text, std::string_view rootTag)
{
    return Reader(text, rootTag).run();
}
} // namespace vrxt590
