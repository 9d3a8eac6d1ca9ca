#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

struct ChildOutput {
    std::string out;     // what `body` returned
    std::string report;  // what the child wrote on stderr
};

// Runs `body` in a forked child that is stopped after `seconds`, so that a call that blocks or
// runs away fails its case instead of hanging the tests. Nothing when the child did not finish.
inline std::optional<ChildOutput> runInChild(const std::function<std::string()>& body, unsigned seconds = 10)
{
    int err[2];
    int out[2];
    if (pipe(err) != 0 || pipe(out) != 0)
        return std::nullopt;
    pid_t child = fork();
    if (child == 0) {
        dup2(err[1], 2);
        close(err[0]);
        close(out[0]);
        alarm(seconds);
        std::string text = body();
        ssize_t ignored = ::write(out[1], text.data(), text.size());
        (void)ignored;
        _exit(0);
    }
    close(err[1]);
    close(out[1]);
    auto drain = [](int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(fd);
        return text;
    };
    ChildOutput output;
    output.report = drain(err[0]);
    output.out = drain(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

}
