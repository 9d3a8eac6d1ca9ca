#include "ShellFixture.h"

#include <cairo.h>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

std::vector<uint32_t> pixelsOf(cairo_surface_t* s)
{
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        for (int x = 0; x < w; ++x)
            out.push_back(row[x] & 0xFFFFFF);
    }
    return out;
}

class ShellFrames : public ShellTest {
protected:
    // Composites the next frame on top of the last one, as the window does, and checks it
    // against a frame composited from nothing, and that what changed was reported.
    void expectFrameMatchesAFreshOne(const char* what)
    {
        SCOPED_TRACE(what);
        Window& window = *app().keyWindow();
        cairo_surface_t* target = screen().surface();
        auto before = pixelsOf(target);
        std::vector<PixelRect> damage = window.renderInto(target, 1);
        auto incremental = pixelsOf(target);
        int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
        cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        window.renderSnapshotInto(fresh, 1);
        auto whole = pixelsOf(fresh);
        cairo_surface_destroy(fresh);
        ASSERT_EQ(incremental.size(), whole.size());
        size_t wrong = 0, unreported = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(y) * size_t(w) + size_t(x);
                wrong += incremental[i] != whole[i];
                if (incremental[i] == before[i])
                    continue;
                bool inside = false;
                for (auto& r : damage)
                    inside |= x >= r.x && x < r.maxX() && y >= r.y && y < r.maxY();
                unreported += !inside;
            }
        EXPECT_EQ(wrong, 0u) << "pixels that differ from a fresh frame";
        EXPECT_EQ(unreported, 0u) << "changed pixels outside the reported damage";
    }
};

}

// Frames are built on the last one: a drag, the menu's animation over the tool, a new tool,
// closing the menu, a pinch. Each must equal a frame made from nothing.
TEST_F(ShellFrames, EveryFrameBuiltOnTheLastOneMatchesAFreshOne)
{
    launch();
    postOrientation();
    advance(0.6);
    screen().renderFrame();
    const std::vector<std::pair<const char*, std::function<void()>>> steps {
        { "drag", [&] { screen().drag({ 40, 60 }, { 90, 20 }); } },
        { "menu opening", [&] { tapView(*Inspect::menuButton(vc())); advance(0.1); } },
        { "menu half open", [&] { advance(0.1); } },
        { "menu open", [&] { advance(0.3); } },
        { "circle chosen", [&] { tapView(*toolButton(3)); } },
        { "menu closing", [&] { tapView(*Inspect::menuButton(vc())); advance(0.2); } },
        { "menu closed", [&] { advance(0.3); } },
        { "pinch", [&] {
             screen().touchDown(1, { 120, 240 });
             screen().touchDown(2, { 200, 240 });
             screen().touchMove(2, { 260, 240 });
         } },
        { "pinch ended", [&] { screen().touchUp(2, { 260, 240 }); screen().touchUp(1, { 120, 240 }); } },
        { "figure dragged", [&] { screen().drag({ 160, 100 }, { 60, 300 }); } },
        { "nothing changed", [] {} },
    };
    for (auto& [what, step] : steps) {
        step();
        expectFrameMatchesAFreshOne(what);
    }
}
