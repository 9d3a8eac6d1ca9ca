#pragma once

// Shared by the tool benchmarks: a tool set up as the shell sets up a new one, its drawing pass
// into a Cairo surface, and a one-finger move through to a composited frame. Each runs at the
// app's real pixel scales, at screen sizes given in pixels.

#include "platform/CairoContext.h"
#include "platform/Device.h"
#include "platform/Window.h"
#include "platform/backend/HeadlessScreen.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

namespace bench {

// Pixels per point: a 96-dpi display showing a 132- or 163-point-per-inch layout, then HiDPI.
inline constexpr float kPixelScales[] = { 96.0f / 132, 96.0f / 163, 1, 1.5f, 2, 3 };

// Every screen size (in pixels) at every scale: arguments width, height, scale index.
inline void screensAtEveryScale(benchmark::internal::Benchmark* b)
{
    for (auto [w, h] : { std::pair { 1920, 1080 }, std::pair { 3840, 2160 } })
        for (int s = 0; s < int(std::size(kPixelScales)); ++s)
            b->Args({ w, h, s });
    b->ArgNames({ "px_w", "px_h", "scale" });
}

inline float argumentScale(const benchmark::State& state) { return kPixelScales[state.range(2)]; }

// The area in points that fills the state's pixels at its scale, as the app sizes its window.
inline platform::Size argumentSize(const benchmark::State& state)
{
    float s = argumentScale(state);
    return { float(state.range(0)) / s, float(state.range(1)) / s };
}

inline void labelScale(benchmark::State& state)
{
    state.SetLabel("scale " + std::to_string(argumentScale(state)).substr(0, 5));
}

template<class Tool>
std::shared_ptr<Tool> makeTool(platform::Size size)
{
    platform::Device::currentDevice().setUserInterfaceIdiom(platform::UserInterfaceIdiomPhone);
    auto tool = std::make_shared<Tool>(platform::Rect { { 0, 0 }, size });
    tool->updateLineColor(platform::Color::whiteColor(), platform::Color::colorWithRed(0, 160 / 255.0f, 1, 1));
    tool->updateLineWidth(2);
    tool->updateMetric(0);
    return tool;
}

// One whole drawing pass a turn, each into a fresh Cairo context on the same surface.
template<class Tool>
void drawPasses(benchmark::State& state, Tool& tool)
{
    float scale = argumentScale(state);
    labelScale(state);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        {
            platform::CairoContext context(cr);
            platform::GraphicsContextScope scope(context);
            tool.drawRect(tool.bounds());
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    cairo_surface_destroy(surface);
}

// Touch event, drawing pass, compositing into the frame: everything but the upload. The finger
// goes down at (100, 100) and swings along 200 points to the right.
inline void touchMovesToComposite(benchmark::State& state, std::shared_ptr<platform::View> tool)
{
    labelScale(state);
    platform::Size size = tool->bounds().size;
    platform::HeadlessScreen screen(size, argumentScale(state));
    auto window = std::make_shared<platform::Window>(platform::Rect { { 0, 0 }, size });
    window->addSubview(std::move(tool));
    screen.setWindow(window);
    screen.renderFrame();
    window->touchDown(1, { 100, 100 }, 0);
    int i = 0;
    for (auto _ : state) {
        window->touchMoved(1, { 100.0f + float(i++ % 200), 100 }, 0);
        benchmark::DoNotOptimize(screen.renderFrame());
    }
}

}
