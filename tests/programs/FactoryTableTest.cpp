// SPDX-License-Identifier: GPL-3.0-or-later
// The factory program table: order, names, counts, ranges and steps, and what each category is
// made of.
#include "processor/FactoryPresets.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Hands back the library's own list by reference, not a copy, so the pointers that inCategory
// takes into it stay good after the call.
const std::vector<FactoryPreset>& table()
{
    return factoryPresetTable();
}

// The numbers double as subscripts of the routing counts further down: in {78, 45, 33, 45} the 78
// belongs to kPar and the last 45 to kPing.
constexpr int kPar = 0, kSeries = 1, kCross = 2, kPing = 3;

// Scans the whole table and keeps table order. The category is compared as text and must match
// exactly; a name that matches nothing gives an empty list, and a loop over that checks nothing.
std::vector<const FactoryPreset*> inCategory(const char* category)
{
    std::vector<const FactoryPreset*> out;
    // The loop variable has to be a reference: its address is stored, and a copy would be gone
    // after each pass.
    for (const auto& p : table())
        if (std::strcmp(p.category, category) == 0)
            out.push_back(&p);
    return out;
}

// Calls f(unit, channel) for each of a program's four channels.
void forEachChannel(const FactoryPreset& p, const std::function<void(const vrxt590::UnitParams&, int)>& f)
{
    for (const auto& u : p.settings.unit)
        for (int k = 0; k < 2; ++k)
            f(u, k);
}

int countChannels(const std::vector<const FactoryPreset*>& programs,
                  const std::function<bool(const vrxt590::UnitParams&, int)>& test)
{
    int n = 0;
    for (const auto* p : programs)
        forEachChannel(*p, [&](const vrxt590::UnitParams& u, int k) { n += test(u, k) ? 1 : 0; });
    return n;
}

int countUnits(const std::vector<const FactoryPreset*>& programs,
               const std::function<bool(const vrxt590::UnitParams&)>& test)
{
    int n = 0;
    for (const auto* p : programs)
        for (const auto& u : p->settings.unit)
            n += test(u) ? 1 : 0;
    return n;
}

bool isPitched(const vrxt590::UnitParams& u, int k)
{
    return u.pitch[k] != 1.0;
}

// Nearest whole number of equal-tempered semitones, or 99 when the ratio is not one.
int semitonesOf(double ratio)
{
    // Rounds to the nearest semitone, then turns it back into a ratio to see how far off it was.
    // 1.498 gives about 6.997, so 7, whose ratio 1.4983 is 0.0003 away and passes. 1.5 also rounds
    // to 7 but is 0.0017 away, so it gives 99. The 0.0006 leaves room for ratios rounded to three
    // decimals, which are off by up to 0.0005.
    const double n = std::round(12.0 * std::log2(ratio));
    return std::fabs(ratio - std::pow(2.0, n / 12.0)) <= 0.0006 ? (int) n : 99;
}

bool onGrid(double value, double step, double tolerance)
{
    const double steps = value / step;
    return std::fabs(steps - std::round(steps)) < tolerance;
}

// --- Program list ------------------------------------------------------------------------------

struct CategoryNames
{
    const char* category;
    std::vector<const char*> names;
};

