#include "engine/QuadEngine.h"

namespace vrxt590
{

QuadEngine::QuadEngine() = default;
void QuadEngine::prepare(double rate)
{
    sampleRate = rate;
}
void QuadEngine::process(float*, float*, int, const QuadParams&) {}
float QuadEngine::getRoutingWeight(int) const
{
    return 0.0f;
}

} // namespace vrxt590
