// The app under a scripted drag, side by side with kruler where it is installed: CPU of the app
// and of the X server during 200 pointer moves in 5 s with the button held, peak memory after
// the drag, and launch to the first frame on screen. Runs on an Xvfb of its own at 1920x1080 and
// 96 dpi, so the app draws at its real scale (96/132 pixels per point), and the X server is ours
// to measure. Ads are off (the app gets resources without an ad inventory), so the interstitial
// that comes at 5 s is not part of the drag. Runs alternate between the apps; the figures are
// medians of the runs.
//
//   bench_drag [runs] [baseline]
//     runs: default 5; baseline: another build of the app to measure in the same runs (a
//     "before" beside the "after"); kruler is skipped where it is not installed.
//
// NOTE: Both apps run without a window manager. Pressed on its strip there, kruler measures:
// it shades the span from the press to the pointer and labels it at every move, as the app
// does. Under a window manager the same press moves its window instead, and it draws nothing.
#include "ShellBenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// An Xvfb of our own, whatever DISPLAY says. It keeps running as it is between the runs, as a
// desktop's X server does: by default an Xvfb starts over whenever its last client leaves, and
// whichever app comes next waits for it to compile its keymap again.
class OwnDisplay {
public:
    OwnDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = bench::spawn({ "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-dpi",
            "96", "-nolisten", "tcp", "-noreset" });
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

// Sees the app's window come and its first frame show, from the X server's own events and
// pixels: polling with a tool per look would add its own start-up to every launch.
class FirstFrameWatch {
public:
    FirstFrameWatch()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        m_root = DefaultRootWindow(m_display);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        // What the screen shows before the app: neither app gives its window a background, so
        // until its first frame a window shows what lay below it.
        m_before = XGetImage(m_display, m_root, 0, 0, static_cast<unsigned>(DisplayWidth(m_display, 0)),
            static_cast<unsigned>(DisplayHeight(m_display, 0)), AllPlanes, ZPixmap);
    }
    FirstFrameWatch(const FirstFrameWatch&) = delete;
    FirstFrameWatch& operator=(const FirstFrameWatch&) = delete;
    ~FirstFrameWatch()
    {
        if (m_before)
            XDestroyImage(m_before);
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ok() const { return m_display && m_before; }

    struct Seen {
        std::string window;
        double frameAt { -1 }; // seconds, from `now()`
    };
    // The first window mapped from now on, and when a patch at its centre first differs from
    // what lay there before.
    Seen waitForFirstFrame(double timeout)
    {
        Seen seen;
        double start = now();
        Window window = 0;
        while (!window && now() - start < timeout) {
            while (XPending(m_display) && !window) {
                XEvent e;
                XNextEvent(m_display, &e);
                if (e.type == MapNotify && e.xmap.event == m_root && !e.xmap.override_redirect)
                    window = e.xmap.window;
            }
            if (!window) {
                pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
                poll(&fd, 1, 10);
            }
        }
        XWindowAttributes a;
        if (!window || !XGetWindowAttributes(m_display, window, &a))
            return seen;
        seen.window = std::to_string(window);
        int side = 16;
        int x = std::clamp(a.x + a.width / 2 - side / 2, 0, m_before->width - side);
        int y = std::clamp(a.y + a.height / 2 - side / 2, 0, m_before->height - side);
        while (now() - start < timeout) {
            XImage* patch = XGetImage(m_display, m_root, x, y, static_cast<unsigned>(side), static_cast<unsigned>(side),
                AllPlanes, ZPixmap);
            bool changed = false;
            for (int py = 0; patch && py < side && !changed; ++py)
                for (int px = 0; px < side && !changed; ++px)
                    changed = XGetPixel(patch, px, py) != XGetPixel(m_before, x + px, y + py);
            if (patch)
                XDestroyImage(patch);
            if (changed) {
                seen.frameAt = now();
                break;
            }
            bench::sleepFor(0.0002);
        }
        return seen;
    }

private:
    ::Display* m_display { nullptr };
    Window m_root { 0 };
    XImage* m_before { nullptr };
};

// `pressY`: where in the window the drag starts, down from its top.
Figures measure(const std::vector<std::string>& command, pid_t server, int pressY)
{
    Figures f;
    FirstFrameWatch watch;
    if (!watch.ok())
        return f;
    double start = now();
    pid_t pid = bench::spawn(command);
    if (pid < 0)
        return f;
    auto seen = watch.waitForFirstFrame(10);
    if (seen.frameAt < 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return f;
    }
    f.launchMs = (seen.frameAt - start) * 1000;
    const std::string& window = seen.window;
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
    if (installed("kruler")) {
        apps.push_back({ "kruler", { "kruler" } });
    } else {
        std::printf("kruler is not installed: no comparison\n");
    }
    std::map<std::string, std::vector<Figures>> results;
    for (int run = 0; run < runs; ++run) {
        for (auto& [name, command] : apps) {
            // kruler's window is a strip 70 pixels high: its drag starts on the strip.
            results[name].push_back(measure(command, display.pid(), name == "kruler" ? 35 : 300));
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
