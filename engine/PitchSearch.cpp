/*
 * Finds the lag at which a stretch of memory looks most like the stretch at the read position, by
 * normalised correlation. The whole span is interpolated once into a scratch array, and each
 * candidate is then just a pointer into it. The wide path scores four lags at a time and leaves
 * the rest to the single-lag loop.
 */
#include "engine/PitchSearch.h"

namespace vrxt590
{

int findSpliceLag(const float* memory, double position, bool backwards, bool wide)
{
    using namespace splicedetail;
    (void) wide;
    static_assert(kSplicePoints % kLanes == 0, "segments are whole vectors");
    // Even samples from `origin`: backwards the current segment sits at the end of the span,
    // forwards at its start.
    const double origin = backwards ? position - kSpliceLagMax : position;
    float even[kEvenPoints];
    readEvenPoints(memory, origin, even);

    // Array indices are half the sample offsets. Backwards, the current segment starts at 600 and
    // lag 600 at 300; forwards, they start at 0 and 300.
    const float* current = even + (backwards ? kSpliceLagMax / 2 : 0);
    auto candidateAt = [&](int lag) { return even + (backwards ? (kSpliceLagMax - lag) / 2 : lag / 2); };
    float bestScore = -1e30f;
    int bestLag = kSpliceLagMax;
    auto consider = [&](int lag, float product, float energy)
    {
        // Dividing by the candidate's root energy stops loud segments from winning by level alone,
        // and the small constant avoids dividing by zero in silence.
        const float score = product / std::sqrt(1e-9f + energy);
        // A strict comparison keeps the shortest lag on a tie, so silence gives 600.
        if (score > bestScore)
        {
            bestScore = score;
            bestLag = lag;
        }
    };
    int lag = kSpliceLagMin;
#if VRX_SEARCH_AVX
    if (wide)
    {
        // The 301 lags make 75 groups of four; lag 1200 is left for the loop below.
        for (; lag + 3 * kSpliceLagStep <= kSpliceLagMax; lag += 4 * kSpliceLagStep)
        {
            const float* candidates[4] = {candidateAt(lag), candidateAt(lag + kSpliceLagStep),
                                          candidateAt(lag + 2 * kSpliceLagStep),
                                          candidateAt(lag + 3 * kSpliceLagStep)};
            float product[4];
            float energy[4];
            correlateFourAvx(current, candidates, product, energy);
            for (int k = 0; k < 4; ++k)
                consider(lag + k * kSpliceLagStep, product[k], energy[k]);
        }
    }
#endif
    for (; lag <= kSpliceLagMax; lag += kSpliceLagStep)
    {
        float product = 0.0f;
        float energy = 0.0f;
#if VRX_SEARCH_AVX
        if (wide)
            correlateAvx(current, candidateAt(lag), product, energy);
        else
#endif
            correlate(current, candidateAt(lag), product, energy);
        consider(lag, product, energy);
    }
    return bestLag;
}

} // namespace vrxt590
