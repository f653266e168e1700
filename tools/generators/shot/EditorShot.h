// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Pictures of the real editor: the VST3 bundle loaded as a host loads it, its editor open at the
// default size in a window at the top-left corner of the current X display, and the editor's area
// cut out of a screen grab. The README's panel picture and the manual's pictures are taken with it.
namespace editorshot
{

class HostedEditor
{
public:
    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = 512;

    // Loads the bundle, selects `program` and prepares to play; error() says what failed.
    HostedEditor(const juce::File& bundle, int program);
    ~HostedEditor();

    const juce::String& error() const { return problem; }
    juce::AudioPluginInstance& plugin() { return *instance; }

    // One block of `signal(sample index)` on both inputs, as the host's audio thread would send it.
    void processBlock(float (*signal)(int));
    // Opens the editor in its window; false (with error()) if the plug-in has none.
    bool openEditor();
    juce::AudioProcessorEditor& editor() { return *view; }

    // Runs the message loop for `ms`.
    static void pump(int ms);
    // Runs the message loop for `ms` while silent blocks are processed about as often as a host
    // would, so that lock switches and keypad commands take effect as they do in a DAW.
    void play(int ms);

    // The editor's area of a screen grab, or an invalid image (with error()).
    juce::Image grab();

private:
    struct Window;
    juce::String problem;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> view;
    std::unique_ptr<Window> window;
    int renderedSamples = 0;
};

// Writes a JPEG, or a PNG when the file name ends in .png; false when the file cannot be written.
bool writeImage(const juce::Image& image, const juce::File& file);

} // namespace editorshot
