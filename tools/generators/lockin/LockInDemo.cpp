// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/lockin/LockInDemo.h"

#include "editor/DisplayText.h"
#include "processor/PluginProcessor.h"
#include "tools/generators/lockin/Phrase.h"

#include <algorithm>
#include <cstring>

namespace lockindemo
{
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kTickMs = 16.0; // the panel's timer
constexpr double kTotalSeconds = 8.5;

// Channel B: the second channel of the A/B unit and keypad.
constexpr int kPair = 0;
constexpr int kChannel = 1;
constexpr float kEchoMs = 500.0f; // B still echoes the last note when it is locked

constexpr double kLockSeconds = 2.2;
constexpr double kFirstKeySeconds = 2.7; // after the lock notice has appeared
constexpr double kKeyIntervalSeconds = 0.1;

constexpr double kNever = 1.0e300;

// Settings as a host would make them: the INIT program, one rack (so C/D stay out of the mix),
// an echo on B and no feedback, so the frozen memory holds the phrase itself, and the crystal
// clock, so every repeat of the loop is the same.
void applySettings(VRXT590AudioProcessor& p)
{
    p.setCurrentProgram(0);
    p.setParam(ids::dual, 1.0f);
    p.setParam(ids::delay[kChannel], kEchoMs);
    p.setParam(ids::regen[kChannel], 0.0f);
    p.setParam(ids::pitch[kChannel], 1.0f);
    p.setParam(ids::vco[kPair], 0.0f);
}

struct Session
{
    VRXT590AudioProcessor& processor;
    Result& result;
    int renderedSamples = 0;
    juce::AudioBuffer<float> buffer{2, kBlock};

    const vrxs70::Keypad& keypad() const { return processor.getKeypad(kPair); }

    void noteDisplay()
    {
        const auto& k = keypad();
        DisplayMoment now{renderedSamples, k.mode, k.loopPoint, displayText(k).text};
        if (!result.display.empty())
        {
            const auto& last = result.display.back();
            if (last.mode == now.mode && last.loopPoint == now.loopPoint && last.text == now.text)
                return;
        }
        result.display.push_back(now);
    }

    void tick()
    {
        processor.tickKeypads(kTickMs);
        noteDisplay();
    }

    void press(char key)
    {
        processor.pressKey(kPair, key);
        result.keys.push_back({renderedSamples, key});
        noteDisplay();
    }

    void renderBlock()
    {
        const float* in = result.input.data() + renderedSamples;
        buffer.copyFrom(0, 0, in, kBlock);
        buffer.copyFrom(1, 0, in, kBlock);
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
        std::memcpy(result.left.data() + renderedSamples, buffer.getReadPointer(0), sizeof(float) * kBlock);
        std::memcpy(result.right.data() + renderedSamples, buffer.getReadPointer(1), sizeof(float) * kBlock);
        renderedSamples += kBlock;
    }
};

} // namespace

Result run()
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    auto processor = std::make_unique<VRXT590AudioProcessor>();
    applySettings(*processor);
    processor->setRateAndBufferSizeDetails(kRate, kBlock);
    processor->prepareToPlay(kRate, kBlock);

    const int blocks = static_cast<int>(kTotalSeconds * kRate) / kBlock;
    const int total = blocks * kBlock;
    Result result;
    result.sampleRate = kRate;
    result.input = synthesisePhrase(kRate, total);
    result.left.assign(static_cast<size_t>(total), 0.0f);
    result.right.assign(static_cast<size_t>(total), 0.0f);

    Session session{*processor, result};
    const int typedKeys = static_cast<int>(std::strlen(kTypedKeys));
    bool locked = false;
    int nextKey = 0;
    double nextTickMs = kTickMs;

    for (int b = 0; b < blocks; ++b)
    {
        // Between blocks the message thread catches up with the audio rendered so far: the panel's
        // timer ticks and the user's gestures, in the order they fall due.
        const double nowMs = 1000.0 * session.renderedSamples / kRate;
        for (;;)
        {
            const double lockMs = locked ? kNever : 1000.0 * kLockSeconds;
            const double keyMs =
                nextKey < typedKeys ? 1000.0 * (kFirstKeySeconds + nextKey * kKeyIntervalSeconds) : kNever;
            const double dueMs = std::min({lockMs, keyMs, nextTickMs});
            if (dueMs > nowMs)
                break;
            if (dueMs == lockMs)
            {
                processor->setParam(ids::lock[kChannel], 1.0f); // the lever on the panel
                locked = true;
                result.lockSample = session.renderedSamples;
            }
            else if (dueMs == keyMs)
            {
                const char key = kTypedKeys[nextKey++];
                session.press(key);
                if (key == 'D')
                    result.loopSample = session.renderedSamples;
            }
            else
            {
                session.tick();
                nextTickMs += kTickMs;
            }
        }
        session.renderBlock();
    }

    const auto& unit = processor->getEngine().getUnit(kPair);
    result.loopStart = unit.getLoopStart(kChannel);
    result.loopEnd = unit.getLoopEnd(kChannel);
    result.finalLockMode = unit.getUnitMode(kChannel);
    // Loop offsets count from the oldest sample of the frozen memory, the full delay length before
    // the write index, which stands still while locked. The memory has not wrapped in this short
    // session, so cell n holds the n-th internal sample.
    const auto loopBase = (std::int64_t) unit.getWriteIndex(kChannel) - vrxt590::kMaxDelaySamples;
    result.loopStartInputSeconds = (double) (loopBase + result.loopStart) / vrxt590::kInternalRate;
    result.loopEndInputSeconds = (double) (loopBase + result.loopEnd) / vrxt590::kInternalRate;
    const double pitch = processor->getParam(ids::pitch[kChannel]);
    result.loopSeconds = (double) (result.loopEnd - result.loopStart) / vrxt590::kInternalRate / pitch;
    result.converterLatencySeconds = unit.getLatency() / vrxt590::kInternalRate;
    return result;
}

} // namespace lockindemo
