// Takes the README's picture of the panel: loads the VST3 bundle as a host does, opens its editor
// at the default size on the current X display, grabs the screen and keeps the editor's area.
#include "tools/hosting/Vst3Bundle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
// Runs once from top to bottom: load the plug-in, choose a program, feed it a tone, show its
// editor in a bare window, then crop a grab of the whole screen to the editor and write it as an
// image. There is no running message loop, so pump has to be called wherever the plug-in or window
// needs its messages handled. Exit code 2 means wrong arguments, 1 a failed step and 0 a written
// picture.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kShownProgram = 1; // STARFIELD: lit displays and VCO lamps
constexpr float kJpegQuality = 0.85f;

struct PanelWindow : juce::DocumentWindow
{
    explicit PanelWindow(juce::AudioProcessorEditor* editor)
        : juce::DocumentWindow("VRX T590", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar(false);
        setTitleBarHeight(0);
        // The window takes the editor's size but does not own it; main's unique_ptr deletes it.
        setContentNonOwned(editor, true);
        // Keeps the editor at the screen's origin, since main rejects a grab that does not contain
        // all of it.
        setTopLeftPosition(0, 0);
        setVisible(true);
    }
};

void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: vrx_panel_shot <bundle.vst3> <out.jpg|out.png>\n";
        return 2;
    }
    // Declared first so that it is destroyed last, after the window, the editor and the plug-in,
    // in that order.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    auto loaded = vrxhost::loadVst3Bundle(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1])), kRate,
        kBlock);
    if (loaded.plugin == nullptr)
    {
        std::cerr << loaded.error << "\n";
        return 1;
    }
    auto& plugin = loaded.plugin;
    plugin->setCurrentProgram(kShownProgram);
    plugin->prepareToPlay(kRate, kBlock);
    // A little sound so the input lamps have something to show.
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block(2, kBlock);
    for (int b = 0; b < 40; ++b)
    {
        // Refilled each time because processBlock overwrites the buffer. The phase runs on across
        // blocks: 40 x 512 samples make about 0.43 s of a 229 Hz sine.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                block.setSample(ch, i, 0.5f * std::sin(0.03f * (float) (b * kBlock + i)));
        plugin->processBlock(block, midi);
        pump(5);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    if (editor == nullptr)
    {
        std::cerr << "the plug-in has no editor\n";
        return 1;
    }
    PanelWindow window(editor.get());
    // Gives the window time to appear and paint before the grab.
    pump(1500);

    const auto screen = juce::File::createTempFile(".png");
    juce::ChildProcess grab;
    if (!grab.start(juce::StringArray{"import", "-window", "root", screen.getFullPathName()}) ||
        !grab.waitForProcessToFinish(20000))
    {
        std::cerr << "import (ImageMagick) failed\n";
        return 1;
    }
    const auto shot = juce::ImageFileFormat::loadFrom(screen);
    screen.deleteFile();
    const auto area = editor->getScreenBounds();
    if (!shot.isValid() || !shot.getBounds().contains(area))
    {
        std::cerr << "the screen grab does not hold the editor\n";
        return 1;
    }
    // The clipped image only refers to the full grab's pixels; the copy holds just the editor's
    // area.
    const auto panel = shot.getClippedImage(area).createCopy();

    const juce::File out(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
    // FileOutputStream appends to an existing file, so an old picture has to go first.
    out.deleteFile();
    juce::FileOutputStream stream(out);
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality(kJpegQuality);
    juce::PNGImageFormat png;
    // Any extension other than png gets JPEG data.
    juce::ImageFileFormat& writer = out.hasFileExtension("png") ? (juce::ImageFileFormat&) png : jpeg;
    if (stream.failedToOpen() || !writer.writeImageToStream(panel, stream))
    {
        std::cerr << "cannot write " << out.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "wrote " << out.getFullPathName() << " (" << panel.getWidth() << " x " << panel.getHeight()
              << ")\n";
    return 0;
}