// Flattened from top to bottom, this list gives each program its number: INIT is 0, SIGNATURE
// takes 1 to 16, ARPEGGIO starts at 17. Moving, adding or removing a name shifts every later
// number, including the indexes in kFixedRows.
const std::vector<CategoryNames>& expectedNames()
{
    static const std::vector<CategoryNames> list = {
        {"INIT", {"INIT"}},
        {"SIGNATURE",
         {"STARFIELD", "GLASS WALLS", "CHORD ENGINE", "HALO CASCADE", "SPIRAL DOWN", "QUAD ROTOR",
          "CATHEDRAL 4", "NEON TRIADS", "TIME LENS", "GHOST CHOIR", "PRISM", "ORBITAL", "BLOOM",
          "FALLING STARS", "MIRROR HALL", "BRISKEL 4"}},
        {"ARPEGGIO",
         {"ARP MAJOR UP", "ARP MINOR UP", "ARP MAJ7",      "ARP MIN7 FALL", "ARP SUS BELL", "ARP FIFTHS",
          "ARP DOM7",     "ARP PENTA",    "ARP WHOLETONE", "ARP OCTAVES",   "ARP LYDIAN",   "ARP GLASS",
          "ARP SCALE DN", "ARP SHIMMER",  "ARP MINOR 9",   "ARP DORIAN",    "ARP AEOLIAN",  "ARP KOTO",
          "ARP POWER",    "ARP TRITONE",  "ARP CLUSTERS",  "ARP SWING",     "ARP FLOAT",    "ARP MUSICBOX",
          "ARP HARP UP",  "ARP SEVENTHS", "ARP NINTHS",    "ARP DREAM",     "ARP CASCADE",  "ARP BOUNCE"}},
        {"PITCH STAIRS", {"STAIRS UP 5TH", "STAIRS UP OCT", "STAIRS DOWN", "THIRDS STACK",  "SUB STAIRS",
                          "MAJOR LADDER",  "MINOR LADDER",  "SUS LADDER",  "WHOLE STEPS",   "DETUNE STACK",
                          "FOURTHS WALL",  "OCT + FIFTH",   "DARK STAIRS", "BRIGHT STAIRS", "MICRO STAIRS",
                          "TRITONE DROP",  "CHIPMUNK LAD",  "MONSTER LAD", "HYMN STAIRS",   "GLITTER LAD"}},
        {"QUAD SPACE", {"MOVING WALLS", "SMALL ROOM 4", "CORRIDOR",      "BIG HALL TAPS", "DIFFUSE 4",
                        "SPREAD 4",     "DARK TUNNEL",  "BRIGHT ROOM",   "SPIN ROOM",     "CANYON",
                        "STAIRWELL",    "METAL BOX",    "AMBIENT WASH",  "BRISKEL ROOM",  "PLATE OF 4",
                        "CAVE",         "ARENA",        "GLASS DOME",    "DRUM ROOM 4",   "SILO",
                        "TILED HALL",   "VAST",         "INFINITE ROOM", "MIRROR BOX",    "STEREO FIELD"}},
        {"MOVEMENT", {"QUAD FLANGE", "JET STREAM",  "ROTARY",       "SEASICK",      "ENSEMBLE",
                      "SYNC SWIRL",  "WARBLE ECHO", "TAPE WOW",     "TREMBLE",      "DRIFTER",
                      "ROTHEL SLOW", "ROTHEL FAST", "UNDERWATER",   "PHASE ORBIT",  "VIBE 4",
                      "BREATHING",   "WOBBLE DUB",  "SHIMMER CHOR", "SPACE CHORUS", "BARBER POLE"}},
        {"RHYTHM",
         {"QUAD 8THS", "GALLOP",      "3 3 2 GROOVE", "TRIPLET GRID",  "POLY 3 ON 4", "SWING TAPS",
          "CLAVE",     "DUB 4 8",     "ROLL 16THS",   "HALF TIME",     "90 DOTS",     "140 STEPPER",
          "MORSE 5 7", "TRAIN",       "BOUNCE BALL",  "FOUR ON FLOOR", "BREAKBEAT",   "HOUSE STABS",
          "AFRO 12 8", "TECHNO RAIN", "SHUFFLE",      "ODD 7 8",       "DOUBLE TIME", "ECHO MARCH"}},
        {"TEXTURE",
         {"COMB ORGAN", "STRING RES", "BIT GRIT 4", "TIME STRETCH", "SPECTRAL FALL", "SPECTRAL RISE",
          "ROBOT VOICE", "SCI FI", "HARMONIZER", "TALK BOX", "SHEPARD", "BELL TOWER", "TAPE STOP", "CRYSTALS",
          "52S SAMPLER"}},
        {"DUB FEEDBACK",
         {"RING ECHO", "SPACE DUB", "SHIMMER TAIL", "DOWN SPIRAL", "KING DOLMY", "SCIENTIST", "BLACK ARK",
          "SIREN", "STEPPERS DUB", "DEEP SPACE"}},
        {"S70 SINGLE", {"S70 ADT",     "S70 DOUBLER", "S70 SLAPBACK", "S70 STEREO SL", "S70 80S VOCAL",
                        "S70 CHORUS",  "S70 FLANGE",  "S70 HAAS",     "S70 TAPE ECHO", "S70 DOTTED 8",
                        "S70 QUARTER", "S70 VIBRATO", "S70 HARMONY",  "S70 OCT DOWN",  "S70 OCT UP",
                        "S70 FIFTHS",  "S70 PHASE",   "S70 SNARE",    "S70 PING PONG", "S70 PITCH SPR",
                        "S70 ROBOT",   "S70 SHIMMER", "S70 DUB",      "S70 BRISKEL",   "S70 LONG LOOP"}},
        {"CLASSIC QUAD",
         {"QUAD ADT", "STEREO SLAP", "QUAD SLAP", "80S VOCAL 4", "PITCH DOUBLE", "QUAD CHORUS", "PING PONG",
          "TWO BOX DUB", "SNARE SPACE", "DOUBLE SLAP", "MAJOR CHORD", "MINOR CHORD", "OCT STACK", "DETUNE 4",
          "WIDE DOUBLE"}},
    };
    return list;
}

