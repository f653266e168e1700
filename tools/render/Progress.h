#pragma once

#include <juce_core/juce_core.h>

// A one-line progress bar on stderr with the rate in "x real time" and the time left. Shown only
// when stderr is a terminal, so pipes and logs stay clean.
class Progress
{
public:
    Progress(double sampleRate, juce::int64 expectedSamples);
    void update(juce::int64 samplesDone);
    void finish();

private:
    void draw(juce::int64 samplesDone);

    bool enabled;
    double rate;
    juce::int64 expected;
    double started;
    double lastDraw = 0.0;
};
