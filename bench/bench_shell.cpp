// The application shell: launch to the first presented frame, the running app's peak memory,
// its CPU while idle and during a drag, and a frame of the menu animation at 1920x1080.
// The app runs in an X window: the display in DISPLAY, or an Xvfb that the program starts.
#include "AppDelegate.h"
#include "ShellBenchSupport.h"
#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Label.h"
#include "platform/RunLoop.h"
#include "platform/UserDefaults.h"
#include "platform/backend/HeadlessScreen.h"
#include "platform/backend/SdlBackend.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>

using namespace platform;

namespace {

// SDL's video starts once per process, and must stop before the display does.
std::unique_ptr<SdlBackend> s_backend;
// The first call creates the backend and later calls return the same object, so a benchmark that
// is never selected starts no video. Creation does not initialize it; the caller does that once.
SdlBackend& sharedBackend()
{
    if (!s_backend)
        s_backend = std::make_unique<SdlBackend>();
    return *s_backend;
}

// Seconds as a double. On Linux CLOCK_MONOTONIC is the same for every process, so a moment taken
// in the launched child can be subtracted from one taken in the parent.
double monotonicNow()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// In a fresh process: what main does up to the first frame on screen, then the moment of it.
int launchChild(int reportFd)
{
    Device& device = Device::currentDevice();
    device.setUserInterfaceIdiom(UserInterfaceIdiomPad);
    device.setOrientation(InterfaceOrientationPortrait);
    device.setScreenSize({ 768, 1024 });
    warmUpLabelFonts(); // as ApplicationMain does
    SdlBackend backend;
    std::string error;
    if (!backend.initialize(error) || !backend.openWindow({ { 768, 1024 }, 1 }, error))
        return 1;
    Application app(std::make_shared<AppDelegate>());
    app.finishLaunching();
    app.postOrientationChange();
    if (!app.keyWindow() || !backend.presentIfNeeded(*app.keyWindow()))
        return 1;
    // Taken once presentIfNeeded has reported success, and before the write, so the cost of
    // reporting is not part of the launch time.
    double shown = monotonicNow();
    // The raw bytes of the double go through the pipe. The reader is the same executable, so size
    // and layout agree.
    if (write(reportFd, &shown, sizeof shown) != static_cast<ssize_t>(sizeof shown))
        return 1;
    // Leaves without running destructors or exit handlers, as the result is already sent and the
    // parent waits for this process to end.
    _exit(0);
}

// Each iteration starts this executable again with --launch-child and reads from a pipe the moment
// its first frame was presented. The result is that moment minus the moment before the spawn, so
// process start and dynamic loading count too.
void BM_LaunchToFirstPresentedFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
        return state.SkipWithError("no X display and no Xvfb");
    char self[4096] = {};
    // readlink adds no terminator. The buffer starts zeroed and its last byte is held back, so the
    // path always ends in a null.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return state.SkipWithError("cannot find this program");
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0)
            return state.SkipWithError("pipe");
        double start = monotonicNow();
        // The child gets the number of the pipe's write end as text. pipe sets no close-on-exec
        // flag, so the descriptor stays open in the new program.
        pid_t child = bench::spawn({ self, "--launch-child", std::to_string(fds[1]) });
        // The parent must drop its own write end before reading. Otherwise a child that ends
        // without writing would never cause end of file, and the read would block for ever.
        close(fds[1]);
        double shown = 0;
        ssize_t got = read(fds[0], &shown, sizeof shown);
        close(fds[0]);
        waitpid(child, nullptr, 0);
        if (got != static_cast<ssize_t>(sizeof shown))
            return state.SkipWithError("the app did not present a frame");
        // In seconds: a start at 100.00 and a frame at 100.25 are reported as 250 ms.
        state.SetIterationTime(shown - start);
    }
}
// One launch per repetition and 25 repetitions, so the aggregates describe the spread between
// single launches.
BENCHMARK(BM_LaunchToFirstPresentedFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(25)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The pad layout at 768 x 1024 points, 1 pixel per point.
const std::vector<std::string> kPadWindow { "--idiom", "pad", "--size", "768x1024", "--scale", "1" };

// Coordinates are relative to the window. The pause after the click gives the app time to handle
// it before the next one.
void click(const std::string& window, int x, int y)
{
    bench::run({ "xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1" });
    bench::sleepFor(0.1);
}

void BM_PeakMemoryOfTheRunningApp(benchmark::State& state)
{
    for (auto _ : state) {
        bench::App app(kPadWindow);
        std::string window = app.window();
        if (window.empty())
            return state.SkipWithError("no window (is xdotool installed?)");
        bench::sleepFor(0.8);
        // Open the menu, switch tools, change the options, close it.
        click(window, 384, 1000);
        bench::sleepFor(0.5);
        // These points fit the 768 by 1024 layout at scale 1 in kPadWindow; a change to the window
        // size or the menu layout means finding them again.
        for (auto [x, y] : { std::pair { 313, 825 }, std::pair { 313, 783 }, std::pair { 330, 887 },
                 std::pair { 438, 887 }, std::pair { 330, 929 } })
            click(window, x, y);
        click(window, 384, 1000);
        bench::sleepFor(0.6);
        // Read while the app object is still in scope. 51200 KiB becomes 50 MiB.
        state.counters["peak_MiB"] = static_cast<double>(bench::peakKiB(app.pid())) / 1024.0;
    }
}
// The body is mostly fixed sleeps, so the counter is the result and the reported time says little.
BENCHMARK(BM_PeakMemoryOfTheRunningApp)->Iterations(1)->Unit(benchmark::kSecond);

double settleSeconds()
{
    // The start-up timers: the first layout pass at 0.5 s and anything the activation schedules.
    const char* env = std::getenv("GG_BENCH_SETTLE_SECONDS");
    return env ? std::atof(env) : 11.0;
}

// Counts the clock ticks of CPU the app uses in a 10 second wait after start-up has settled. At
// 100 ticks per second, 5 ticks mean 0.05 s of work, or 0.5% of a core.
void BM_IdleCpuAfterStartUp(benchmark::State& state)
{
    for (auto _ : state) {
        bench::App app(kPadWindow);
        if (app.window().empty())
            return state.SkipWithError("no window");
        bench::sleepFor(settleSeconds());
        long before = bench::cpuTicks(app.pid());
        bench::sleepFor(10.0);
        long after = bench::cpuTicks(app.pid());
        state.counters["idle_ticks_10s"] = static_cast<double>(after - before);
    }
}
BENCHMARK(BM_IdleCpuAfterStartUp)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CpuOfADrag(benchmark::State& state)
{
    for (auto _ : state) {
        bench::App app(kPadWindow);
        std::string window = app.window();
        if (window.empty())
            return state.SkipWithError("no window");
        bench::sleepFor(1.0);
        // Built before the first tick reading, so preparing the drag is in neither the ticks nor
        // the elapsed time.
        auto args = bench::scriptedDrag(window);
        long before = bench::cpuTicks(app.pid());
        double start = monotonicNow();
        bench::run(args);
        double elapsed = monotonicNow() - start;
        // Lets the app finish events still queued when the drag command returns. Their ticks
        // count, while the elapsed time has already been taken.
        bench::sleepFor(0.1);
        long after = bench::cpuTicks(app.pid());
        // With 100 ticks per second, 30 ticks are 0.3 s of CPU; over a drag of 2 s that gives 15%
        // of a core.
        double seconds = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
        state.counters["cpu_percent_of_core"] = 100.0 * seconds / elapsed;
        state.counters["drag_seconds"] = elapsed;
    }
}
BENCHMARK(BM_CpuOfADrag)->Iterations(1)->Unit(benchmark::kSecond);

// One animation frame of the opening or closing menu over the line tool: the clock moves a
// sixtieth of a second and the window is composited.
void BM_MenuAnimationFrame(benchmark::State& state)
{
    Size size { static_cast<float>(state.range(0)), static_cast<float>(state.range(1)) };
    // Device and defaults are shared by the whole process, so both are reset to keep earlier
    // benchmarks from influencing this one.
    Device::currentDevice().reset();
    Device::currentDevice().setUserInterfaceIdiom(UserInterfaceIdiomPad);
    UserDefaults::resetStandardUserDefaults();
    HeadlessScreen screen(size);
    Application app(std::make_shared<AppDelegate>());
    app.finishLaunching();
    app.postOrientationChange();
    // Gets the first layout pass and the first full frame done before timing begins.
    screen.advance(0.5);
    screen.renderFrame();
    Point button { size.width / 2, size.height - 24 };
    auto& animations = RunLoop::main().animations();
    int64_t frames = 0;
    for (auto _ : state) {
        // Once an animation has run out, a tap on the menu button starts the next, so the timed
        // frames keep falling inside an animation. At 1920x1080 the button is at (960, 1056).
        if (!animations.isAnimating()) {
            screen.touchDown(1, button);
            screen.touchUp(1, button);
        }
        screen.advance(1.0 / 60);
        frames += screen.renderFrame();
    }
    state.counters["frames"] = static_cast<double>(frames);
    app.terminate();
}
BENCHMARK(BM_MenuAnimationFrame)->Args({ 1920, 1080 })->Unit(benchmark::kMillisecond);

// The same presented in a real window.
void BM_MenuAnimationPresentedFrame(benchmark::State& state)
{
    Size size { static_cast<float>(state.range(0)), static_cast<float>(state.range(1)) };
    Device::currentDevice().reset();
    Device::currentDevice().setUserInterfaceIdiom(UserInterfaceIdiomPad);
    Device::currentDevice().setScreenSize(size);
    UserDefaults::resetStandardUserDefaults();
    SdlBackend& backend = sharedBackend();
    static std::string initError;
    // The library may call this function several times while it looks for an iteration count. The
    // statics make initialization run once and keep its error text for later calls.
    static bool initialized = backend.initialize(initError);
    std::string error = initError;
    if (!initialized || !backend.openWindow({ size, 1 }, error))
        return state.SkipWithError(error.c_str());
    // Installed before the application is created, so the timers and animations it starts follow a
    // clock that moves by the advance calls below, not by real time.
    RunLoop::resetMain(std::make_shared<ManualClock>());
    Application app(std::make_shared<AppDelegate>());
    app.finishLaunching();
    app.postOrientationChange();
    RunLoop::main().advance(0.5);
    Window& window = *app.keyWindow();
    backend.presentIfNeeded(window);
    Point button { size.width / 2, size.height - 24 };
    auto& animations = RunLoop::main().animations();
    for (auto _ : state) {
        if (!animations.isAnimating()) {
            window.touchDown(1, button, RunLoop::main().now());
            window.touchUp(1, button, RunLoop::main().now());
        }
        RunLoop::main().advance(1.0 / 60);
        benchmark::DoNotOptimize(backend.presentIfNeeded(window));
    }
    app.terminate();
}
BENCHMARK(BM_MenuAnimationPresentedFrame)->Args({ 1920, 1080 })->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    // Checked first, so a launched child neither sets up a display of its own nor hands its
    // arguments to the benchmark library. It uses the environment it inherited.
    if (argc == 3 && std::strcmp(argv[1], "--launch-child") == 0)
        return launchChild(std::atoi(argv[2]));
    bench::ConfigHome config;
    bench::Display display;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The backend is a static and would outlive the local display, so it is released here, before
    // the display's destructor runs on return.
    s_backend.reset();
    return 0;
}
