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

    const float* current = even + (backwards ? kSpliceLagMax / 2 : 0);
    auto candidateAt = [&](int k)
    {
        const int lag = kSpliceLagMin + k * kSpliceLagStep;
        return even + (backwards ? (kSpliceLagMax - lag) / 2 : lag / 2);
    };
    // Every candidate's sums first, then all the scores (their square roots and divisions side
    // by side), then the first best of them.
    alignas(16) float product[kPaddedCandidates] = {};
    alignas(16) float energy[kPaddedCandidates] = {};
    int k = 0;
#if VRX_SEARCH_AVX
    if (wide)
    {
        for (; k + 4 <= kCandidates; k += 4)
        {
            const float* candidates[4] = {candidateAt(k), candidateAt(k + 1), candidateAt(k + 2),
                                          candidateAt(k + 3)};
            correlateFourAvx(current, candidates, product + k, energy + k);
        }
    }
#endif
    for (; k < kCandidates; ++k)
    {
#if VRX_SEARCH_AVX
        if (wide)
            correlateAvx(current, candidateAt(k), product[k], energy[k]);
        else
#endif
            correlate(current, candidateAt(k), product[k], energy[k]);
    }

    alignas(16) float score[kPaddedCandidates];
    scoreCandidates(product, energy, score);
    float bestScore = -1e30f;
    int best = kCandidates - 1;
    for (k = 0; k < kCandidates; ++k)
    {
        if (score[k] > bestScore)
        {
            bestScore = score[k];
            best = k;
        }
    }
    const int bestLag = kSpliceLagMin + best * kSpliceLagStep;
    return bestLag;
}

} // namespace vrxt590
