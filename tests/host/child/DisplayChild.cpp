// Plays the built bundle with its editor open on the display DISPLAY names, then stops that
// display's X server and goes on playing: a lost display must not end the host's process. Run by
// the host tests as a child process, with an X server of the test's own.
//
//     display_child SERVER_PID
//         Opens the editor in a host window, plays on an audio thread, kills SERVER_PID once the
//         window is on screen, plays on, then closes the editor and the plug-in as a host does;
//         prints "blocks after the display went: N" and exits 0.
#include "HostFixture.h"

#include <dlfcn.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace
{
// What a host's audio thread does, until told to stop.
class Player
{
public:
    explicit Player(juce::AudioPluginInstance& p) : plugin(p)
    {
        thread = std::thread(
            [this]
            {
                juce::AudioBuffer<float> buffer(2, HostTest::kBlockSize);
                juce::MidiBuffer midi;
                juce::Random random(5);
                while (!stop)
                {
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < buffer.getNumSamples(); ++i)
                            buffer.setSample(ch, i, 0.2f * random.nextFloat() - 0.1f);
                    plugin.processBlock(buffer, midi);
                    ++blocks;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
    }
    ~Player()
    {
        stop = true;
        thread.join();
    }
    int played() const { return blocks; }

private:
    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread thread;
};

// A host keeps its process alive through X protocol errors (a window gone before a request about
// it arrives, say) with an error handler of its own, as GTK and Qt hosts do; the framework
// installs none in a program that is not its own application.
void ignoreXProtocolErrors()
{
    using ErrorHandler = int (*)(void*, void*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    if (auto* library = dlopen("libX11.so.6", RTLD_LAZY))
        if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler")))
            set([](void*, void*) { return 0; });
}

int playThroughLostDisplay(pid_t server)
{
    ignoreXProtocolErrors();
    auto plugin = HostTest::load();
    plugin->prepareToPlay(HostTest::kSampleRate, HostTest::kBlockSize);
    int after = 0;
    {
        Player player(*plugin);
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        if (editor == nullptr)
            return 3;
        auto window = std::make_unique<juce::DocumentWindow>("host", juce::Colours::darkgrey, 0);
        window->setUsingNativeTitleBar(false);
        window->setContentNonOwned(editor.get(), true);
        window->setVisible(true);
        if (!HostTest::waitUntil([&] { return window->isShowing() && editor->isShowing(); }))
            return 4;
        if (kill(server, SIGKILL) != 0)
            return 5;
        // The message loop meets the broken connection at once; playing goes on past it.
        const int before = player.played();
        if (!HostTest::waitUntil([&] { return player.played() >= before + 300; }, 30000))
            return 6;
        after = player.played() - before;
        window->clearContentComponent();
        window.reset();
        editor.reset();
    }
    plugin->releaseResources();
    plugin.reset();
    std::printf("blocks after the display went: %d\n", after);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 1)
        return 2;
    int status = 2;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        status = playThroughLostDisplay((pid_t) std::stol(args[0]));
    }
    std::fflush(stdout);
    return status;
}
