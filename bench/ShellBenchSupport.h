#pragma once

// Shared by the benchmarks that run the real app: a display (Xvfb when there is none), a
// settings folder of their own, and the app as a child process with its CPU and memory read
// from /proc.

#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

inline pid_t spawn(const std::vector<std::string>& args, bool quiet = true)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline int run(const std::vector<std::string>& args)
{
    pid_t pid = spawn(args);
    if (pid < 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The scripted drag the drag benchmarks share: the button pressed at (x, y) in the window and
// held over 200 moves in 5 s, all from one xdotool process, so that starting it costs nothing
// per move.
inline std::vector<std::string> scriptedDrag(const std::string& window, int x = 200, int y = 300)
{
    std::vector<std::string> args { "xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
        "mousedown", "1" };
    for (int i = 1; i <= 200; ++i) {
        args.insert(args.end(), { "sleep", "0.025", "mousemove", "--window", window, std::to_string(x + i),
                                    std::to_string(y + i / 2) });
    }
    args.insert(args.end(), { "mouseup", "1" });
    return args;
}

// Makes sure there is an X display: the one in DISPLAY, else an Xvfb of our own.
class Display {
public:
    Display()
    {
        if (std::getenv("DISPLAY"))
            return;
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::string fd = std::to_string(fds[1]);
        m_xvfb = spawn({ "Xvfb", "-displayfd", fd, "-screen", "0", "1920x1200x24", "-nolisten", "tcp" });
        close(fds[1]);
        char buffer[32] = {};
        ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n > 0) {
            std::string display = ":" + std::string(buffer, static_cast<size_t>(n));
            while (!display.empty() && (display.back() == '\n' || display.back() == ' '))
                display.pop_back();
            setenv("DISPLAY", display.c_str(), 1);
        }
    }
    ~Display()
    {
        if (m_xvfb > 0) {
            kill(m_xvfb, SIGTERM);
            waitpid(m_xvfb, nullptr, 0);
        }
    }
    bool ok() const { return std::getenv("DISPLAY") != nullptr; }

private:
    pid_t m_xvfb { -1 };
};

// A settings folder that is thrown away afterwards, so no benchmark touches the user's settings.
class ConfigHome {
public:
    ConfigHome()
    {
        char pattern[] = "/tmp/glassgauge-bench.XXXXXX";
        if (mkdtemp(pattern)) {
            m_dir = pattern;
            setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        }
    }
    ~ConfigHome()
    {
        if (!m_dir.empty())
            run({ "rm", "-rf", m_dir });
    }

private:
    std::string m_dir;
};

inline std::string appPath()
{
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    return dir.substr(0, dir.rfind('/') + 1) + "glassgauge";
}

// User plus system CPU time of a process, in clock ticks.
inline long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

// CPU time of a process, in seconds, to the nanosecond where the kernel gives its clock (else
// to the clock tick): a drag of a few seconds is a few dozen ticks.
inline double cpuSeconds(pid_t pid)
{
    clockid_t clock;
    timespec ts {};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &ts) == 0)
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    return static_cast<double>(cpuTicks(pid)) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The peak resident set of a process, in KiB.
inline long peakKiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// The app in a window of its own.
class App {
public:
    explicit App(std::vector<std::string> args)
    {
        args.insert(args.begin(), appPath());
        m_pid = spawn(args);
    }
    ~App() { stop(); }
    pid_t pid() const { return m_pid; }
    bool running() const { return m_pid > 0 && kill(m_pid, 0) == 0; }

    // The window, once it exists (xdotool finds it by the process).
    std::string window(double timeout = 5)
    {
        auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(timeout)) {
            std::string out = capture("xdotool search --pid " + std::to_string(m_pid) + " --name 'Glass Gauge'");
            if (!out.empty())
                return out.substr(0, out.find('\n'));
            sleepFor(0.02);
        }
        return {};
    }
    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    static std::string capture(const std::string& command)
    {
        std::string out;
        if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, p))
                out += buffer;
            pclose(p);
        }
        return out;
    }

private:
    pid_t m_pid { -1 };
};

}
