#include "ShellFixture.h"
#include "support/FrameChecks.h"

#include <cairo.h>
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
