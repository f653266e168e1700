// Every factory program's output bits on a test phrase, pinned by hashes taken from the engine
// before its speed work: a faster engine must still sound exactly the same.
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

// One hash over the phrase at 48 kHz and at 96 kHz.
uint64_t renderHash(vrxt590::QuadEngine& engine, const FactoryPreset& preset)
{
    const auto params = toQuadParams(preset);
    uint64_t h = 0;
    for (const auto& [rate, seconds] : {std::pair{48000.0, 0.8}, std::pair{96000.0, 0.3}})
    {
        ReferenceCase c{preset.name, rate, 512, seconds,
                        [&params](vrxt590::QuadParams& p, int, vrxt590::QuadEngine&) { p = params; }};
        h = h * 31 + hashBits(renderReference(engine, c));
    }
    return h;
}

// In program order.
// clang-format off
const uint64_t kPinned[] = {
    0x6561b441bb370bbcull, // 1
    0x735ca145d084570aull, // 2
    0x219c843789a34e73ull, // 3
    0x5acbed76631f5578ull, // 4
    0x8e0c6cbd8e263b09ull, // 5
    0x355f76ea6d235534ull, // 6
    0x1d0aaef6de3ca8ddull, // 7
    0x52ea27798d6e6060ull, // 8
    0xbfe574392d93b663ull, // 9
    0x388439b8bbea5992ull, // 10
    0xd972d05de7d598ceull, // 11
    0x85d252d78205545full, // 12
    0x1ee9ebc642713d33ull, // 13
    0x556f75c05eeff4ffull, // 14
    0x69fabcdba60d792dull, // 15
    0x05fcd483ba2025f4ull, // 16
    0x1351a8229b6c9101ull, // 17
    0xaad102849cf32a25ull, // 18
    0x3417b3ec7b19da23ull, // 19
    0xc489953b888448afull, // 20
    0xd4feb80af374a7acull, // 21
    0x61fcaf56a80860d0ull, // 22
    0x7e8e2d83f6db8766ull, // 23
    0xa05b27c620132955ull, // 24
    0x62a18d6b4111200dull, // 25
    0xbbb70c2b19395458ull, // 26
    0xe06655bebb2d5ed1ull, // 27
    0xcafb8b7f8a431e51ull, // 28
    0x306b9388564b47e8ull, // 29
    0x980416ed46f590c9ull, // 30
    0x7c8284403564d7c3ull, // 31
    0xb0411248a4ff1a7eull, // 32
    0x3347cea3e76ee004ull, // 33
    0x43f1fadd94fe8ad4ull, // 34
    0x7df9530d3d599d73ull, // 35
    0x946a70ef53e15cc2ull, // 36
    0x563e36c2bdc1db21ull, // 37
    0xf6ee4da87b93507eull, // 38
    0xe4789332ba441a0dull, // 39
    0x52ea27798d6e6060ull, // 40
    0xa8047f5721b793deull, // 41
    0xe6e1ba242fdda18full, // 42
    0x1978340c1249aad5ull, // 43
    0xfa63e863a7299520ull, // 44
    0xb0f181a37d36c962ull, // 45
    0x24395a84385dafcbull, // 46
    0x753b38e800f84057ull, // 47
    0xda9214400b15cc73ull, // 48
    0xeeef23cf5691cf88ull, // 49
    0xdb89535c720995a5ull, // 50
    0xb538bc359da39704ull, // 51
    0x30ae8463fa6bb8fdull, // 52
    0x4fe61c915ea731a9ull, // 53
    0xd9c19ab686fbf287ull, // 54
    0x138dbd00b70b7787ull, // 55
    0x4d38c0fa83f43203ull, // 56
    0xf1c97aa8c31c4317ull, // 57
    0x634997038d1cbcb5ull, // 58
    0xb19fddbdceaf8d2aull, // 59
    0x03d53e01d1a7d847ull, // 60
    0x3cb2f0dfd76d2c0eull, // 61
    0x542cd59d8fa43af2ull, // 62
    0xd2f8fc360a24f1c9ull, // 63
    0x53a327635ed3e4f4ull, // 64
    0x489d93be82ca1b01ull, // 65
    0x52ea27798d6e6060ull, // 66
    0x1c8fc32ffadc03e7ull, // 67
    0xb4a1e0bd0d3329c9ull, // 68
    0xcf8adf4c1f5c3b29ull, // 69
    0x84725752d9775bc1ull, // 70
    0x89d2e002d9d35fdbull, // 71
    0x033da1ce4a3d2af9ull, // 72
    0x209046b31a2e6696ull, // 73
    0x8341bfe2440a5c72ull, // 74
    0x79dfc9e22651b4dcull, // 75
    0xa322d819c2674150ull, // 76
    0x60e1ce2980e22058ull, // 77
    0xeeb6d478822c5006ull, // 78
    0xc64e6cc09cfd9329ull, // 79
    0xdf3f402491da675aull, // 80
    0x4ab06ace02c62f27ull, // 81
    0x4741c1c0107cb7b6ull, // 82
    0x5e583515dbbf166eull, // 83
    0x414069f2a82353ceull, // 84
    0x8d4fb178ddee9169ull, // 85
    0x8b6458c36862c984ull, // 86
    0xbcd00cd21ec6e03full, // 87
    0x1635133c28c5e9beull, // 88
    0xf522983fe15ca255ull, // 89
    0xa089f45ece20076full, // 90
    0xa0e02944f1308d43ull, // 91
    0x0addcd2667429a1cull, // 92
    0x4c74ad0a583a73feull, // 93
    0x946db8f32da47b7aull, // 94
    0x522f701c062a14ceull, // 95
    0x7247a104f89673b5ull, // 96
    0xd8b255790e7948d2ull, // 97
    0x1689aefbb0250662ull, // 98
    0xb1ba864507cc76b6ull, // 99
    0xa447fa1da8b08d9aull, // 100
    0x3a5684df9a006c1aull, // 101
    0x92a6ff4988aa8fcdull, // 102
    0xf4075f0dfec0fcefull, // 103
    0x5f7e74c3cfcf171dull, // 104
    0x90f89ac0da622a52ull, // 105
    0xb2e86115a7017d63ull, // 106
    0xb47e0986c3d054a5ull, // 107
    0x5bab46866bf13143ull, // 108
    0x0a7349660cb62feeull, // 109
    0xed8bdd3a4ee9b4daull, // 110
    0x119e9595aa0609e3ull, // 111
    0x32bb5c6abc63e41bull, // 112
    0x41c497ca58407e87ull, // 113
    0xeec7636cf7bea6bbull, // 114
    0xa41ac8ac74f11984ull, // 115
    0x68985bd09888f162ull, // 116
    0x8376b3250c3cf344ull, // 117
    0xc83c166a15f85b5bull, // 118
    0x9f3d11154d7987fdull, // 119
    0xc025999ca78d6955ull, // 120
    0x33f62384d3e90cffull, // 121
    0x52ea27798d6e6060ull, // 122
    0x4f85a6ad12899480ull, // 123
    0x48ea23ed37f28ba9ull, // 124
    0x79649089e2a07fc1ull, // 125
    0x1c1d4cdb16fa975bull, // 126
    0xd755d128ddf295b1ull, // 127
    0x193ba4c8a4b4dd89ull, // 128
    0x0e2d27cee6f72e63ull, // 129
    0x5cf720605a93ace9ull, // 130
    0xaf57571c70f93ae7ull, // 131
    0xb48730d651c9d50aull, // 132
    0x44bbcc33853ab5d2ull, // 133
    0xb3ad55052a61661dull, // 134
    0xa3e83ebeb3640bbeull, // 135
    0x6ff0b33c56c1f2adull, // 136
    0x963cb48a9d211ea9ull, // 137
    0x8185e3b48543a20cull, // 138
    0x89061542a9adcd96ull, // 139
    0x52ea27798d6e6060ull, // 140
    0x01ea1c0db6ca7a7cull, // 141
    0xb26d2cfc4f848829ull, // 142
    0x3dea1fe932d3dfa9ull, // 143
    0x3de33849da04164eull, // 144
    0x964ee2651fa1b965ull, // 145
    0x76c08dd40bc81f53ull, // 146
    0xd05aa7fa902c4622ull, // 147
    0xb2ea6ddcfaa4cd61ull, // 148
    0x0eac58905b9bd89aull, // 149
    0x4e75268dbd2a4417ull, // 150
    0x52ea27798d6e6060ull, // 151
    0xc35e58ed47f5fa21ull, // 152
    0x04e7a49ebfb91366ull, // 153
    0x1c1051056857ec23ull, // 154
    0x3956bd61fe72bf13ull, // 155
    0xf2db11604c5439fbull, // 156
    0xe8a1eb289b6813e2ull, // 157
    0x3c6a938ebda17a4full, // 158
    0x4a932fee8e3eb78dull, // 159
    0xf797a4a64978af7full, // 160
    0x52ea27798d6e6060ull, // 161
    0x6ac4e678048477bcull, // 162
    0x94bca6e9a6bb504full, // 163
    0x5000f9fcde001707ull, // 164
    0xace3a78929134770ull, // 165
    0xade53b2cb0ce7c18ull, // 166
    0xaaa52e1c6c64f9f3ull, // 167
    0x0ac8a7e8fb531304ull, // 168
    0xda4adcabc290eab4ull, // 169
    0xcc02da7437cb2601ull, // 170
    0x3bb5f374d785dccfull, // 171
    0x64cb101ffc86c404ull, // 172
    0x6b88c8bb3677baeeull, // 173
    0x27e02355955410c6ull, // 174
    0x7b36e26434ceb58bull, // 175
    0xac2c4d74f7874267ull, // 176
    0x39dfad5a4b0c1ec4ull, // 177
    0x550bb02ab77a7190ull, // 178
    0x35af48762cbd2a4cull, // 179
    0x6c468ee7b6b4987cull, // 180
    0x3da7957eba2f1ab3ull, // 181
    0x32c076924af89868ull, // 182
    0xd317b4b4be3c145bull, // 183
    0x9af72be74c310b76ull, // 184
    0x13e93b60b0bb3d03ull, // 185
    0x52ea27798d6e6060ull, // 186
    0x7b252bdeb21ee697ull, // 187
    0xd4df50fad5a837b8ull, // 188
    0x115e9e2902987245ull, // 189
    0x468c7c3a50bd52c0ull, // 190
    0x8180382c1bd9074cull, // 191
    0x2320cda6d7d44ba7ull, // 192
    0x527260f0cb8e3fe7ull, // 193
    0x6944111fbaf71d20ull, // 194
    0x410d76b09080c017ull, // 195
    0x93c275aa565b1674ull, // 196
    0xeed3bffdaec58714ull, // 197
    0x450b8b898645f98aull, // 198
    0xff50d487da10bff4ull, // 199
    0x3053e7a2e649bdf7ull, // 200
    0x9bbdece97aafe81cull, // 201
};
// clang-format on

} // namespace

TEST(FactoryProgramSound, BitsMatchThePinnedRenders)
{
    const auto& table = factoryPresetTable();
    auto engine = preparedEngine(48000.0);
    std::string rows;
    int mismatches = 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const uint64_t h = renderHash(*engine, table[i]);
        char row[64];
        std::snprintf(row, sizeof row, "    0x%016llxull, // %zu\n", static_cast<unsigned long long>(h),
                      i + 1);
        rows += row;
        const bool pinned = i < std::size(kPinned);
        if (!pinned || kPinned[i] != h)
        {
            ++mismatches;
            ADD_FAILURE() << "program " << i + 1 << " \"" << table[i].name
                          << "\" differs from its pinned render";
        }
    }
    if (mismatches > 0)
        std::printf("New table:\n%s", rows.c_str());
    EXPECT_EQ(std::size(kPinned), table.size());
}
