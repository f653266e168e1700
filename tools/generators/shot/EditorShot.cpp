// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/shot/EditorShot.h"

#include "tools/hosting/Vst3Bundle.h"

namespace editorshot
{
namespace
{
constexpr float kJpegQuality = 0.85f;
constexpr int kGrabTimeoutMs = 20000;
} // namespace

struct HostedEditor::Window : juce::DocumentWindow
{
    explicit Window(juce::AudioProcessorEditor* editor)
        : juce::DocumentWindow("VRX T590", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar(false);
        setTitleBarHeight(0);
        setContentNonOwned(editor, true);
        setTopLeftPosition(0, 0);
        setVisible(true);
    }
};

HostedEditor::HostedEditor(const juce::File& bundle, int program)
{
    auto loaded = vrxhost::loadVst3Bundle(bundle, kRate, kBlock);
    if (loaded.plugin == nullptr)
    {
        problem = loaded.error;
        return;
    }
    instance = std::move(loaded.plugin);
    instance->setCurrentProgram(program);
    instance->prepareToPlay(kRate, kBlock);
}

HostedEditor::~HostedEditor()
{
    if (window != nullptr)
        window->clearContentComponent();
    window.reset();
    view.reset();
}

void HostedEditor::processBlock(float (*signal)(int))
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block(2, kBlock);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kBlock; ++i)
            block.setSample(ch, i, signal != nullptr ? signal(renderedSamples + i) : 0.0f);
    instance->processBlock(block, midi);
    renderedSamples += kBlock;
}

bool HostedEditor::openEditor()
{
    view.reset(instance->createEditorIfNeeded());
    if (view == nullptr)
    {
        problem = "the plug-in has no editor";
        return false;
    }
    window = std::make_unique<Window>(view.get());
    return true;
}

void HostedEditor::pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

void HostedEditor::play(int ms)
{
    const int blockMs = (int) (1000.0 * kBlock / kRate);
    for (int t = 0; t < ms; t += blockMs)
    {
        processBlock(nullptr);
        pump(blockMs);
    }
}

juce::Image HostedEditor::grab()
{
    const auto screen = juce::File::createTempFile(".png");
    juce::ChildProcess grabber;
    if (!grabber.start(juce::StringArray{"import", "-window", "root", screen.getFullPathName()}) ||
        !grabber.waitForProcessToFinish(kGrabTimeoutMs))
    {
        problem = "import (ImageMagick) failed";
        return {};
    }
    const auto shot = juce::ImageFileFormat::loadFrom(screen);
    screen.deleteFile();
    const auto area = view->getScreenBounds();
    if (!shot.isValid() || !shot.getBounds().contains(area))
    {
        problem = "the screen grab does not hold the editor";
        return {};
    }
    return shot.getClippedImage(area).createCopy();
}

bool writeImage(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality(kJpegQuality);
    juce::PNGImageFormat png;
    juce::ImageFileFormat& writer = file.hasFileExtension("png") ? (juce::ImageFileFormat&) png : jpeg;
    return !stream.failedToOpen() && writer.writeImageToStream(image, stream);
}

} // namespace editorshot