TEST(FactoryProgramList, HoldsEveryProgramInOrderUnderItsCategory)
{
    // Holding std::string here makes the comparisons below compare text. With a plain character
    // pointer on both sides, EXPECT_EQ would compare addresses.
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& c : expectedNames())
        for (const char* name : c.names)
            expected.emplace_back(c.category, name);

    // The first check guards the list in this test, the second the table. Both stop the test on
    // failure, so the loop can't index past the end of a shorter table.
    ASSERT_EQ(expected.size(), 201u);
    ASSERT_EQ(table().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(table()[i].category, expected[i].first) << "program " << i;
        EXPECT_EQ(table()[i].name, expected[i].second) << "program " << i;
    }
}

TEST(FactoryProgramList, NamesAreShortUniqueAndDrawableOnThePanel)
{
    std::set<std::string> seen;
    for (const auto& p : table())
    {
        const std::string name = p.name;
        EXPECT_FALSE(name.empty());
        // Names such as "STAIRS UP 5TH" use all 13 characters.
        EXPECT_LE(name.size(), 13u) << name;
        // Only capitals, digits, space and plus pass; "OCT + FIFTH" is the name that needs the
        // plus. A lower-case letter or a hyphen fails.
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 +"), std::string::npos)
            << name;
        EXPECT_NE(name.front(), ' ') << name;
        EXPECT_NE(name.back(), ' ') << name;
        // insert reports false in second when the name is already in the set. Uniqueness holds
        // over the whole table, not per category, and the tempo test relies on it when it looks
        // programs up by name alone.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate " << name;
    }
}

// Instances are created on whatever thread the host likes, often several at once: the first
// calls, made together, must each see the whole list and the same one.
TEST(FactoryProgramList, TheListIsBuiltOnceWhenFirstAskedForFromManyThreads)
{
    constexpr int kThreads = 8;
    // Starting gate: each thread counts itself in and then waits for zero, so no thread asks for
    // the list before all eight are running.
    std::atomic<int> waiting{kThreads};
    // Sized before the threads start, so each thread writes only its own element and nothing is
    // reallocated under the others. That is why no lock is needed.
    std::vector<const std::vector<FactoryPreset>*> seen(kThreads);
    std::vector<size_t> sizes(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                // The decrement runs once, as the loop's first part; after that the thread only
                // polls and yields until the last one has arrived.
                for (--waiting; waiting.load() > 0;)
                    std::this_thread::yield();
                seen[(size_t) t] = &factoryPresetTable();
                sizes[(size_t) t] = seen[(size_t) t]->size();
            });
    // Joining comes before any read of seen and sizes, since it is what makes the threads' writes
    // visible here.
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_EQ(sizes[(size_t) t], 201u);
        // Equal addresses prove a single list; two separate lists with the same contents would
        // fail.
        EXPECT_EQ(seen[(size_t) t], seen[0]);
    }
}

// --- Values ---------------------------------------------------------------------------------------

