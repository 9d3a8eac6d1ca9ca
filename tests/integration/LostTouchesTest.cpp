// Touches whose end never comes (the window lost its input, or the end was dropped): the window
// cancels what it holds, so no finger stays stuck and the next drag starts where the figure is.
#include "CircleView.h"
#include "LineView.h"
#include "support/FigureToolScreen.h"
#include "support/ToolHarness.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::DeviceScope;
using testing_support::FigureToolScreen;
using testing_support::ToolHarness;

namespace {

// A view that keeps the order of the touch operations it gets.
class TouchLog : public View {
public:
    using View::View;
    std::vector<std::string> log;
    void touchesBegan(const TouchSet&, const Event*) override { log.push_back("began"); }
    void touchesMoved(const TouchSet&, const Event*) override { log.push_back("moved"); }
    void touchesEnded(const TouchSet&, const Event*) override { log.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const Event*) override { log.push_back("cancelled"); }
};

TEST(LostTouches, TheSameFingerDownAgainCancelsAndBeginsAfresh)
{
    FigureToolScreen<CircleView> s;
    s.screen.touchDown(1, { 100, 100 });
    s.screen.touchMove(1, { 130, 100 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 190, 240 }));
    // The button's release was lost; the next press is a new drag from where the figure is.
    s.screen.touchDown(1, { 50, 50 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 190, 240 })) << "the press moved the figure";
    s.screen.touchMove(1, { 50, 60 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 190, 250 }));
    s.screen.touchUp(1, { 50, 60 });
    EXPECT_EQ(s.tool->committedCenter(), (Point { 190, 250 }));
    EXPECT_FALSE(s.window->hasTouch(1));
}

TEST(LostTouches, AHandleDragWhoseEndWasLostLeavesTheHandleWhereItIs)
{
    DeviceScope device { UserInterfaceIdiomPhone };
    ToolHarness<LineView> h;
    auto right = [&] { return h.tool->rightHandle()->center(); };
    EXPECT_EQ(right(), (Point { 220, 240 }));
    h.screen.touchDown(1, { 200, 100 });
    h.screen.touchMove(1, { 230, 110 });
    EXPECT_EQ(right(), (Point { 250, 250 }));
    h.screen.advance(1.0);
    h.screen.touchDown(1, { 40, 40 });
    h.screen.touchMove(1, { 41, 40 });
    EXPECT_EQ(right(), (Point { 251, 250 })) << "the handle jumped";
    h.screen.touchUp(1, { 41, 40 });
}

TEST(LostTouches, AFingerLeftDownNoLongerKeepsTheNextOneFromTheView)
{
    FigureToolScreen<CircleView> s;
    // A real finger whose lift the window never saw: it still holds the view's touch.
    s.screen.touchDown(100, { 100, 100 });
    s.screen.touchMove(100, { 110, 100 });
    s.window->cancelAllTouches(s.screen.now());
    EXPECT_FALSE(s.window->hasTouch(100));
    EXPECT_EQ(s.tool->committedCenter(), (Point { 170, 240 }));
    // The next finger (a new identifier) drags the figure.
    s.screen.drag({ 200, 200 }, { 200, 230 }, 3, 101);
    EXPECT_EQ(s.tool->figureCenter(), (Point { 170, 270 }));
}

TEST(LostTouches, APinchThatLostAFingerIsCancelledAndTheNextFingerDrags)
{
    FigureToolScreen<CircleView> s;
    s.pinchBegin(100);
    s.pinchTo(140);
    // Both fingers land again: their lifts were lost.
    s.screen.touchDown(FigureToolScreen<CircleView>::kFirst, { 100, 300 });
    EXPECT_FALSE(s.window->hasTouch(FigureToolScreen<CircleView>::kSecond)) << "the other finger is still held";
    s.screen.touchMove(FigureToolScreen<CircleView>::kFirst, { 100, 320 });
    EXPECT_EQ(s.tool->figureCenter(), (Point { 160, 260 })) << "the new finger does not drag the figure";
    s.screen.touchUp(FigureToolScreen<CircleView>::kFirst, { 100, 320 });
}

TEST(LostTouches, ViewsHearTheCancelBeforeTheNewBeginning)
{
    testing_support::DeviceScope device { UserInterfaceIdiomPhone };
    HeadlessScreen screen({ 100, 100 });
    auto window = std::make_shared<Window>(Rect::make(0, 0, 100, 100));
    auto log = std::make_shared<TouchLog>(Rect::make(0, 0, 100, 100));
    window->addSubview(log);
    screen.setWindow(window);
    screen.touchDown(1, { 10, 10 });
    screen.touchMove(1, { 20, 10 });
    screen.touchDown(1, { 50, 50 });
    screen.touchUp(1, { 50, 50 });
    EXPECT_EQ(log->log, (std::vector<std::string> { "began", "moved", "cancelled", "began", "ended" }));
}

}
