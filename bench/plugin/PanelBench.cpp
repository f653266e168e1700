// The front panel's refresh and painting with the framework's software renderer, and the memory
// an open editor holds. Times are per call; compare them with the 16 ms refresh period.
#include "editor/ImageScaling.h"
#include "editor/PluginEditor.h"
#include "editor/RepaintAreas.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

namespace
{
namespace L = vrxt590::layout;

// Paints and refreshes a panel that is never shown, into images held in memory. The stopped timer
// leaves each refresh to an explicit call in a benchmark. Work that should not count, such as
// making the scaled photographs or the first tick, is done before the timed loop. The change
// benchmarks edit a copy of the panel's view, turn the difference between the two into a clip, and
// paint the copy through it. The memory benchmark instead opens a whole editor and compares the
// process's resident memory at four points.
struct PanelRig
{
    // Declared first, so the framework is up before the processor and panel are constructed and
    // goes down after both are destroyed.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    VRXT590AudioProcessor processor;
    VRXT590Panel panel{processor};

    explicit PanelRig(int width)
    {
        panel.stopTimer();
        // Keeps the 2092 by 860 shape: a width of 1046 gives 430, the height the fixed-size images
        // below rely on.
        panel.setSize(width, (int) std::lround(width * 860.0 / 2092.0));
    }
};

// A null `clip` paints the whole image, and a null `shown` paints through the panel's own paint().
// The graphics context is new for each call, so one call's clip does not narrow the next.
void paintInto(VRXT590Panel& panel, juce::Image& image, const juce::RectangleList<int>* clip = nullptr,
               const ViewState* shown = nullptr)
{
    juce::Graphics g(image);
    if (clip != nullptr)
        g.reduceClipRegion(*clip);
    if (shown != nullptr)
        panel.paintView(g, *shown);
    else
        panel.paint(g);
}

void BM_IdleTick(benchmark::State& state)
{
    PanelRig rig(1046);
    rig.panel.timerCallback();
    // Read after the first tick, so the counter holds only requests made by the timed ticks,
    // summed over all iterations.
    const int before = rig.panel.getRepaintRequests();
    for (auto _ : state)
        rig.panel.timerCallback();
    state.counters["repaints"] = rig.panel.getRepaintRequests() - before;
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& state)
{
    const int width = (int) state.range(0);
    PanelRig rig(width);
    juce::Image image(juce::Image::RGB, width, rig.panel.getHeight(), true);
    paintInto(rig.panel, image); // makes the scaled photographs
    for (auto _ : state)
        paintInto(rig.panel, image);
}
BENCHMARK(BM_FullPaint)->Arg(1046)->Arg(2092)->Unit(benchmark::kMillisecond);

// The background alone: the photograph stretched on every paint against the pre-scaled copy.
void BM_BackgroundStretched(benchmark::State& state)
{
    PanelRig rig(1046);
    juce::Image image(juce::Image::RGB, 1046, 430, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImage(rig.panel.getPhotograph(), image.getBounds().toFloat(),
                    juce::RectanglePlacement::stretchToFit);
    }
}
BENCHMARK(BM_BackgroundStretched)->Unit(benchmark::kMillisecond);

void BM_BackgroundPrescaled(benchmark::State& state)
{
    PanelRig rig(1046);
    juce::Image image(juce::Image::RGB, 1046, 430, true);
    // Resampled once outside the loop, which leaves an unscaled image draw as the timed work.
    const auto scaled = resampleImage(rig.panel.getPhotograph(), 1046, 430);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.drawImageAt(scaled, 0, 0);
    }
}
BENCHMARK(BM_BackgroundPrescaled)->Unit(benchmark::kMillisecond);

// Remaking the pre-scaled photographs (both) after a resize.
void BM_RescalePhotographs(benchmark::State& state)
{
    PanelRig rig(1046);
    int width = 1046;
    for (auto _ : state)
    {
        // Alternates 1047 and 1046, so no call gets the same width as the one before it.
        width = width == 1046 ? 1047 : 1046;
        rig.panel.updateScaledPhotos(width, 430);
    }
}
BENCHMARK(BM_RescalePhotographs)->Unit(benchmark::kMillisecond);

// The paint the refresh causes: what repaintAreas asks for, clipped as the window would clip.
void paintChange(benchmark::State& state, void (*change)(ViewState&))
{
    PanelRig rig(1046);
    juce::Image image(juce::Image::RGB, 1046, 430, true);
    paintInto(rig.panel, image);
    // A copy, because repaintAreas below needs the old and the new view side by side.
    ViewState next = rig.panel.getView();
    change(next);
    juce::RectangleList<int> clip;
    // The list keeps its rectangles from overlapping, so "areas" can differ from the number
    // repaintAreas returned.
    for (const auto& r : repaintAreas(rig.panel.getView(), next, rig.panel.scale()).pixels)
        clip.add(r);
    for (auto _ : state)
        paintInto(rig.panel, image, &clip, &next);
    state.counters["areas"] = clip.getNumRectangles();
}

void BM_OneKnobRepaint(benchmark::State& state)
{
    paintChange(state, [](ViewState& v) { v.knobValue[0] += 1.0f; });
}
BENCHMARK(BM_OneKnobRepaint)->Unit(benchmark::kMillisecond);

void BM_DisplayChange(benchmark::State& state)
{
    // Picks a digit that is sure to differ: '8' turns into '7', anything else into '8'. An
    // unchanged digit would leave nothing to repaint.
    paintChange(state,
                [](ViewState& v) { v.displays[0].digit[3] = v.displays[0].digit[3] == '8' ? '7' : '8'; });
}
BENCHMARK(BM_DisplayChange)->Unit(benchmark::kMillisecond);

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The second field is the resident page count; the first is read only to step past it. If the
    // file cannot be opened, the result is 0.
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Resident memory: with a processor only, with an editor open and painted, after it closes, and
// once the framework's image cache has let the photographs go.
void BM_EditorMemory(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    for (auto _ : state)
    {
        VRXT590AudioProcessor processor;
        const double base = residentMegabytes();
        double open = 0.0;
        {
            VRXT590AudioProcessorEditor editor(processor);
            juce::Image image(juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
            paintInto(editor.getPanel(), image);
            // Taken while the editor and the image are both alive, so "openMB" includes the
            // image's own pixels. The end of this scope destroys both before the next reading.
            open = residentMegabytes();
        }
        const double closed = residentMegabytes();
        juce::ImageCache::releaseUnusedImages();
        const double released = residentMegabytes();
        state.counters["openMB"] = open - base;
        state.counters["closedMB"] = closed - base;
        state.counters["releasedMB"] = released - base;
    }
}
// One iteration only, as another would overwrite the counters and could start from memory the
// first had left resident.
BENCHMARK(BM_EditorMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