TEST(FactoryProgramValues, EveryValueIsInsideItsRangeAndOnTheControlsStep)
{
    for (size_t i = 0; i < table().size(); ++i)
    {
        const auto& p = table()[i];
        SCOPED_TRACE(p.name);
        // The two oldest rows keep their four-decimal ratios; the pitch control snaps them.
        const bool fourDecimalRatios =
            std::strcmp(p.name, "STARFIELD") == 0 || std::strcmp(p.name, "ROTARY") == 0;

        EXPECT_GE(p.settings.routing, 0);
        EXPECT_LE(p.settings.routing, 3);
        for (const auto& u : p.settings.unit)
        {
            for (float knob : {u.in[0], u.in[1], u.regen[0], u.regen[1], u.speed, u.depth, u.output})
            {
                EXPECT_GE(knob, 0.0f);
                EXPECT_LE(knob, 10.0f);
                EXPECT_TRUE(onGrid(knob, 0.01, 1e-3)) << knob;
            }
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_LE(u.in[k], 8.5f);
                EXPECT_LE(u.regen[k], 8.0f);
                EXPECT_GE(u.delay[k], 0.0);
                EXPECT_LE(u.delay[k], 26000.0);
                EXPECT_TRUE(onGrid(u.delay[k], 0.025, 1e-6)) << u.delay[k];
                EXPECT_GE(u.pitch[k], 0.5);
                EXPECT_LE(u.pitch[k], 2.0);
                if (!fourDecimalRatios)
                    EXPECT_TRUE(onGrid(u.pitch[k], 0.001, 1e-6)) << u.pitch[k];
            }
            EXPECT_LE(u.output, 5.0f);
            EXPECT_LE(u.depth, 6.0f);
            if (u.vco)
            {
                EXPECT_GE(u.speed, 0.5f);
                EXPECT_LE(u.speed, 8.2f);
            }
        }
    }
}

TEST(FactoryProgramValues, RoutingLinkAndDualTotals)
{
    std::array<int, 4> routings{};
    int linked = 0;
    for (const auto& p : table())
    {
        ++routings[(size_t) p.settings.routing];
        linked += p.settings.link ? 1 : 0;
        EXPECT_EQ(p.settings.dual, std::strcmp(p.category, "S70 SINGLE") == 0) << p.name;
    }
    EXPECT_EQ(routings, (std::array<int, 4>{78, 45, 33, 45}));
    EXPECT_EQ(linked, 157);
}

TEST(FactoryProgramValues, SingleRackProgramsKeepTheSecondUnitSilentAndAtRest)
{
    for (const auto* p : inCategory("S70 SINGLE"))
    {
        SCOPED_TRACE(p->name);
        const auto& u = p->settings.unit[1];
        EXPECT_EQ(u.in[0], 0.0f);
        EXPECT_EQ(u.in[1], 0.0f);
        EXPECT_EQ(u.regen[0], 0.0f);
        EXPECT_EQ(u.regen[1], 0.0f);
        EXPECT_EQ(u.speed, 3.0f);
        EXPECT_EQ(u.depth, 0.0f);
        EXPECT_EQ(u.output, 0.0f);
        EXPECT_FALSE(u.vco || u.inMix || u.outMix || u.phase);
        EXPECT_EQ(u.delay[0], 0.0);
        EXPECT_EQ(u.delay[1], 0.0);
        EXPECT_EQ(u.pitch[0], 1.0);
        EXPECT_EQ(u.pitch[1], 1.0);
        EXPECT_EQ(p->settings.routing, kPar);
        // The heard unit does make sound.
        EXPECT_GT(p->settings.unit[0].output, 0.0f);
        EXPECT_GT(p->settings.unit[0].in[0] + p->settings.unit[0].in[1], 0.0f);
    }
}

// --- Fixed rows -----------------------------------------------------------------------------------

constexpr vrxt590::UnitParams kInitUnit{{5.0f, 5.0f}, {0.0f, 0.0f}, 3.0f,  0.0f,       5.0f,      false,
                                        false,        false,        false, {0.0, 0.0}, {1.0, 1.0}};
constexpr vrxt590::UnitParams kSilent{{0.0f, 0.0f}, {0.0f, 0.0f}, 3.0f,  0.0f,       0.0f,      false,
                                      false,        false,        false, {0.0, 0.0}, {1.0, 1.0}};

struct FixedRow
{
    // Position in the whole table, counted from 0. ROTARY is the third MOVEMENT program, and 1 +
    // 16 + 30 + 20 + 25 = 92 programs come before that category, so its index is 94.
    size_t index;
    FactoryPreset preset;
};

