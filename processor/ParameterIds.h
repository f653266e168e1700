/*
 * Holds the ID strings under which the layout registers the parameters and by which the processor,
 * the programs and the keypad callbacks find them again. The parameter tree keeps each value under
 * its ID, so values stored with an old string no longer match once that string changes.
 */
#pragma once

#include <juce_core/juce_core.h>

// Parameter IDs. Per-channel arrays are indexed 0 = A ... 3 = D, per-unit arrays 0 = A/B, 1 = C/D.
namespace ids
{
// Channel index c belongs to unit c / 2.
inline const juce::String in[4]{"inA", "inB", "inC", "inD"};
inline const juce::String regen[4]{"regenA", "regenB", "regenC", "regenD"};
inline const juce::String delay[4]{"delayA", "delayB", "delayC", "delayD"};
inline const juce::String pitch[4]{"pitchA", "pitchB", "pitchC", "pitchD"};
inline const juce::String lock[4]{"lockA", "lockB", "lockC", "lockD"};
inline const juce::String speed[2]{"speed1", "speed2"};
inline const juce::String depth[2]{"depth1", "depth2"};
inline const juce::String output[2]{"output1", "output2"};
inline const juce::String vco[2]{"vco1", "vco2"};
inline const juce::String phase[2]{"phase1", "phase2"};
inline const juce::String inMix[2]{"inMix1", "inMix2"};
inline const juce::String outMix[2]{"outMix1", "outMix2"};
inline const juce::String routing{"routing"};
inline const juce::String link{"link"};
inline const juce::String power{"power"};
inline const juce::String dual{"dual"};
} // namespace ids
