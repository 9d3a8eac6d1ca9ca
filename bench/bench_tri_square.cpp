// The triangle and square tools' drawing passes, and a corner drag through to a composited
// frame, at 1080p and 4K.
#include "SquarView.h"
#include "TriView.h"
#include "platform/CairoContext.h"
#include "platform/Device.h"
#include "platform/backend/Headless.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

template<class Tool>
std::shared_ptr<Tool> makeTool(Size size)
{
    Device::currentDevice().setUserInterfaceIdiom(UserInterfaceIdiomPhone);
    auto tool = std::make_shared<Tool>(Rect { { 0, 0 }, size });
    tool->updateLineColor(Color::whiteColor(), Color::colorWithRed(0, 160 / 255.0f, 1, 1));
    tool->updateLineWidth(2);
    tool->updateMetric(0);
    return tool;
}

template<class Tool>
void BM_DrawPass(benchmark::State& state)
{
    Size size { float(state.range(0)), float(state.range(1)) };
    auto tool = makeTool<Tool>(size);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, state.range(0), state.range(1));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        {
            CairoContext context(cr);
            GraphicsContextScope scope(context);
            tool->drawRect(tool->bounds());
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_DrawPass<TriView>)->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPass<SquarView>)->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);

// Touch event, drawing pass with its label texts, compositing into the frame.
template<class Tool>
void BM_TouchMoveToComposite(benchmark::State& state)
{
    Size size { float(state.range(0)), float(state.range(1)) };
    HeadlessScreen screen(size);
    auto window = std::make_shared<Window>(Rect { { 0, 0 }, size });
    window->addSubview(makeTool<Tool>(size));
    screen.setWindow(window);
    screen.renderFrame();
    window->touchDown(1, { 100, 100 }, 0);
    int i = 0;
    for (auto _ : state) {
        window->touchMoved(1, { 100.0f + float(i++ % 200), 100 }, 0);
        benchmark::DoNotOptimize(screen.renderFrame());
    }
}
BENCHMARK(BM_TouchMoveToComposite<TriView>)->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchMoveToComposite<SquarView>)->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
