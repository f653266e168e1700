#include "engine/Unit.h"

namespace vrxt590
{

Unit::Unit()
{
    for (int ch = 0; ch < 2; ++ch)
    {
        playCount[ch].store(0);
        loopCount[ch].store(0);
        loopStartRequest[ch].store(-1);
        loopEndRequest[ch].store(-1);
        lockMode[ch].store(0);
        loopStart[ch].store(0);
        loopEnd[ch].store(0);
        peak[ch].store(0.0f);
    }
    vcoPhase.store(0.0f);
}

void Unit::prepare(double rate)
{
    sampleRate = rate;
}
void Unit::begin(const UnitParams&, bool) {}
void Unit::step(float, float, float& out1, float& out2, double)
{
    out1 = 0.0f;
    out2 = 0.0f;
}
float Unit::takeRunningPeak(int)
{
    return 0.0f;
}
void Unit::publishReadouts() {}
void Unit::play(int) {}
void Unit::loop(int) {}
void Unit::setLoopStart(int, int64_t) {}
void Unit::setLoopEnd(int, int64_t) {}
int Unit::getUnitMode(int) const
{
    return 0;
}
int64_t Unit::getLoopStart(int) const
{
    return 0;
}
int64_t Unit::getLoopEnd(int) const
{
    return 0;
}
float Unit::getPeak(int) const
{
    return 0.0f;
}
float Unit::getVcoPhase() const
{
    return 0.0f;
}

} // namespace vrxt590
