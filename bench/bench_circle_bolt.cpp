// The circle and bolt tools at 1920 x 1080: one drawing pass into a Cairo surface (target
// 1.5 ms), at the initial radius of 40 points and at 500 (a large object on a large screen),
// and one pinch step, a two-finger move to a composited frame (target 4 ms).
#include "BoltView.h"
#include "CircleView.h"

#include "ToolBenchSupport.h"

#include "platform/GestureRecognizer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

using namespace platform;

namespace {

constexpr float kWidth = 1920;
constexpr float kHeight = 1080;

template<class Tool>
std::shared_ptr<Tool> makeTool()
{
    Device::currentDevice().reset();
    return bench::makeTool<Tool>({ kWidth, kHeight });
}

// Sets a tool's radius as a two-finger pinch from 0 to `radius` points apart would.
class SizingPinch final : public GestureRecognizer {
public:
    void step(FigureToolView& tool, GestureState state, float distance)
    {
        setState(state);
        m_touches.clear();
        for (float x : { 0.0f, distance }) {
            auto touch = std::make_shared<Touch>();
            touch->windowLocation = { x, 0 };
            m_touches.push_back(touch);
        }
        tool.handlePinch(this);
    }
};

template<class Tool>
void drawPass(benchmark::State& state)
{
    auto tool = makeTool<Tool>();
    SizingPinch pinch;
    pinch.step(*tool, GestureState::Began, 40);
    pinch.step(*tool, GestureState::Changed, static_cast<float>(state.range(0)));
    cairo_surface_t* surface
        = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth), static_cast<int>(kHeight));
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        CairoContext context(cr);
        GraphicsContextScope scope(context);
        tool->drawRect(tool->bounds());
        cairo_surface_flush(surface);
    }
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

template<class Tool>
void pinchStep(benchmark::State& state)
{
    HeadlessScreen screen({ kWidth, kHeight });
    auto window = std::make_shared<Window>(Rect::make(0, 0, kWidth, kHeight));
    screen.setWindow(window);
    auto tool = makeTool<Tool>();
    window->insertSubview(tool, 0);
    window->makeKeyAndVisible();
    screen.renderFrame();
    screen.touchDown(1, { 800, 540 });
    screen.touchDown(2, { 1000, 540 });
    screen.renderFrame();
    int frames = 0;
    float x = 1000;
    for (auto _ : state) {
        x = x == 1000 ? 1100 : 1000; // the radius swings between 40 and 140
        screen.touchMove(2, { x, 540 });
        frames += screen.renderFrame();
    }
    if (frames != static_cast<int>(state.iterations()))
        state.SkipWithError("a pinch step did not composite a frame");
    screen.touchUp(2, { x, 540 });
    screen.touchUp(1, { 800, 540 });
}

void BM_CircleDrawPass(benchmark::State& state) { drawPass<CircleView>(state); }
void BM_BoltDrawPass(benchmark::State& state) { drawPass<BoltView>(state); }
void BM_CirclePinchStepToFrame(benchmark::State& state) { pinchStep<CircleView>(state); }
void BM_BoltPinchStepToFrame(benchmark::State& state) { pinchStep<BoltView>(state); }

BENCHMARK(BM_CircleDrawPass)->Arg(40)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoltDrawPass)->Arg(40)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclePinchStepToFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoltPinchStepToFrame)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