// clang-format off
const FixedRow kFixedRows[] = {
    {0, {"INIT", "INIT", {{kInitUnit, kInitUnit}, kPar, true, false}}},
    {1, {"SIGNATURE", "STARFIELD",
         {{{{4.9f, 4.6f}, {8.0f, 0.0f}, 2.2f, 0.35f, 4.3f, true, false, false, false, {468.75, 468.75}, {1.0, 1.4983}},
          {{4.7f, 4.7f}, {0.0f, 0.0f}, 2.2f, 0.35f, 4.3f, true, false, false, false, {468.75, 468.75}, {1.3348, 1.0}}},
         kPing, true, false}}},
    {94, {"MOVEMENT", "ROTARY",
          {{{{5.2f, 5.1f}, {0.0f, 0.0f}, 6.4f, 1.8f, 3.9f, true, false, false, false, {4.0, 6.0}, {1.0595, 1.0595}},
           {{4.7f, 4.5f}, {0.0f, 0.0f}, 6.4f, 1.8f, 3.9f, true, false, false, false, {5.0, 7.0}, {1.0595, 1.0595}}},
          kPar, false, false}}},
    {155, {"DUB FEEDBACK", "KING DOLMY",
           {{{{5.7f, 5.6f}, {7.5f, 7.5f}, 1.4f, 0.4f, 3.6f, true, true, false, false, {600.0, 600.0}, {1.0, 1.0}},
            {{4.8f, 4.8f}, {5.0f, 5.0f}, 3.0f, 0.0f, 3.2f, false, false, false, false, {1200.0, 1200.0}, {1.0, 1.0}}},
           kCross, false, false}}},
    {161, {"S70 SINGLE", "S70 ADT",
           {{{{4.9f, 5.0f}, {0.0f, 0.0f}, 4.0f, 0.8f, 5.0f, true, false, false, false, {28.0, 33.0}, {1.0, 1.0}},
            kSilent},
           kPar, true, true}}},
    {192, {"CLASSIC QUAD", "PING PONG",
           {{{{5.0f, 4.8f}, {0.0f, 0.0f}, 3.0f, 0.0f, 4.5f, false, false, false, false, {250.0, 250.0}, {1.0, 1.0}},
            {{4.4f, 4.1f}, {5.5f, 5.5f}, 3.0f, 0.0f, 4.2f, false, false, false, false, {250.0, 250.0}, {1.0, 1.0}}},
           kCross, true, false}}},
};
// clang-format on

TEST(FactoryProgramValues, FixedRowsHoldExactlyTheirSettings)
{
    for (const auto& row : kFixedRows)
    {
        ASSERT_LT(row.index, table().size());
        const auto& actual = table()[row.index];
        const auto& expected = row.preset;
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(actual.category, expected.category);
        EXPECT_STREQ(actual.name, expected.name);
        for (const auto& param : vrxt590::params::kTable)
            EXPECT_EQ(param.place.get(actual.settings), param.place.get(expected.settings)) << param.id;
    }
}

// --- Category character ---------------------------------------------------------------------------

struct CategoryShape
{
    const char* category;
    std::array<int, 4> routings; // par, series, cross, ping
    // Delay limits are in milliseconds, inclusive, and apply to all four channels. S70 SINGLE
    // needs a minimum of 0.0 because its resting second unit has zero delays.
    double minDelay;
    double maxDelay;
    // PITCH STAIRS is the one category held below the table-wide regen limit of 8.0, at 5.5.
    float maxRegen;
    int vcoUnits;        // -1: not fixed
    int pitchedChannels; // channels with a ratio other than 1; -1: not fixed
    int linked;          // programs with link on; -1: not fixed
};

// Each row's routings add up to the size of its category, for example 1 + 0 + 1 + 28 = 30 for
// ARPEGGIO. Adding a program therefore means raising one of them, along with any fixed count it
// touches.
const CategoryShape kShapes[] = {
    {"SIGNATURE", {2, 3, 3, 8}, 7.0, 1333.35, 8.0f, 21, 46, -1},
    {"ARPEGGIO", {1, 0, 1, 28}, 55.0, 1250.0, 8.0f, -1, 108, 26},
    {"PITCH STAIRS", {0, 20, 0, 0}, 53.5, 1286.0, 5.5f, -1, 80, -1},
    {"QUAD SPACE", {9, 5, 8, 3}, 3.0, 1270.0, 8.0f, 18, 16, -1},
    {"MOVEMENT", {11, 2, 6, 1}, 0.8, 700.0, 8.0f, 38, 74, -1},
    {"RHYTHM", {15, 3, 5, 1}, 68.0, 2400.0, 8.0f, 0, 0, 24},
    {"TEXTURE", {3, 6, 4, 2}, 2.27, 26000.0, 8.0f, -1, -1, -1},
    {"DUB FEEDBACK", {0, 4, 4, 2}, 250.0, 3000.0, 8.0f, -1, -1, -1},
    {"S70 SINGLE", {25, 0, 0, 0}, 0.0, 13000.0, 8.0f, -1, -1, -1},
    {"CLASSIC QUAD", {11, 2, 2, 0}, 0.7, 500.0, 8.0f, -1, 23, -1},
};

