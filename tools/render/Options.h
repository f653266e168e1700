#pragma once

#include <juce_core/juce_core.h>

// What the command line asked for. Parsing checks only the form of the options; whether a
// parameter, program or file exists is checked once the plug-in and the files are open.
struct RenderOptions
{
    struct Setting
    {
        juce::String parameter; // host name or parameter ID
        juce::String value;     // in the parameter's own units, as its value text shows it
    };

    juce::String input, output;
    // Number (from 0, as on the panel) or name; empty keeps the plug-in's start-up program.
    juce::String program;
    std::vector<Setting> settings;
    bool tailAuto = false;
    double tailSeconds = 0.0;
    int bits = 0; // 0 keeps the input's depth
    bool force = false;
    juce::String plugin; // bundle path; empty searches the usual VST3 folders
    bool help = false;
    bool listParameters = false;
    bool listPrograms = false;
};

// Parses argv; returns an empty string on success or a one-line error.
juce::String parseOptions(const juce::StringArray& args, RenderOptions& options);

const char* usageText();
