#pragma once

#include "processor/StateVocabulary.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one reader of a saved state's bytes. A host hands us whatever a project file, a preset or
// another plug-in left there, so the block is read once, by this strict, bounded, iterative
// reader of exactly the document our writer makes: elements with attributes only, whitespace
// between them, an XML declaration in front. Everything it does not take is refused with a
// reason, in time linear in the block's size, before anything is applied. What it returns is
// what gets applied; the framework's XML and tree readers never see these bytes.
namespace vrxt590
{
struct StateLimits
{
    // Our documents are about 5 KB, 60 elements, 4 attributes per element and 4 levels deep;
    // each limit leaves wide room for newer versions.
    static constexpr std::size_t maxBytes = 1 << 20;
    static constexpr int maxElements = 4096;
    static constexpr int maxDepth = 32;
    static constexpr int maxAttributes = 16;
    static constexpr std::size_t maxNameLength = 256;
    // Longer values than these cannot be one of our IDs or numbers.
    static constexpr std::size_t maxIdLength = 64;
    static constexpr std::size_t maxNumberLength = 64;
    static constexpr int keypads = 2;
    static constexpr int memories = 9;
};

enum class StateRefusal
{
    none,
    tooShort,
    wrongMagic,
    badLength,
    tooLarge,
    badUtf8,
    notOurs, // the root element is another plug-in's
    declaration,
    comment,
    instruction,
    characterData,
    text,
    reference,
    malformedTag,
    mismatchedEnd,
    repeatedAttribute,
    binaryAttribute,
    tooDeep,
    tooManyElements,
    tooManyAttributes,
    longName,
    noRoot,
    afterRoot,
};

// One line saying why a block was refused.
const char* describe(StateRefusal refusal);

// An attribute as read: absent, or present with its number (NaN when the text is not a number).
using StateNumber = std::optional<double>;

struct SavedParam
{
    std::string id;
    StateNumber value;
};

struct SavedMemory
{
    StateNumber delay[2], pitch[2];
};

struct SavedKeypad
{
    StateNumber current;
    std::vector<SavedMemory> memories; // the first nine children, whatever their names
};

struct SavedStores
{
    StateNumber preset, uiWidth;
    std::vector<SavedKeypad> keypads; // the first two children, whatever their names
};

struct SavedState
{
    std::vector<SavedParam> params;    // each ID once: the first PARAM naming it
    std::optional<SavedStores> stores; // the first STORES
};

struct StateRead
{
    StateRefusal refusal = StateRefusal::none;
    std::size_t offset = 0; // where in the text the refusal was found
    SavedState state;
};

// The framework's binary wrapper of an XML document: magic, length, text, terminating zero.
constexpr unsigned kStateMagic = 0x21324356;
constexpr std::size_t kStateHeaderSize = 8;

// A number as the reader reads one: the whole text (white space around it aside) in decimal or
// exponent form, finite; NaN for anything else.
double readStateNumber(std::string_view text);

// Reads a whole block as the host hands it over.
StateRead readStateBlock(const void* data, std::size_t size);

// Reads the document text alone; `rootTag` is the only root it takes.
StateRead readStateText(std::string_view text, std::string_view rootTag = stateNames::kRoot);
} // namespace vrxt590
