#pragma once

#include <cstdint>

namespace vrxt590
{

enum LockMode
{
    kLockRecord = 0,
    kLockStopped = 1,
    kLockOneShot = 2,
    kLockLooping = 3
};

// Lock-in state of one channel.
struct LockIn
{
    int mode = kLockRecord;
    bool previousLock = false;
    int64_t loopBase = 0;
    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    double playPosition = 0.0;
    int releaseCount = 0;
    float releaseValue = 0.0f;
    bool armed = true;
    int quietCount = 0;
    int lastPlayCount = 0;
    int lastLoopCount = 0;

    // Back to a fresh channel's state, as after a preparation; the command counters are kept.
    void reset();

    // Freezes the memory: the loop spans almost all of it and the output fades out.
    void engage(const float* memory, int writeIndex, float lastInternalSample);
    void release() { mode = kLockRecord; }

    void requestLoopStart(const float* memory, int64_t request);
    void requestLoopEnd(const float* memory, int64_t request);
    void playCommand();
    void loopCommand();

    // `gainedInput` is the channel's input after its level, without the feedback. Runs for every
    // host sample, so the common case (recording or looping: only stay armed) is inline.
    void inputTrigger(float gainedInput, int quietLimit)
    {
        if (mode == kLockRecord || mode == kLockLooping)
        {
            armed = true;
            return;
        }
        triggerWhileStopped(gainedInput, quietLimit);
    }
    // Stopped or playing once: the input's onset starts the loop again.
    void triggerWhileStopped(float gainedInput, int quietLimit);

    // One internal sample in lock modes 1 to 3; the memory is only read.
    float output(const float* memory, double pitchRatio);
};

// Offset (0 ... 1199) from `position` to the next zero crossing, 0 when none is near.
int64_t snapToZeroCrossing(const float* memory, int64_t position);

} // namespace vrxt590
