#pragma once

// The engine's reference renders: a set of patches, rates and block sizes that together reach
// every path of the engine (pitch heads and splices, VCO and link, every routing and their
// crossfades, power, dual, lock-in playback, delay crossfades, clipping feedback). Their output
// bits are pinned by hashes taken from the engine before its speed work, so any change of
// arithmetic shows up.
#include "EngineTestUtil.h"
#include "common/ReferencePatches.h"

#include "engine/QuadEngine.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace enginetest
{

// FNV-1a over the bit patterns of both channels.
inline uint64_t hashBits(const Stereo& s)
{
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](const std::vector<float>& v)
    {
        for (float x : v)
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &x, sizeof bits);
            for (int b = 0; b < 4; ++b)
            {
                h ^= (bits >> (8 * b)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    };
    add(s.left);
    add(s.right);
    return h;
}

using reference::fourDelays;
using reference::heavyPatch;

struct ReferenceCase
{
    std::string name;
    double rate;
    int block;
    double seconds;
    // Settings for block `b` (called before every block); may also send lock-in commands.
    std::function<void(vrxt590::QuadParams&, int b, vrxt590::QuadEngine&)> automate;
};

// Noise at -16 dBFS with a louder burst and a few tone bursts: splices find material, the
// quantiser uses all four ranges and the lock-in trigger fires.
inline Stereo referenceInput(double rate, double seconds)
{
    const size_t n = static_cast<size_t>(rate * seconds);
    Stereo s{noise(n, 11, 0.16f), noise(n, 12, 0.16f)};
    for (size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const double cycle = std::fmod(t, 0.4);
        if (cycle < 0.05)
        {
            const float tone = static_cast<float>(0.6 * std::sin(2.0 * 3.141592653589793 * 440.0 * t));
            s.left[i] += tone;
            s.right[i] -= 0.5f * tone;
        }
    }
    return s;
}

inline std::vector<ReferenceCase> referenceCases()
{
    using vrxt590::QuadEngine;
    using vrxt590::QuadParams;
    const auto heavy = [](QuadParams& p, int, QuadEngine&) { p = heavyPatch(); };
    std::vector<ReferenceCase> cases;
    for (double rate : {44100.0, 48000.0, 96000.0, 192000.0})
        cases.push_back({"heavy", rate, 512, 1.5, heavy});
    cases.push_back({"heavy in blocks of 37", 48000.0, 37, 1.5, heavy});
    cases.push_back({"heavy at 32 kHz", 32000.0, 256, 1.5, heavy});
    cases.push_back(
        {"four delays", 48000.0, 512, 1.0, [](QuadParams& p, int, QuadEngine&) { p = fourDelays(); }});
    cases.push_back({"routings, power and dual switched", 48000.0, 128, 2.0,
                     [](QuadParams& p, int b, QuadEngine&)
                     {
                         p = fourDelays();
                         p.unit[0].regen[0] = 6.0f;
                         p.unit[1].regen[1] = 9.0f;
                         p.routing = (b / 40) % 5 - (b % 3 == 0 ? 1 : 0); // includes -1 and 4
                         p.power = (b / 60) % 3 != 2;
                         p.dual = (b / 90) % 2 == 1;
                         p.unit[0].inMix = p.unit[1].outMix = (b / 50) % 2 == 1;
                         p.unit[1].inMix = p.unit[0].outMix = (b / 70) % 2 == 0;
                         p.unit[0].phase = (b / 30) % 2 == 1;
                         p.link = (b / 100) % 2 == 0;
                     }});
    cases.push_back({"delays and pitch moved every block", 44100.0, 64, 2.0,
                     [](QuadParams& p, int b, QuadEngine&)
                     {
                         p = fourDelays();
                         p.unit[0].delay[0] = 20.0 + (b % 17) * 3.025;
                         p.unit[0].delay[1] = 40.0 + (b % 2) * 0.025; // one-sample moves
                         p.unit[1].pitch[0] = 1.0 + 0.001 * (b % 40) - 0.02;
                         p.unit[1].pitch[1] = (b / 100) % 2 ? 1.0 : 1.26; // leaves and rejoins unity
                         p.unit[0].regen[1] = 10.0f;                      // runs into the clip level
                         p.unit[1].in[0] = 10.0f;
                         p.unit[1].output = static_cast<float>(b % 11);
                     }});
    cases.push_back({"VCO free and linked, crystal return", 48000.0, 256, 2.0,
                     [](QuadParams& p, int b, QuadEngine&)
                     {
                         p = fourDelays();
                         p.unit[0].vco = b < 250;
                         p.unit[0].depth = 10.0f;
                         p.unit[0].speed = 9.0f;
                         p.unit[1].vco = true;
                         p.unit[1].depth = 3.0f;
                         p.unit[1].speed = 1.0f;
                         p.link = b > 120;
                     }});
    cases.push_back({"lock-in playback", 48000.0, 512, 3.0,
                     [](QuadParams& p, int b, QuadEngine& e)
                     {
                         p = fourDelays();
                         p.unit[0].pitch[1] = 1.5;
                         p.unit[0].lock[0] = b >= 100;
                         p.unit[0].lock[1] = b >= 100 && b < 250;
                         p.unit[1].lock[0] = b >= 120;
                         if (b == 110)
                         {
                             e.getUnit(0).setLoopStart(0, 980000);
                             e.getUnit(0).setLoopEnd(0, 1020000);
                             e.getUnit(0).loop(0);
                             e.getUnit(0).setLoopStart(1, 1030000);
                             e.getUnit(0).setLoopEnd(1, 1000000); // backwards
                             e.getUnit(0).play(1);
                         }
                         if (b == 130)
                         {
                             e.getUnit(1).setLoopStart(0, 1000000);
                             e.getUnit(1).setLoopEnd(0, 1010000);
                         }
                     }});
    return cases;
}

// Renders one reference case from a freshly prepared engine.
inline Stereo renderReference(vrxt590::QuadEngine& engine, const ReferenceCase& c,
                              vrxt590::InstructionSet set = vrxt590::InstructionSet::kBaseline)
{
    engine.prepare(c.rate);
    engine.setInstructionSet(set);
    Stereo s = referenceInput(c.rate, c.seconds);
    const int n = static_cast<int>(s.left.size());
    for (int start = 0, b = 0; start < n; start += c.block, ++b)
    {
        vrxt590::QuadParams p;
        c.automate(p, b, engine);
        const int count = std::min(c.block, n - start);
        engine.process(s.left.data() + start, s.right.data() + start, count, p);
    }
    return s;
}

} // namespace enginetest
