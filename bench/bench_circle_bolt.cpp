// The circle and bolt tools on a 1920 x 1080 pixel screen at each of the app's pixel scales: one
// drawing pass into a Cairo surface (target 1.5 ms), at the initial radius of 40 points and at
// 500 (a large object on a large screen), and one pinch step, a two-finger move to a composited
// frame (target 4 ms).
#include "BoltView.h"
#include "CircleView.h"

#include "ToolBenchSupport.h"

#include "platform/GestureRecognizer.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

using namespace platform;

namespace {

// Screen size in pixels, the same at every scale; dividing by the scale gives the layout in
// points. At scale 2 it is 960 x 540 points, at 1.5 it is 1280 x 720.
constexpr float kWidth = 1920;
constexpr float kHeight = 1080;

// `argument` is the position of the scale index in the registered arguments: 1 for the draw
// passes, where the radius comes first, and 0 for the pinch steps.
float scaleOf(const benchmark::State& state, int argument) { return bench::kPixelScales[state.range(argument)]; }

template<class Tool>
std::shared_ptr<Tool> makeTool(float scale)
{
    // The reset comes first because bench::makeTool then sets the phone idiom on this same shared
    // device.
    Device::currentDevice().reset();
    return bench::makeTool<Tool>({ kWidth / scale, kHeight / scale });
}

// Sets a tool's radius as a two-finger pinch from 0 to `radius` points apart would.
class SizingPinch final : public GestureRecognizer {
public:
    // Calls the tool's handler directly, with no window or touch dispatch in between. The touches
    // are rebuilt at every step, so there are exactly two and their gap is `distance`.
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
    float scale = scaleOf(state, 1);
    auto tool = makeTool<Tool>(scale);
    SizingPinch pinch;
    // The pinch has to begin before it can change: it starts 40 points wide and goes to the radius
    // under test, so for 40 the second step leaves the gap as it was.
    pinch.step(*tool, GestureState::Began, 40);
    pinch.step(*tool, GestureState::Changed, static_cast<float>(state.range(0)));
    cairo_surface_t* surface
        = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth), static_cast<int>(kHeight));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // The cairo context outlives the loop, so its scale is set once and each pass paints over the
    // one before.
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
    float scale = scaleOf(state, 0);
    HeadlessScreen screen({ kWidth / scale, kHeight / scale }, scale);
    auto window = std::make_shared<Window>(Rect::make(0, 0, kWidth / scale, kHeight / scale));
    screen.setWindow(window);
    auto tool = makeTool<Tool>(scale);
    window->insertSubview(tool, 0);
    window->makeKeyAndVisible();
    screen.renderFrame();
    // Positions are pixels turned into points, so the fingers start 200 pixels apart at any scale:
    // 100 points at scale 2.
    screen.touchDown(1, { 800 / scale, 540 / scale });
    screen.touchDown(2, { 1000 / scale, 540 / scale });
    // Draws the first frame and the touch-down response before timing starts, leaving only moves
    // in the loop.
    screen.renderFrame();
    int frames = 0;
    float x = 1000;
    for (auto _ : state) {
        // The first turn goes to 1100, the next back to 1000, so every turn really moves the
        // finger and the gap alternates between 300 and 200 pixels.
        x = x == 1000 ? 1100 : 1000; // the radius swings by 100 pixels
        screen.touchMove(2, { x / scale, 540 / scale });
        frames += screen.renderFrame();
    }
    // A turn without a frame would make the average look cheaper than a real step, so the count
    // must equal the iterations.
    if (frames != static_cast<int>(state.iterations()))
        state.SkipWithError("a pinch step did not composite a frame");
    screen.touchUp(2, { x / scale, 540 / scale });
    screen.touchUp(1, { 800 / scale, 540 / scale });
}

void BM_CircleDrawPass(benchmark::State& state) { drawPass<CircleView>(state); }
void BM_BoltDrawPass(benchmark::State& state) { drawPass<BoltView>(state); }
void BM_CirclePinchStepToFrame(benchmark::State& state) { pinchStep<CircleView>(state); }
void BM_BoltPinchStepToFrame(benchmark::State& state) { pinchStep<BoltView>(state); }

// Two radii at six scales give twelve runs; drawPass reads the radius as argument 0 and the scale
// index as 1.
void radiiAtEveryScale(benchmark::internal::Benchmark* b)
{
    for (int radius : { 40, 500 })
        for (int s = 0; s < int(std::size(bench::kPixelScales)); ++s)
            b->Args({ radius, s });
    b->ArgNames({ "radius", "scale" });
}

void everyScale(benchmark::internal::Benchmark* b)
{
    for (int s = 0; s < int(std::size(bench::kPixelScales)); ++s)
        b->Args({ s });
    b->ArgNames({ "scale" });
}

BENCHMARK(BM_CircleDrawPass)->Apply(radiiAtEveryScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoltDrawPass)->Apply(radiiAtEveryScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CirclePinchStepToFrame)->Apply(everyScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoltPinchStepToFrame)->Apply(everyScale)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
