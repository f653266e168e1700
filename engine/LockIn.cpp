/*
 * Plays a loop out of one channel's frozen circular memory, once, repeatedly, or not at all.
 * engage() must come first: it fixes loopBase, and the loop points and the play position are
 * offsets from it that are wrapped only when memory is read. Commands and the input trigger change
 * the mode, and output() then delivers one sample per call, returning to the stopped mode when a
 * single pass ends.
 */
#include "engine/LockIn.h"

#include "engine/EngineConstants.h"
#include "engine/MemoryRead.h"

#include <algorithm>
#include <cmath>

namespace vrxt590
{

namespace
{
// Two thresholds give hysteresis: a level between them neither fires the trigger nor counts as
// quiet.
constexpr float kTriggerQuiet = 0.0625f;
constexpr float kTriggerLoud = 0.125f;
} // namespace

// Looks for a sign change between neighbouring cells and returns the one closer to zero: -0.3 then
// 0.1 at j = 5 gives 5, while -0.1 then 0.3 gives 4. Leaving an exact zero counts as a crossing,
// but a run of zeros does not.
int64_t snapToZeroCrossing(const float* memory, int64_t position)
{
    int64_t index = wrapPosition(position);
    float previous = memory[index];
    for (int j = 1; j <= kZeroCrossingSearch; ++j)
    {
        index = index + 1 == kMemoryLength ? 0 : index + 1;
        const float current = memory[index];
        if ((previous <= 0.0f && current > 0.0f) || (previous >= 0.0f && current < 0.0f))
            return std::fabs(current) <= std::fabs(previous) ? j : j - 1;
        previous = current;
    }
    return 0;
}

void LockIn::reset()
{
    const int plays = lastPlayCount;
    const int loops = lastLoopCount;
    *this = LockIn{};
    // The command counters only ever grow; keeping ours in step means no old command fires later.
    lastPlayCount = plays;
    lastLoopCount = loops;
}

void LockIn::engage(const float* memory, int writeIndex, float lastInternalSample)
{
    // The base may be negative; wrapPosition() folds it back at each read.
    loopBase = static_cast<int64_t>(writeIndex) - kMaxDelaySamples;
    loopStart = 0;
    // The scan starts at 1,038,600 and adds at most 1199, so the end stays below offset 1,040,000,
    // the write position.
    loopEnd = kLockEndScanOffset + snapToZeroCrossing(memory, loopBase + kLockEndScanOffset);
    mode = kLockStopped;
    playPosition = 0.0;
    releaseCount = kReleaseLength;
    releaseValue = lastInternalSample;
}

void LockIn::requestLoopStart(const float* memory, int64_t request)
{
    // A negative request leaves the loop point as it was.
    if (request < 0)
        return;
    const int64_t offset = std::min(request, kMaxLoopRequest);
    loopStart = offset + snapToZeroCrossing(memory, loopBase + offset);
}

void LockIn::requestLoopEnd(const float* memory, int64_t request)
{
    if (request < 0)
        return;
    const int64_t offset = std::min(request, kMaxLoopRequest);
    loopEnd = offset + snapToZeroCrossing(memory, loopBase + offset);
}

// Restarts from the loop start even in the middle of a pass, unlike loopCommand(), which lets a
// running loop carry on undisturbed.
void LockIn::playCommand()
{
    if (mode == kLockRecord)
        return;
    mode = kLockOneShot;
    releaseCount = kReleaseLength;
    playPosition = static_cast<double>(loopStart);
}

void LockIn::loopCommand()
{
    if (mode == kLockRecord)
        return;
    if (mode != kLockLooping)
        playPosition = static_cast<double>(loopStart);
    mode = kLockLooping;
}

void LockIn::triggerWhileStopped(float gainedInput, int quietLimit)
{
    const float e = std::fabs(gainedInput);
    if (!armed)
    {
        // Re-arm only after the input has been quiet for a while, so one transient fires once.
        if (e < kTriggerQuiet)
        {
            // Only consecutive quiet samples count, and the limit must be exceeded: with
            // quietLimit 100, the 101st arms the trigger.
            if (++quietCount > quietLimit)
                armed = true;
        }
        else
        {
            quietCount = 0;
        }
        return;
    }
    if (e > kTriggerLoud)
    {
        armed = false;
        quietCount = 0;
        mode = kLockOneShot;
        releaseCount = kReleaseLength;
        playPosition = static_cast<double>(loopStart);
    }
}

float LockIn::output(const float* memory, double pitchRatio)
{
    if (mode == kLockStopped)
    {
        if (releaseCount <= 0)
            return 0.0f;
        // Counting down first makes the fade run from 63/64 of the held value to exactly 0.
        --releaseCount;
        return static_cast<float>(releaseCount) * releaseValue / static_cast<float>(kReleaseLength);
    }

    // A start beyond the end means reverse play, which moves one cell per sample and ignores the
    // pitch ratio.
    const bool backwards = loopStart > loopEnd;
    const double step = backwards ? -1.0 : pitchRatio;
    const float out = readInterpolated(memory, static_cast<double>(loopBase) + playPosition);
    playPosition += step;
    const double end = static_cast<double>(loopEnd);
    // The test follows the read, so at least one sample sounds even when both loop points
    // coincide.
    if (backwards ? playPosition <= end : playPosition >= end)
    {
        if (mode == kLockLooping)
        {
            playPosition = static_cast<double>(loopStart);
        }
        else
        {
            mode = kLockStopped;
            releaseCount = kReleaseLength;
        }
    }
    // A stop always fades from the last sample played.
    releaseValue = out;
    return out;
}

} // namespace vrxt590
