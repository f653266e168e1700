/*
 * Pairs one input and one output channel set with the expected verdict, and turns each pair into a
 * layout to query or a text to print.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The channel layouts a host may offer, and whether the plug-in takes each.
struct BusLayoutCase
{
    juce::AudioChannelSet in, out;
    bool accepted;

    // Adds one bus each way even for a disabled set, so that side is a bus without channels, not a
    // missing bus.
    juce::AudioProcessor::BusesLayout layout() const
    {
        juce::AudioProcessor::BusesLayout result;
        result.inputBuses.add(in);
        result.outputBuses.add(out);
        return result;
    }

    juce::String describe() const { return in.getDescription() + " -> " + out.getDescription(); }
};

// Accepted are mono to mono, mono to stereo and stereo to stereo; narrowing, a disabled side or
// more than two channels is refused.
inline const BusLayoutCase kBusLayoutCases[] = {
    {juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true},
    {juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true},
    {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true},
    {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false},
    {juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false},
    {juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::stereo(), false},
    {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::create5point1(), false},
    {juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled(), false},
    {juce::AudioChannelSet::quadraphonic(), juce::AudioChannelSet::quadraphonic(), false},
};