TEST(FactoryCategories, RoutingDelaysFeedbackVcoAndPitchPerCategory)
{
    for (const auto& shape : kShapes)
    {
        SCOPED_TRACE(shape.category);
        const auto programs = inCategory(shape.category);
        ASSERT_FALSE(programs.empty());

        std::array<int, 4> routings{};
        int linked = 0;
        for (const auto* p : programs)
        {
            ++routings[(size_t) p->settings.routing];
            linked += p->settings.link ? 1 : 0;
            forEachChannel(*p,
                           [&](const vrxt590::UnitParams& u, int k)
                           {
                               EXPECT_GE(u.delay[k], shape.minDelay) << p->name;
                               EXPECT_LE(u.delay[k], shape.maxDelay) << p->name;
                               EXPECT_LE(u.regen[k], shape.maxRegen) << p->name;
                           });
        }
        EXPECT_EQ(routings, shape.routings);
        if (shape.vcoUnits >= 0)
            EXPECT_EQ(countUnits(programs, [](const vrxt590::UnitParams& u) { return u.vco; }),
                      shape.vcoUnits);
        if (shape.pitchedChannels >= 0)
            EXPECT_EQ(countChannels(programs, isPitched), shape.pitchedChannels);
        if (shape.linked >= 0)
            EXPECT_EQ(linked, shape.linked);
    }
}

TEST(FactoryCategories, ArpeggiosUseEqualTemperedIntervalsOnly)
{
    for (const auto* p : inCategory("ARPEGGIO"))
        forEachChannel(*p,
                       [&](const vrxt590::UnitParams& u, int k)
                       {
                           const int n = semitonesOf(u.pitch[k]);
                           EXPECT_NE(n, 99) << p->name << " ratio " << u.pitch[k];
                           EXPECT_LE(std::abs(n), 12) << p->name;
                       });
}

