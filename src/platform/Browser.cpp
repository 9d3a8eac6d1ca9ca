/*
 * Opens web addresses through a replaceable command runner, by default spawnDetached. That
 * function forks twice, so the command is not a direct child, and learns through a pipe whether
 * exec worked.
 */
#include "platform/Browser.h"

#include "platform/ProcessEnvironment.h"
#include "platform/URL.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

// An empty slot stands for spawnDetached.
static CommandRunner& runnerSlot()
{
    static CommandRunner runner;
    return runner;
}

CommandRunner setCommandRunner(CommandRunner runner)
{
    CommandRunner previous = std::move(runnerSlot());
    runnerSlot() = std::move(runner);
    // Never returns an empty runner, so the result can be called directly or passed back in to
    // restore the earlier behaviour.
    return previous ? previous : CommandRunner(spawnDetached);
}

bool openURL(const std::string& address)
{
    if (!isWebAddress(address)) {
        std::fprintf(stderr, "glassgauge: not opening '%s': only http and https addresses open in the browser\n",
            address.c_str());
        return false;
    }
    std::vector<std::string> argv { "xdg-open", address };
    auto& runner = runnerSlot();
    return runner ? runner(argv) : spawnDetached(argv);
}

bool spawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    // Everything the children need is built before fork: after it only async-signal-safe calls.
    std::vector<char*> args;
    // The pointers refer to the strings in argv, and those below to environment, so neither vector
    // may change before exec.
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The user's environment, without what the app set for its own libraries.
    std::vector<std::string> environment = userEnvironment();
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            // The browser must not inherit the window system's connection or other files.
            close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            execvpe(args[0], args.data(), envp.data());
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
            // _exit skips exit handlers and stdio flushing, which would otherwise act on state
            // copied from the parent.
            _exit(127);
        }
        // The middle process exits at once, so the parent's wait is short and the orphaned
        // grandchild is reaped by the system. Status 1 reports that the second fork failed.
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent must drop its own write end, or the read below would never reach end of file
    // after a successful exec.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    int error = 0;
    ssize_t got;
    // Blocks until the grandchild has run exec or failed: zero bytes mean the pipe closed on exec,
    // a whole int is the errno of the failure.
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    if (got == static_cast<ssize_t>(sizeof error)) {
        std::fprintf(stderr, "glassgauge: cannot start %s: %s\n", args[0], std::strerror(error));
        return false;
    }
    return true;
}

}
