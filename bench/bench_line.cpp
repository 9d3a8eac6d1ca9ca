// The line tool's drawing pass, and a touch move through to a presented frame, at 1080p and 4K.
// Run with a display (or under xvfb-run) to include presenting to a real SDL window.
#include "LineView.h"
#include "ToolBenchSupport.h"
#include "platform/RunLoop.h"
#include "platform/backend/HeadlessScreen.h"
#include "platform/backend/SdlBackend.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace platform;

namespace {

std::shared_ptr<LineView> makeLine(Size size) { return bench::makeTool<LineView>(size); }

void BM_LineDrawPass(benchmark::State& state)
{
    auto line = makeLine(bench::argumentSize(state));
    bench::drawPasses(state, *line);
}
BENCHMARK(BM_LineDrawPass)->Apply(bench::screensAtEveryScale)->Unit(benchmark::kMillisecond);

// Touch event, drawing pass, compositing into the frame: everything but the upload.
void BM_LineTouchMoveToComposite(benchmark::State& state)
{
    bench::touchMovesToComposite(state, makeLine(bench::argumentSize(state)));
}
BENCHMARK(BM_LineTouchMoveToComposite)->Apply(bench::screensAtEveryScale)->Unit(benchmark::kMillisecond);

// A window's first frame, drawn whole: the part of a launch that is ours.
void BM_LineFirstFrame(benchmark::State& state)
{
    bench::labelScale(state);
    Size size = bench::argumentSize(state);
    for (auto _ : state) {
        HeadlessScreen screen(size, bench::argumentScale(state));
        auto window = std::make_shared<Window>(Rect { { 0, 0 }, size });
        window->addSubview(makeLine(size));
        screen.setWindow(window);
        benchmark::DoNotOptimize(screen.renderFrame());
    }
}
BENCHMARK(BM_LineFirstFrame)->Apply(bench::screensAtEveryScale)->Unit(benchmark::kMillisecond);

// The same through to a frame presented in a real window.
void BM_LineTouchMoveToPresentedFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run to measure presenting");
        return;
    }
    Size size = bench::argumentSize(state);
    bench::labelScale(state);
    // SDL's video starts once per process.
    static SdlBackend backend;
    static std::string initError;
    static bool initialized = backend.initialize(initError);
    std::string error = initError;
    if (!initialized || !backend.openWindow({ size, bench::argumentScale(state) }, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto window = std::make_shared<Window>(Rect { { 0, 0 }, size });
    window->addSubview(makeLine(size));
    backend.presentIfNeeded(*window);
    window->touchDown(1, { 100, 100 }, 0);
    int i = 0;
    for (auto _ : state) {
        window->touchMoved(1, { 100.0f + float(i++ % 200), 100 }, 0);
        benchmark::DoNotOptimize(backend.presentIfNeeded(*window));
    }
}
BENCHMARK(BM_LineTouchMoveToPresentedFrame)->Apply(bench::screensAtEveryScale)->Unit(benchmark::kMillisecond);

// Nothing changed: a turn of the loop draws and presents nothing.
void BM_LineIdleLoopTurn(benchmark::State& state)
{
    Size size { 1920, 1080 };
    HeadlessScreen screen(size);
    auto window = std::make_shared<Window>(Rect { { 0, 0 }, size });
    window->addSubview(makeLine(size));
    screen.setWindow(window);
    screen.renderFrame();
    int64_t frames = 0;
    for (auto _ : state) {
        RunLoop::main().runDue();
        frames += screen.renderFrame();
    }
    state.counters["frames"] = double(frames);
}
BENCHMARK(BM_LineIdleLoopTurn);

}

BENCHMARK_MAIN();
