// The app under a scripted drag, side by side with kruler where it is installed: CPU of the app
// and of the X server during 200 pointer moves in 5 s with the button held, peak memory after
// the drag, and launch to the window on screen. Runs on an Xvfb of its own at 1920x1080 and
// 96 dpi, so the app draws at its real scale (96/132 pixels per point), and the X server is ours
// to measure. Ads are off (the app gets resources without an ad inventory), so the interstitial
// that comes at 5 s is not part of the drag. Runs alternate between the two apps; the figures
// are medians of the runs.
//
//   bench_drag [runs] [baseline]
//     runs: default 5; baseline: another build of the app to measure in the same runs (a
//     "before" beside the "after"); kruler is skipped where it is not installed.
//
// NOTE: kruler is dragged by the window manager (it asks for a system move): where openbox is
// installed, kruler runs under it, so that its drag moves its window (the window manager's own
// CPU is not counted). On a bare Xvfb its drag moves nothing; its launch and memory figures
// hold all the same. The app always runs without a window manager.
#include "ShellBenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// An Xvfb of our own, whatever DISPLAY says.
class OwnDisplay {
public:
    OwnDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = bench::spawn({ "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-dpi",
            "96", "-nolisten", "tcp" });
        close(fds[1]);
        char buffer[32] = {};
        ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n <= 0)
            return;
        std::string display = ":" + std::string(buffer, static_cast<size_t>(n));
        while (!display.empty() && (display.back() == '\n' || display.back() == ' '))
            display.pop_back();
        setenv("DISPLAY", display.c_str(), 1);
        m_ok = true;
    }
    ~OwnDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool ok() const { return m_ok; }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid { -1 };
    bool m_ok { false };
};

struct Figures {
    double launchMs { -1 };
    double appCpu { -1 }, serverCpu { -1 };
    double peakMiB { -1 };
    double seconds { 0 };
};

// The app's resources without the ad inventory: every request then finds no advertisement.
class ResourcesWithoutAds {
public:
    ResourcesWithoutAds()
    {
        char pattern[] = "/tmp/glassgauge-bench-resources.XXXXXX";
        if (!mkdtemp(pattern))
            return;
        m_dir = pattern;
        bench::run({ "cp", "-r", std::string(GG_RESOURCE_DIR) + "/.", m_dir });
        bench::run({ "rm", "-f", m_dir + "/ads/inventory.json" });
        setenv("GLASSGAUGE_RESOURCES", m_dir.c_str(), 1);
    }
    ~ResourcesWithoutAds()
    {
        if (!m_dir.empty())
            bench::run({ "rm", "-rf", m_dir });
    }

private:
    std::string m_dir;
};

bool installed(const std::string& program)
{
    return bench::run({ "sh", "-c", "command -v " + program }) == 0;
}

// The first visible window of a process, polled as often as xdotool allows.
std::string waitForWindow(pid_t pid, double timeout)
{
    double start = now();
    while (now() - start < timeout) {
        std::string out = bench::App::capture("xdotool search --onlyvisible --pid " + std::to_string(pid));
        if (!out.empty())
            return out.substr(0, out.find('\n'));
        bench::sleepFor(0.002);
    }
    return {};
}

// `pressY`: where in the window the drag starts, down from its top.
Figures measure(const std::vector<std::string>& command, pid_t server, int pressY)
{
    Figures f;
    double start = now();
    pid_t pid = bench::spawn(command);
    if (pid < 0)
        return f;
    std::string window = waitForWindow(pid, 10);
    f.launchMs = (now() - start) * 1000;
    if (window.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        f.launchMs = -1;
        return f;
    }
    bench::sleepFor(1.5);
    auto args = bench::scriptedDrag(window, 200, pressY);
    double appBefore = bench::cpuSeconds(pid), serverBefore = bench::cpuSeconds(server);
    double dragStart = now();
    bench::run(args);
    bench::sleepFor(0.1);
    double elapsed = now() - dragStart;
    double appAfter = bench::cpuSeconds(pid), serverAfter = bench::cpuSeconds(server);
    f.seconds = elapsed;
    f.appCpu = 100.0 * (appAfter - appBefore) / elapsed;
    f.serverCpu = 100.0 * (serverAfter - serverBefore) / elapsed;
    f.peakMiB = static_cast<double>(bench::peakKiB(pid)) / 1024.0;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return f;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::ConfigHome config;
    ResourcesWithoutAds resources;
    OwnDisplay display;
    if (!display.ok() || !installed("xdotool")) {
        std::fprintf(stderr, "bench_drag: needs Xvfb and xdotool\n");
        return 1;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> apps { { "glassgauge", { bench::appPath() } } };
    if (argc > 2)
        apps.push_back({ "baseline", { argv[2] } });
    bool withManager = installed("openbox");
    if (installed("kruler")) {
        apps.push_back({ "kruler", { "kruler" } });
        if (!withManager)
            std::printf("openbox is not installed: kruler's drag moves nothing\n");
    } else {
        std::printf("kruler is not installed: no comparison\n");
    }
    std::map<std::string, std::vector<Figures>> results;
    for (int run = 0; run < runs; ++run) {
        for (auto& [name, command] : apps) {
            // A window manager only for kruler, which hands its drag to one.
            pid_t manager = name == "kruler" && withManager ? bench::spawn({ "openbox" }) : -1;
            if (manager > 0)
                bench::sleepFor(0.5);
            // kruler's window is a strip 70 pixels high: its drag starts on the strip.
            results[name].push_back(measure(command, display.pid(), name == "kruler" ? 35 : 300));
            if (manager > 0) {
                kill(manager, SIGTERM);
                waitpid(manager, nullptr, 0);
            }
        }
    }
    std::map<std::string, std::map<std::string, double>> medians;
    std::printf("%-12s %10s %10s %10s %10s %10s\n", "app", "launch_ms", "app_cpu%", "xserver%", "total%", "peak_MiB");
    for (auto& [name, figures] : results) {
        std::vector<double> launch, app, server, total, peak;
        for (auto& f : figures) {
            if (f.launchMs < 0)
                continue;
            launch.push_back(f.launchMs), app.push_back(f.appCpu), server.push_back(f.serverCpu);
            total.push_back(f.appCpu + f.serverCpu), peak.push_back(f.peakMiB);
        }
        auto& m = medians[name];
        m["launch"] = median(launch), m["app"] = median(app), m["server"] = median(server);
        m["total"] = median(total), m["peak"] = median(peak);
        std::printf("%-12s %10.1f %10.2f %10.2f %10.2f %10.1f\n", name.c_str(), m["launch"], m["app"], m["server"],
            m["total"], m["peak"]);
    }
    if (medians.count("baseline") && medians["baseline"]["total"] > 0) {
        auto& g = medians["glassgauge"];
        auto& b = medians["baseline"];
        std::printf("ratio (glassgauge / baseline): cpu of app plus X server %.2fx (app %.2fx, X server %.2fx), "
                    "peak memory %.2fx, launch %.2fx\n",
            g["total"] / b["total"], g["app"] / b["app"], g["server"] / b["server"], g["peak"] / b["peak"],
            g["launch"] / b["launch"]);
    }
    if (medians.count("kruler") && medians["kruler"]["total"] > 0) {
        auto& g = medians["glassgauge"];
        auto& k = medians["kruler"];
        std::printf("ratio (glassgauge / kruler): cpu of app plus X server %.2fx, peak memory %.2fx, launch %.2fx\n",
            g["total"] / k["total"], g["peak"] / k["peak"], g["launch"] / k["launch"]);
    }
    return 0;
}
