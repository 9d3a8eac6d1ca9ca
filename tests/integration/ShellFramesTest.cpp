#include "ShellFixture.h"
#include "support/FrameChecks.h"

#include <cairo.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

class ShellFrames : public ShellTest, public testing::WithParamInterface<float> {
protected:
    void expectFrameMatchesAFreshOne(const char* what)
    {
        SCOPED_TRACE(what);
        testing_support::expectFrameMatchesAFreshOne(*app().keyWindow(), screen().surface(), GetParam());
    }
};

}

INSTANTIATE_TEST_SUITE_P(PixelScales, ShellFrames, testing::ValuesIn(testing_support::kPixelScales));

// Frames are built on the last one: a drag, the menu's animation over the tool, a new tool,
// closing the menu, a pinch. Each must equal a frame made from nothing.
TEST_P(ShellFrames, EveryFrameBuiltOnTheLastOneMatchesAFreshOne)
{
    launch({ 320, 480 }, UserInterfaceIdiomPhone, InterfaceOrientationPortrait, GetParam());
    postOrientation();
    advance(0.6);
    screen().renderFrame();
    const std::vector<std::pair<const char*, std::function<void()>>> steps {
        { "drag", [&] { screen().drag({ 40, 60 }, { 90, 20 }); } },
        { "menu opening", [&] { tapView(*menuButton()); advance(0.1); } },
        { "menu half open", [&] { advance(0.1); } },
        { "menu open", [&] { advance(0.3); } },
        { "circle chosen", [&] { tapView(*toolButton(3)); } },
        { "menu closing", [&] { tapView(*menuButton()); advance(0.2); } },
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

// A view over the tool that shows the same and that nothing drawn touches stays on screen as it
// is: dragging a handle of the line redraws the line, the handle and the label, not the Menu
// button. Once the line runs under the button, the button is drawn again over it. (The screen
// is whole pixels wide and high, as the app's window is, so that the tool is the frame's base.)
TEST_P(ShellFrames, ADragLeavesAnUntouchedMenuButtonAsItIsAndRedrawsOneItRunsUnder)
{
    float scale = GetParam();
    launch({ std::round(320 * scale) / scale, std::round(480 * scale) / scale }, UserInterfaceIdiomPhone,
        InterfaceOrientationPortrait, scale);
    postOrientation();
    advance(0.6);
    screen().renderFrame();
    Rect menu = menuButton()->frame();
    PixelRect menuPixels { int(menu.minX() * scale), int(menu.minY() * scale), int(menu.size.width * scale),
        int(menu.size.height * scale) };
    auto meetsMenu = [&](const std::vector<PixelRect>& rects) {
        for (auto& r : rects)
            if (r.x < menuPixels.maxX() && menuPixels.x < r.maxX() && r.y < menuPixels.maxY() && menuPixels.y < r.maxY())
                return true;
        return false;
    };
    // A drag anywhere moves the line's selected handle by as much.
    Window& window = *app().keyWindow();
    Point start { 100, 100 };
    screen().touchDown(1, start);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(testing::Message() << "move " << i);
        screen().touchMove(1, { start.x + float(i), start.y + float(i) });
        auto rects = window.renderInto(screen().surface(), scale);
        EXPECT_FALSE(rects.empty());
        if (i > 2) {
            EXPECT_FALSE(meetsMenu(rects)) << "the Menu button was drawn again";
        }
        expectFrameMatchesAFreshOne("after the move");
    }
    // Down to the button: the line and its handle now cross it.
    for (float y : { 300.0f, 380.0f, menu.midY(), menu.midY() + 2 }) {
        SCOPED_TRACE(testing::Message() << "at y " << y);
        screen().touchMove(1, { menu.midX(), y });
        window.renderInto(screen().surface(), scale);
        expectFrameMatchesAFreshOne("over the button");
    }
    screen().touchUp(1, { menu.midX(), menu.midY() + 2 });
    expectFrameMatchesAFreshOne("released");
}
