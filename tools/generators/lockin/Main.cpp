// SPDX-License-Identifier: GPL-3.0-or-later
// vrx-lockin-demo: plays a short phrase through the plug-in, locks channel B, types its loop points
// on the keypad and loops them, then writes the audio for the README's lock-in plot. Looping is
// started from the keypad, which no host interface carries, so the plug-in runs in-process here.
#include "tools/generators/lockin/LockInDemo.h"
#include "tools/generators/lockin/WavFile.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
const char* const kUsage =
    "usage: vrx-lockin-demo OUT.wav\n"
    "Writes a 16-bit WAV with three channels (the input phrase, the left and the right output; channel B\n"
    "is the right one) and prints the moments the plot marks, one per line, times in seconds:\n"
    "lock, key <time> <key>, loop, loop-start and loop-end (where the loop lies in the input),\n"
    "loop-seconds and loop-sounds (when the first repeat reaches the output).\n";

double seconds(int sample, double rate)
{
    return sample / rate;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0')
    {
        std::fputs("vrx-lockin-demo: expected one argument, the output file (see --help)\n", stderr);
        return 2;
    }

    const auto r = lockindemo::run();
    if (!lockindemo::writeWav16(argv[1], {&r.input, &r.left, &r.right}, static_cast<int>(r.sampleRate)))
    {
        std::fprintf(stderr, "vrx-lockin-demo: cannot write %s\n", argv[1]);
        return 1;
    }

    const double rate = r.sampleRate;
    std::printf("lock %.6f\n", seconds(r.lockSample, rate));
    for (const auto& k : r.keys)
        std::printf("key %.6f %c\n", seconds(k.sample, rate), k.key);
    std::printf("loop %.6f\n", seconds(r.loopSample, rate));
    std::printf("loop-start %.6f\nloop-end %.6f\n", r.loopStartInputSeconds, r.loopEndInputSeconds);
    std::printf("loop-seconds %.6f\n", r.loopSeconds);
    std::printf("loop-sounds %.6f\n", seconds(r.loopSample, rate) + r.converterLatencySeconds);
    return 0;
}
