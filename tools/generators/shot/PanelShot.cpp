// Takes the README's picture of the panel: loads the VST3 bundle as a host does, opens its editor
// at the default size on the current X display, grabs the screen and keeps the editor's area.
#include "tools/generators/shot/EditorShot.h"

#include <cmath>
#include <iostream>

namespace
{
constexpr int kShownProgram = 1; // STARFIELD: lit displays and VCO lamps
constexpr int kSoundBlocks = 40;

float sound(int sample)
{
    return 0.5f * std::sin(0.03f * (float) sample);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: vrx_panel_shot <bundle.vst3> <out.jpg|out.png>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    editorshot::HostedEditor host(cwd.getChildFile(juce::String::fromUTF8(argv[1])), kShownProgram);
    if (host.error().isNotEmpty())
    {
        std::cerr << host.error() << "\n";
        return 1;
    }
    // A little sound so the input lamps have something to show.
    for (int b = 0; b < kSoundBlocks; ++b)
    {
        host.processBlock(sound);
        editorshot::HostedEditor::pump(5);
    }
    if (!host.openEditor())
    {
        std::cerr << host.error() << "\n";
        return 1;
    }
    editorshot::HostedEditor::pump(1500);

    const auto panel = host.grab();
    if (!panel.isValid())
    {
        std::cerr << host.error() << "\n";
        return 1;
    }
    const juce::File out(cwd.getChildFile(argv[2]));
    if (!editorshot::writeImage(panel, out))
    {
        std::cerr << "cannot write " << out.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "wrote " << out.getFullPathName() << " (" << panel.getWidth() << " x " << panel.getHeight()
              << ")\n";
    return 0;
}
