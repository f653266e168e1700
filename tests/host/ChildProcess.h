#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

// A test's helper program run in a process of its own, for calls that may crash or hang it on a
// faulty build: the test then fails instead of the whole run ending.
struct ChildRun
{
    std::string output;  // everything it wrote to its standard output
    bool killed = false; // over its time limit
    int status = 0;      // as waitpid gives it

    bool exitedCleanly() const { return !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs `args` (the program first), killing it once `limit` has passed. A child that prints
// `ready` on a line of its own before the call under test gets `afterReady` from then on, so a
// slow start does not eat into the call's own time.
inline ChildRun runChild(std::vector<std::string> args, std::chrono::seconds limit,
                         std::chrono::seconds afterReady = std::chrono::seconds(0))
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);

    ChildRun run;
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (bool ready = false;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            kill(pid, SIGKILL);
            run.killed = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, (int) left.count()) <= 0)
            continue;
        char buffer[256];
        const auto n = read(out[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        run.output.append(buffer, (size_t) n);
        if (!ready && afterReady.count() > 0 && run.output.find("ready\n") != std::string::npos)
        {
            ready = true;
            deadline = std::chrono::steady_clock::now() + afterReady;
        }
    }
    close(out[0]);
    waitpid(pid, &run.status, 0);
    return run;
}
