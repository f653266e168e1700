// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lockindemo
{

// What the upper keypad's display read at one moment, as the panel would show it.
struct DisplayMoment
{
    int sample = 0; // host sample (of the rendered audio) at which it was read
    int mode = 0;
    int loopPoint = 0;
    std::string text;
};

struct KeyPress
{
    int sample = 0;
    char key = 0;
};

// One run of the demonstration: a phrase goes through the plug-in, channel B is locked when the
// phrase is over, its loop points are typed on the A/B keypad and 'D' loops it.
struct Result
{
    double sampleRate = 0.0;
    std::vector<float> input; // fed to both inputs
    std::vector<float> left, right;

    int lockSample = 0; // the first block that sees channel B's lock switch on
    int loopSample = 0; // the first block after 'D'
    std::vector<KeyPress> keys;
    std::vector<DisplayMoment> display; // every change of the display, in order

    // What the unit applied, in internal samples from the loop base, and where that lies in the
    // input (seconds from its start).
    std::int64_t loopStart = 0;
    std::int64_t loopEnd = 0;
    double loopStartInputSeconds = 0.0;
    double loopEndInputSeconds = 0.0;
    double loopSeconds = 0.0;             // one repeat
    double converterLatencySeconds = 0.0; // from the loop command's block to its sound
    int finalLockMode = 0;
};

// The keys typed after the lock: loop start 24.23 s, 'B' twice to reach the loop end (the first
// press after a lock keeps the start), loop end 25.23 s, then loop. Offset 26 s is the moment of
// locking, so with the lock 2.2 s in the loop holds the phrase's second and third notes.
constexpr const char* kTypedKeys = "24*23#BB25*23#D";

Result run();

} // namespace lockindemo
