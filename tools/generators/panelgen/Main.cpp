// panelgen: renders the panel pictures and lever images into the resources folder, checks that the
// committed ones are still what it renders, or draws the hit-area overlay for inspection.
//
//   panelgen write <resources>           write panel_bg.png, panel_lit.png, switch_up.png, switch_down.png
//   panelgen check <resources>           exit 1 unless the committed images match a fresh rendering
//   panelgen debug <resources> <out.png> the dark panel with every table's hit areas drawn over it
//
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/panelgen/ImageCompare.h"
#include "tools/generators/panelgen/PanelArt.h"

#include <cstdio>

namespace
{
juce::Typeface::Ptr loadFont(const juce::File& resources)
{
    juce::MemoryBlock data;
    if (!resources.getChildFile("Jost-600.ttf").loadFileAsData(data))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

struct Output
{
    const char* name;
    juce::Image panelgen::Artwork::*image;
};

constexpr Output kOutputs[] = {
    {"panel_bg.png", &panelgen::Artwork::panelDark},
    {"panel_lit.png", &panelgen::Artwork::panelLit},
    {"switch_up.png", &panelgen::Artwork::switchUp},
    {"switch_down.png", &panelgen::Artwork::switchDown},
};

int usage()
{
    std::fputs("usage: panelgen write|check <resources> | debug <resources> <out.png>\n", stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const juce::String mode(argv[1]);
    const juce::File resources = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    const auto font = loadFont(resources);
    if (font == nullptr)
    {
        std::fputs("panelgen: cannot load Jost-600.ttf\n", stderr);
        return 1;
    }
    const auto art = panelgen::renderArtwork(font);

    if (mode == "write")
    {
        for (const auto& o : kOutputs)
            if (!writePng(art.*o.image, resources.getChildFile(o.name)))
            {
                std::fprintf(stderr, "panelgen: cannot write %s\n", o.name);
                return 1;
            }
        return 0;
    }
    if (mode == "check")
    {
        int failures = 0;
        for (const auto& o : kOutputs)
        {
            const auto committed = juce::ImageFileFormat::loadFrom(resources.getChildFile(o.name));
            const auto result = panelgen::compareImages(committed, art.*o.image);
            std::printf("%s: %s\n", o.name, result.describe().toRawUTF8());
            failures += result.matches() ? 0 : 1;
        }
        return failures == 0 ? 0 : 1;
    }
    if (mode == "debug" && argc >= 4)
        return writePng(panelgen::renderDebugOverlay(art.panelDark),
                        juce::File::getCurrentWorkingDirectory().getChildFile(argv[3]))
                   ? 0
                   : 1;
    return usage();
}
