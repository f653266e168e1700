#include "processor/PluginProcessor.h"

// Binds keypad `pair`'s callbacks: parameters by ID for delay and pitch, engine unit `pair` for
// the lock-in. Channel ch of the pair is plug-in channel 2 * pair + ch.
vrxs70::KeypadHost VRXT590AudioProcessor::makeKeypadHost(int pair)
{
    auto channelId = [pair](const ids::List<4>& table, int ch) -> const juce::String&
    { return table[(size_t) (2 * pair + (ch & 1))]; };
    auto& unit = engine.getUnit(pair);

    vrxs70::KeypadHost host;
    host.getDelay = [this, channelId](int ch) { return (double) getParam(channelId(ids::delay, ch)); };
    host.getPitch = [this, channelId](int ch) { return (double) getParam(channelId(ids::pitch, ch)); };
    host.setDelay = [this, channelId](int ch, double ms) { setParam(channelId(ids::delay, ch), (float) ms); };
    host.setPitch = [this, channelId](int ch, double ratio)
    { setParam(channelId(ids::pitch, ch), (float) ratio); };
    host.getUnitMode = [&unit](int ch) { return unit.getUnitMode(ch); };
    host.getLoopStart = [&unit](int ch) { return (std::int64_t) unit.getLoopStart(ch); };
    host.getLoopEnd = [&unit](int ch) { return (std::int64_t) unit.getLoopEnd(ch); };
    host.play = [&unit](int ch) { unit.play(ch); };
    host.loop = [&unit](int ch) { unit.loop(ch); };
    host.setLoopStart = [&unit](int ch, std::int64_t samples) { unit.setLoopStart(ch, samples); };
    host.setLoopEnd = [&unit](int ch, std::int64_t samples) { unit.setLoopEnd(ch, samples); };
    return host;
}
