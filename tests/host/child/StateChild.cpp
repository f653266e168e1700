// Loads the built bundle as a host does, then hands it one component state read from a file,
// under a memory limit. Run by the host tests as a child process, so that a state which hangs the
// plug-in or makes it allocate without end fails a test instead of stalling the run.
//
//     state_child STATE-FILE MEMORY-MIB
//
// Prints "ready" just before IComponent::setState, then "unchanged" or "changed" (the plug-in's
// saved state compared with the one before the call) and the call's time in milliseconds.
#include "ComponentState.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace cs = componentState;

namespace
{
// Address space in use now: the limit is set on top of it, since the framework's threads and a
// sanitizer's shadow already reserve far more than the plug-in uses.
size_t addressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * (size_t) sysconf(_SC_PAGESIZE);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream file(argv[1], std::ios::binary);
    const cs::Bytes state{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto memoryLimit = (rlim_t) std::atoll(argv[2]) << 20;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    auto plugin = HostTest::load();
    plugin->setCurrentProgram(94);
    auto* delay = HostTest::parameterNamed(*plugin, "Ch.A Delay");
    delay->setValueNotifyingHost(delay->getValueForText("321.5"));
    const auto before = cs::get(*plugin);

    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = std::min(limit.rlim_max, (rlim_t) addressSpaceInUse() + memoryLimit);
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    cs::set(*plugin, state);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const auto after = cs::get(*plugin);
    std::printf("%s %.1f\n", after == before ? "unchanged" : "changed", took.count());
    std::fflush(stdout);
    // What is left to check here is done; the framework's shutdown is not under test.
    std::_Exit(0);
}
