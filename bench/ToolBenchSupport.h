#pragma once

// Shared by the tool benchmarks: a tool set up as the shell sets up a new one, its drawing pass
// into a Cairo surface, and a one-finger move through to a composited frame.

#include "platform/CairoContext.h"
#include "platform/Device.h"
#include "platform/Window.h"
#include "platform/backend/HeadlessScreen.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>

namespace bench {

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

// The state's two arguments as the width and height of the area.
inline platform::Size argumentSize(const benchmark::State& state)
{
    return { float(state.range(0)), float(state.range(1)) };
}

// One drawing pass a turn, each into a fresh Cairo context on the same surface.
template<class Tool>
void drawPasses(benchmark::State& state, Tool& tool)
{
    platform::Size size = tool.bounds().size;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size.width), int(size.height));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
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
    platform::Size size = tool->bounds().size;
    platform::HeadlessScreen screen(size);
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