TEST(FactoryCategories, ArpeggioChainsClimbOrFallAsNamed)
{
    // Semitones of the notes heard on A, B, C, D in a "ping" chain: the running sum of the steps.
    auto notes = [](const char* name)
    {
        const auto programs = inCategory("ARPEGGIO");
        std::vector<int> out;
        int sum = 0;
        for (const auto* p : programs)
            if (std::strcmp(p->name, name) == 0)
                forEachChannel(*p, [&](const vrxt590::UnitParams& u, int k)
                               { out.push_back(sum += semitonesOf(u.pitch[k])); });
        return out;
    };
    EXPECT_EQ(notes("ARP MAJOR UP"), (std::vector<int>{0, 4, 7, 12}));
    EXPECT_EQ(notes("ARP MINOR UP"), (std::vector<int>{0, 3, 7, 12}));
    EXPECT_EQ(notes("ARP MAJ7"), (std::vector<int>{0, 4, 7, 11}));
    EXPECT_EQ(notes("ARP DOM7"), (std::vector<int>{0, 4, 7, 10}));
    EXPECT_EQ(notes("ARP MIN7 FALL"), (std::vector<int>{0, -2, -5, -8}));
    EXPECT_EQ(notes("ARP MINOR 9"), (std::vector<int>{3, 7, 10, 14}));
    EXPECT_EQ(notes("ARP NINTHS"), (std::vector<int>{4, 7, 10, 14}));
    EXPECT_EQ(notes("ARP WHOLETONE"), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(notes("ARP FIFTHS"), (std::vector<int>{7, 14, 21, 28}));
}

TEST(FactoryCategories, PitchStairsPitchEveryChannel)
{
    for (const auto* p : inCategory("PITCH STAIRS"))
        forEachChannel(*p,
                       [&](const vrxt590::UnitParams& u, int k) { EXPECT_TRUE(isPitched(u, k)) << p->name; });
}

TEST(FactoryCategories, MovementShiftsASemitoneOnAlmostEveryChannel)
{
    const auto programs = inCategory("MOVEMENT");
    EXPECT_EQ(countChannels(programs,
                            [](const vrxt590::UnitParams& u, int k) { return semitonesOf(u.pitch[k]) == 1; }),
              74);
    EXPECT_EQ(countChannels(programs, [](const vrxt590::UnitParams& u, int k) { return u.pitch[k] == 1.0; }),
              6);
}

TEST(FactoryCategories, RhythmProgramsRunOnTheCrystalWithoutPitch)
{
    for (const auto* p : inCategory("RHYTHM"))
        for (const auto& u : p->settings.unit)
        {
            EXPECT_FALSE(u.vco) << p->name;
            EXPECT_EQ(u.depth, 0.0f) << p->name;
            EXPECT_EQ(u.pitch[0], 1.0) << p->name;
            EXPECT_EQ(u.pitch[1], 1.0) << p->name;
        }
}

TEST(FactoryCategories, ClassicQuadRatiosAreSmallDetuningsOrPlainIntervals)
{
    const std::set<double> intervals = {0.5, 1.189, 1.26, 1.498, 1.782, 2.0};
    const auto programs = inCategory("CLASSIC QUAD");
    EXPECT_EQ(countChannels(programs, [](const vrxt590::UnitParams& u, int k) { return u.pitch[k] == 1.0; }),
              37);
    for (const auto* p : programs)
        forEachChannel(*p,
                       [&](const vrxt590::UnitParams& u, int k)
                       {
                           const double r = u.pitch[k];
                           const bool detune = r >= 0.986 && r <= 1.014;
                           EXPECT_TRUE(detune || intervals.count(r) == 1) << p->name << " ratio " << r;
                       });
}

TEST(FactoryCategories, SepMixSwitchesAndPhaseInvertOnlyWhereTheyBelong)
{
    const std::set<std::string> mixCategories = {"TEXTURE", "DUB FEEDBACK", "S70 SINGLE", "CLASSIC QUAD"};
    std::vector<std::string> inverted;
    for (const auto& p : table())
        for (const auto& u : p.settings.unit)
        {
            if (u.inMix || u.outMix)
                EXPECT_EQ(mixCategories.count(p.category), 1u) << p.name;
            if (u.phase)
                inverted.push_back(p.name);
        }
    EXPECT_EQ(inverted, (std::vector<std::string>{"S70 PHASE"}));

    const auto texture = inCategory("TEXTURE");
    EXPECT_EQ(countUnits(texture, [](const vrxt590::UnitParams& u) { return u.inMix; }), 3);
    EXPECT_EQ(countUnits(texture, [](const vrxt590::UnitParams& u) { return u.outMix; }), 1);
}

TEST(FactoryCategories, TempoProgramsSitOnTheirBeat)
{
    // A few programs whose names give the tempo: every delay is a whole number of sixteenths or
    // sixteenth triplets at that tempo.
    struct Case
    {
        const char* name;
        double bpm;
    };
    const Case cases[] = {{"140 STEPPER", 140.0},  {"90 DOTS", 90.0},      {"ODD 7 8", 140.0},
                          {"S70 DOTTED 8", 120.0}, {"S70 QUARTER", 120.0}, {"STARFIELD", 128.0}};
    for (const auto& c : cases)
    {
        const FactoryPreset* program = nullptr;
        for (const auto& p : table())
            if (std::strcmp(p.name, c.name) == 0)
                program = &p;
        ASSERT_NE(program, nullptr) << c.name;
        const double sixteenth = 15000.0 / c.bpm;
        forEachChannel(*program,
                       [&](const vrxt590::UnitParams& u, int k)
                       {
                           if (u.output == 0.0f)
                               return; // the silent second unit of a single-rack program
                           const double n = u.delay[k] / sixteenth;
                           const double t = 3.0 * u.delay[k] / (2.0 * sixteenth);
                           // Within the 0.025 ms grid's rounding.
                           const bool straight = std::fabs(n - std::round(n)) * sixteenth <= 0.0125 + 1e-9;
                           const bool triplet =
                               std::fabs(t - std::round(t)) * 2.0 * sixteenth / 3.0 <= 0.0125 + 1e-9;
                           EXPECT_TRUE(u.delay[k] > 0.0 && (straight || triplet))
                               << c.name << " " << u.delay[k];
                       });
    }
}
} // namespace
