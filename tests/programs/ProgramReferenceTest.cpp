// Every factory program's output bits on a test phrase, pinned by hashes: a faster engine must
// still sound exactly the same, on the baseline loop and on the wide one the plug-in runs here.
#include "engine/QuadEngine.h"
#include "engine/ReferenceSignals.h"
#include "processor/FactoryPresets.h"
#include "programs/PresetParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace enginetest;

namespace
{
using programtest::toQuadParams;

// Each render runs this long past the latest first echo of either output, so both outputs' first
// echoes are in it: a fixed short render pinned only silence for the programs with long delays.
constexpr double kAfterLatestEcho = 0.3;
// Quieter than this, a render counts as silent (the phrase peaks near 0.8).
constexpr float kAudible = 0.01f;

// Gives the render length in seconds, worked out from the preset's own delays in milliseconds and
// not from the converted values toQuadParams returns. The length decides how much sound goes into
// the hash, so a change to this rule or to kAfterLatestEcho changes the pinned values even when
// the engine is untouched.
double renderSeconds(const FactoryPreset& preset)
{
    double latest = 0.0;
    // Both delays of every unit count, whatever the unit's level or routing. A unit that is not
    // heard can therefore make the render longer than needed, but never shorter.
    for (const auto& unit : preset.settings.unit)
        latest = std::max({latest, unit.delay[0], unit.delay[1]});
    // In ping the second channel hears only the first one's echo, so the right output's first
    // echo comes after both of the first unit's delays.
    const auto& first = preset.settings.unit[0];
    // The sum applies only when dual is off; with dual on, the routing value is ignored here. With
    // first-unit delays of 300 and 400 ms and nothing longer elsewhere, ping raises latest from
    // 400 to 700 ms, so the render lasts 1.0 s and not 0.7 s. The max keeps a longer single delay
    // in another unit.
    if (!preset.settings.dual && preset.settings.routing == vrxt590::kRoutingPing)
        latest = std::max(latest, first.delay[0] + first.delay[1]);
    // Milliseconds become seconds before the margin is added, as kAfterLatestEcho is already in
    // seconds. A preset with all delays at zero still renders 0.3 s.
    return latest / 1000.0 + kAfterLatestEcho;
}

// One hash over the phrase at 48 kHz and at 96 kHz; both halves must sound.
uint64_t renderHash(vrxt590::QuadEngine& engine, const FactoryPreset& preset, vrxt590::InstructionSet set)
{
    // Converted once, outside the loop, so both rates play identical settings. The callback below
    // holds a reference to this local, so it must outlive both renders.
    const auto params = toQuadParams(preset);
    uint64_t h = 0;
    // The order of the rates is part of the hash: swapping them, or adding a third, changes every
    // pinned value.
    for (const double rate : {48000.0, 96000.0})
    {
        // The callback ignores its position and engine arguments and assigns the whole parameter
        // set, so the settings stay constant through the render. The length is in seconds, so the
        // 96 kHz pass covers the same stretch of time as the 48 kHz one.
        ReferenceCase c{preset.name, rate, 512, renderSeconds(preset),
                        [&params](vrxt590::QuadParams& p, int, vrxt590::QuadEngine&) { p = params; }};
        const auto out = renderReference(engine, c, set);
        // Each output on its own: a program whose one side went quiet is a fault too.
        EXPECT_GT(maxAbs(out.left), kAudible) << preset.name << " is silent on the left at " << rate << " Hz";
        // The check is non-fatal, so a quiet side is reported and the hash is still finished,
        // which lets the caller go on to the remaining programs.
        EXPECT_GT(maxAbs(out.right), kAudible)
            << preset.name << " is silent on the right at " << rate << " Hz";
        // After both passes h is hash48 * 31 + hash96, wrapping modulo 2^64, which is well defined
        // for unsigned integers. As 31 is odd, the multiplication loses nothing: if only the 48
        // kHz half changes, the result is sure to change too.
        h = h * 31 + hashBits(out);
    }
    return h;
}

// In program order.
// clang-format off
const uint64_t kPinned[] = {
    0xbb86f619bc8b3d1bull, // 1
    0xb940f7b7dccfd662ull, // 2
    0xf7839c88a0d636d9ull, // 3
    0x408f23fcd99154f6ull, // 4
    0xc85fc9d6e036e51dull, // 5
    0xc7ed53182b8a7f2cull, // 6
    0x7db33dc5262fc047ull, // 7
    0x8888afa9e0ea2169ull, // 8
    0xc1bd50fb02ba0db8ull, // 9
    0xd0c7bec669384b8eull, // 10
    0xfae963a17d2bf97aull, // 11
    0x8553dcc55d1fcc68ull, // 12
    0x9164be4f5a1f6ac7ull, // 13
    0x6dc6f45480da0382ull, // 14
    0x33bf26edf28f1fd9ull, // 15
    0x290d6d185e191661ull, // 16
    0x678f1ccc62dbbc1cull, // 17
    0x25ab7f7cb25e22fdull, // 18
    0x6013f47f5d41dc00ull, // 19
    0x40a3c4edad205328ull, // 20
    0x05a86b5e8a60ef82ull, // 21
    0x24478a1470af8634ull, // 22
    0x5b104f2af6d2a708ull, // 23
    0x8c165db089a642afull, // 24
    0xce0a29771fe656bfull, // 25
    0x6e7cadfef6c771a6ull, // 26
    0x748e2adb48f242f9ull, // 27
    0xe409b1ad92362a6eull, // 28
    0xc9540bbc86c4d948ull, // 29
    0xadb152d9ce46f9b7ull, // 30
    0x56958beab75e0a9aull, // 31
    0x877484f047d25f91ull, // 32
    0xb925ec539376716bull, // 33
    0xecd33761d4df84c8ull, // 34
    0xc55918cd6f210f5cull, // 35
    0x6e61c0c5a7502085ull, // 36
    0x9fbddc1428fede02ull, // 37
    0xb411fb0db46d2b82ull, // 38
    0x329049eddc9c9999ull, // 39
    0x2f5ea2a2e3e3df5cull, // 40
    0x3a6a9ce241a2a049ull, // 41
    0xd3456bcaca234318ull, // 42
    0x90cccbcc5c4b97d1ull, // 43
    0x08a6244ce26153a4ull, // 44
    0x8b81185d21d1a26full, // 45
    0xb17fc4d38edea8c8ull, // 46
    0x1c7164c08cd28837ull, // 47
    0xa099309b5e433c57ull, // 48
    0x4305db65cb5394a0ull, // 49
    0x3c8b31d3c4d873e0ull, // 50
    0x89dc4588301dca9dull, // 51
    0x2c486466186d467dull, // 52
    0x508a134692bf4f7bull, // 53
    0x474572aa22ff47eeull, // 54
    0x84bd81512da6159dull, // 55
    0xafc7db1dc35bf865ull, // 56
    0x326de6ef917ceed8ull, // 57
    0x2a1cbfbe32f13f9full, // 58
    0x9a947434af98dfe2ull, // 59
    0xe7d911507246438bull, // 60
    0x445f77b0e1861945ull, // 61
    0xa17c039d51968629ull, // 62
    0x556c2496ff851f8full, // 63
    0x5cb0dee327ab9c9full, // 64
    0xd6a628ae685e63d5ull, // 65
    0xea5c2ff472d82f81ull, // 66
    0x6bdb1b79d8d2f6e0ull, // 67
    0xe4f0bec89ab22679ull, // 68
    0xa25a806562c33569ull, // 69
    0xc1bf305c9b89eb52ull, // 70
    0xc5f38663bd7dfc8eull, // 71
    0xae6995fda90c1a4cull, // 72
    0x24d3a4103aaae752ull, // 73
    0x7d31a4d29755c8baull, // 74
    0x3810689220c3238cull, // 75
    0x65169b64bd88021cull, // 76
    0x7895d7d045d446cfull, // 77
    0x147831dbdc4f3108ull, // 78
    0x4d0fbfb8bf2fe75aull, // 79
    0xbff57e6b1e82ebb6ull, // 80
    0xa168673360865830ull, // 81
    0x3502c4e882894053ull, // 82
    0x5205b7d005a5ab8full, // 83
    0x849ba8ddbacfae86ull, // 84
    0x30103c51bd8aeb11ull, // 85
    0xd2e9a5ba06d44c61ull, // 86
    0x66cf7d601f454cf5ull, // 87
    0xd96c81d5aa71eea3ull, // 88
    0x7f06f0622a693078ull, // 89
    0x16343a9096694ee2ull, // 90
    0xff7d92fca2cbba97ull, // 91
    0xe2acf2533755b714ull, // 92
    0x2d2e49a2c291f7c5ull, // 93
    0x4ceac979fe03aa67ull, // 94
    0xef51e9cb86bda188ull, // 95
    0x1d1d2fe0405a6019ull, // 96
    0x10d1d881946e4b43ull, // 97
    0x3445744055a0db8dull, // 98
    0x245823c4c42b6d3dull, // 99
    0xfad344e4d3d701c0ull, // 100
    0xa2b4c5a8cca752f5ull, // 101
    0xa39510633fee6635ull, // 102
    0xe719b6cb9e67dd6eull, // 103
    0xd5d0e7acbb90cc8dull, // 104
    0x5c34579ce05f30f3ull, // 105
    0xea156ef786af9abeull, // 106
    0x21b13e2190fe5c82ull, // 107
    0x713336905f03fb46ull, // 108
    0xe54a37e2f284a71cull, // 109
    0x317c50c420684c17ull, // 110
    0x6aee108deeedd8e7ull, // 111
    0xd232e72365917e74ull, // 112
    0x74a3973a01f9e0ebull, // 113
    0x79298d14692eacf3ull, // 114
    0xcaa1066cc662b558ull, // 115
    0x59cd92fc9d6ba53dull, // 116
    0x08ed18b7ab4728f1ull, // 117
    0xe59c6ad705fd50a9ull, // 118
    0xf51610ac73823f2cull, // 119
    0x81f03f7787b318d9ull, // 120
    0x5fa7c3219fe854a6ull, // 121
    0x77b1f400b649c2a7ull, // 122
    0x0bfdbfca82d6d12full, // 123
    0x143d17adf2a3afc6ull, // 124
    0x9b3acc469369dee8ull, // 125
    0x0f9acd77e674fc7bull, // 126
    0x97fd97e0e46d981full, // 127
    0x5a6005c34076f373ull, // 128
    0x11fc7778aecd5b4dull, // 129
    0x3fcb09c1b4d111a9ull, // 130
    0x7e0a640cf5f7eae4ull, // 131
    0x17e4d040dfe935deull, // 132
    0xf992c4e96f2cdb58ull, // 133
    0x69cae7d274cd70c5ull, // 134
    0xabb490bc540f1222ull, // 135
    0x51d877679782c821ull, // 136
    0x40013a87ac5c71efull, // 137
    0xc21278f49165bdedull, // 138
    0x4ff2fb373a55e2e3ull, // 139
    0xf699cb150aaf1d73ull, // 140
    0xaacc896e22250362ull, // 141
    0xeeaf76a611072393ull, // 142
    0x67ec4a94c48b69a0ull, // 143
    0x08f91b6512271320ull, // 144
    0xbd6dcb2279834cfeull, // 145
    0x754ae490025f657cull, // 146
    0xf141fd0003c980a6ull, // 147
    0x82b1bb51edf71ebcull, // 148
    0xf2f801e861e95673ull, // 149
    0x7bef3251b69fc689ull, // 150
    0x88e3de06821e5f71ull, // 151
    0x827e18e47d62bdddull, // 152
    0x1706682612d89b30ull, // 153
    0xf6c535a588a7de1full, // 154
    0x9d64342d868a01cfull, // 155
    0xbaea22bf24e02cd6ull, // 156
    0x0818e79a9e1ea832ull, // 157
    0x2f3cb378b5ce94ddull, // 158
    0x0f6f9001d801a295ull, // 159
    0xeda7f8daa064c676ull, // 160
    0x904fac10dfecebf4ull, // 161
    0xc9ec1acd0e1a09efull, // 162
    0xd34ee56ce71aa690ull, // 163
    0x1e506fd5b8b169b6ull, // 164
    0xbccaee23125769c2ull, // 165
    0xc64d7a897ba2c882ull, // 166
    0xe44aef647c43241full, // 167
    0x6e5f0894f0b275d4ull, // 168
    0xc4f23e5ff31dd428ull, // 169
    0x7dd51e8435e588cbull, // 170
    0x1834fb92eade6a16ull, // 171
    0xe9625b5ab299c7faull, // 172
    0x59157056f16921d2ull, // 173
    0x3a34cbe1396e2e3cull, // 174
    0x6dc0f6bf0d63f43bull, // 175
    0x88fedfeddf52398cull, // 176
    0x0e0b4f9b640303a9ull, // 177
    0x8ac63d118815d308ull, // 178
    0x9a6a77b19802f974ull, // 179
    0xf64bb0f81e9721e7ull, // 180
    0xccccc6e85ae1ce30ull, // 181
    0x1af4d51a5ef68c00ull, // 182
    0x4ab9f5c6bbee69ffull, // 183
    0x6901b519e0c440bcull, // 184
    0x7250889cb4e8fcdeull, // 185
    0x57b0d456e0804842ull, // 186
    0xaccf61abd1f57930ull, // 187
    0xcc361e6a8c0399b4ull, // 188
    0xd953d66a6cfa489cull, // 189
    0xb8f44018c0ddfafcull, // 190
    0x110312d1c15b9dc3ull, // 191
    0xf96e7cc74e1e1d0bull, // 192
    0xb38038330603d043ull, // 193
    0xe15b57984bbb4382ull, // 194
    0x204e0a50a6e7d375ull, // 195
    0xf50fe398bcc1cc61ull, // 196
    0x7b0de0c36418f097ull, // 197
    0x4703603340152820ull, // 198
    0xb87bd4d56fa9ef53ull, // 199
    0xf03aa9cd0ad1ea8cull, // 200
    0x9a5927b1cc1fa7fcull, // 201
};
// clang-format on

// Renders every program on `set` and compares with the pinned table; prints a new table when
// any differs.
void expectPinnedRenders(vrxt590::InstructionSet set)
{
    // Programs and pins are matched by index alone. Inserting or moving a program shifts all the
    // pins after it, so they are reported as different although their sound is the same.
    const auto& table = factoryPresetTable();
    // One engine serves all the programs in turn, so anything a render left behind in it would
    // show up in the hashes that follow.
    auto engine = preparedEngine(48000.0);
    // Rows are gathered for matching programs too, so the printed table is complete and can
    // replace the whole initializer.
    std::string rows;
    int mismatches = 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const uint64_t h = renderHash(*engine, table[i], set);
        char row[64];
        // The width of 16 keeps leading zeros, as in program 21's 0x05a8..., and the cast makes
        // the argument fit %llx where uint64_t is unsigned long. A row with a three-digit number
        // takes 34 characters, well inside the buffer.
        std::snprintf(row, sizeof row, "    0x%016llxull, // %zu\n", static_cast<unsigned long long>(h),
                      i + 1);
        rows += row;
        // Tested before kPinned is indexed: with 202 programs, i = 201 is past the 201 pins, and
        // the short circuit below avoids the read. Such a program counts as a mismatch, so its new
        // row gets printed.
        const bool pinned = i < std::size(kPinned);
        if (!pinned || kPinned[i] != h)
        {
            ++mismatches;
            // ADD_FAILURE does not return, so one run names every program that differs.
            ADD_FAILURE() << "program " << i + 1 << " \"" << table[i].name
                          << "\" differs from its pinned render";
        }
    }
    if (mismatches > 0)
        std::printf("New table:\n%s", rows.c_str());
    // Catches the opposite case, more pins than programs. If the last program were removed, the
    // other 200 would still match and no table would be printed; only this check would fail.
    EXPECT_EQ(std::size(kPinned), table.size());
}
} // namespace

TEST(FactoryProgramSound, BitsMatchThePinnedRenders)
{
    expectPinnedRenders(vrxt590::InstructionSet::kBaseline);
}

// The loop the plug-in runs on this processor gives the same bits.
TEST(FactoryProgramSound, WideLoopBitsMatchThePinnedRenders)
{
    // GTEST_SKIP returns from the function it stands in, so it has to be here in the test body;
    // inside the helper it would leave only the helper.
    if (!vrxt590::QuadEngine::supports(vrxt590::InstructionSet::kWide))
        GTEST_SKIP() << "this processor lacks the wide instruction set";
    // Uses the same pins as the baseline test, so together the two tests require both loops to
    // agree bit for bit. If only this one fails, the loops have drifted apart, and pasting in its
    // table would break the baseline test.
    expectPinnedRenders(vrxt590::InstructionSet::kWide);
}
