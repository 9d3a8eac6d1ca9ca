#include "platform/GestureRecognizer.h"
#include "platform/RunLoop.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A view that notes the touch operations it gets, with a pinch recogniser that notes each call.
class TouchLog final : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet& t, const Event*) override { note("began", t); }
    void touchesMoved(const TouchSet& t, const Event*) override { note("moved", t); }
    void touchesEnded(const TouchSet& t, const Event*) override { note("ended", t); }
    void touchesCancelled(const TouchSet& t, const Event*) override { note("cancelled", t); }

    struct Entry {
        std::string phase;
        Point p;
    };
    std::vector<Entry> log;

private:
    void note(const char* phase, const TouchSet& t) { log.push_back({ phase, locationOfAnyTouch(t, this) }); }
};

struct PinchCall {
    int state;
    int touches;
    std::vector<Point> locations;
    bool operator==(const PinchCall&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PinchCall& c)
{
    os << "{state " << c.state << ", " << c.touches << " touches:";
    for (auto& p : c.locations)
        os << " (" << p.x << ", " << p.y << ")";
    return os << "}";
}

// Fingers go straight into the window's touch input, at time 0 of a fresh run loop.
class PinchRecognizerTest : public ::testing::Test {
protected:
    PinchRecognizerTest()
    {
        RunLoop::resetMain(std::make_shared<ManualClock>());
        window = std::make_shared<Window>(Rect::make(0, 0, 320, 480));
        // The watched view fills the top 400 points; a plain sibling lies below it.
        view = std::make_shared<TouchLog>(Rect::make(0, 0, 320, 400));
        sibling = std::make_shared<TouchLog>(Rect::make(0, 400, 320, 80));
        window->addSubview(view);
        window->addSubview(sibling);
        pinch = std::make_shared<PinchGestureRecognizer>(Action<GestureRecognizer*>([this](GestureRecognizer* g) {
            PinchCall call { g->stateValue(), g->numberOfTouches(), {} };
            for (int i = 0; i < g->numberOfTouches(); ++i)
                call.locations.push_back(g->locationOfTouch(i, view.get()));
            calls.push_back(call);
        }));
        view->addGestureRecognizer(pinch);
        window->makeKeyAndVisible();
    }

    void touchDown(int finger, Point p) { window->touchDown(finger, p, RunLoop::main().now()); }
    void touchMove(int finger, Point p) { window->touchMoved(finger, p, RunLoop::main().now()); }
    void touchUp(int finger, Point p) { window->touchUp(finger, p, RunLoop::main().now()); }

    std::shared_ptr<Window> window;
    std::shared_ptr<TouchLog> view;
    std::shared_ptr<TouchLog> sibling;
    std::shared_ptr<PinchGestureRecognizer> pinch;
    std::vector<PinchCall> calls;
};

TEST_F(PinchRecognizerTest, BeganChangedEndedWithBothTouches)
{
    touchDown(1, { 100, 200 });
    EXPECT_TRUE(calls.empty()) << "one finger is no pinch";
    touchDown(2, { 200, 200 });
    touchMove(2, { 220, 210 });
    touchUp(2, { 230, 215 });
    touchUp(1, { 100, 200 });
    std::vector<PinchCall> expected {
        { 1, 2, { { 100, 200 }, { 200, 200 } } },
        { 2, 2, { { 100, 200 }, { 220, 210 } } },
        // The lifted finger is still reported, at the place it lifted.
        { 3, 2, { { 100, 200 }, { 230, 215 } } },
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(pinch->numberOfTouches(), 0);
}

TEST_F(PinchRecognizerTest, DragUnderWayEndsWhereTheFingerIsAndPinchingFingersDoNotDrag)
{
    touchDown(1, { 100, 100 });
    touchMove(1, { 110, 120 });
    touchDown(2, { 200, 200 });
    // The first finger's drag ends at its last place, after the pinch has begun.
    ASSERT_EQ(view->log.size(), 3u);
    EXPECT_EQ(view->log[2].phase, "ended");
    EXPECT_EQ(view->log[2].p, (Point { 110, 120 }));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].state, 1);

    touchMove(1, { 130, 140 });
    touchMove(2, { 210, 200 });
    touchUp(2, { 210, 200 });
    // The finger left behind after the pinch still does not drag.
    touchMove(1, { 150, 150 });
    touchUp(1, { 150, 150 });
    EXPECT_EQ(view->log.size(), 3u);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.back().state, 3);

    // A new single finger drags again.
    touchDown(3, { 50, 50 });
    touchMove(3, { 60, 50 });
    ASSERT_EQ(view->log.size(), 5u);
    EXPECT_EQ(view->log[3].phase, "began");
    EXPECT_EQ(view->log[4].phase, "moved");
}

TEST_F(PinchRecognizerTest, ThirdFingerIsReportedAndLeavingItGoesBackToTwo)
{
    touchDown(1, { 100, 100 });
    touchDown(2, { 200, 100 });
    touchDown(3, { 150, 300 });
    touchMove(3, { 150, 310 });
    touchUp(3, { 150, 310 });
    touchUp(1, { 100, 100 });
    std::vector<int> states, counts;
    for (auto& c : calls)
        states.push_back(c.state), counts.push_back(c.touches);
    EXPECT_EQ(states, (std::vector<int> { 1, 2, 2, 2, 3 }));
    EXPECT_EQ(counts, (std::vector<int> { 2, 3, 3, 2, 2 }));
}

TEST_F(PinchRecognizerTest, CancelledFingersReportCancelled)
{
    touchDown(1, { 100, 100 });
    touchDown(2, { 200, 100 });
    window->cancelAllTouches(RunLoop::main().now());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].state, 4);
    EXPECT_EQ(calls[1].touches, 2);
}

TEST_F(PinchRecognizerTest, SecondFingerOutsideTheViewIsNoPinch)
{
    touchDown(1, { 100, 100 });
    touchDown(2, { 100, 450 }); // on the sibling
    touchMove(2, { 120, 450 });
    touchUp(2, { 120, 450 });
    touchUp(1, { 100, 100 });
    EXPECT_TRUE(calls.empty());
}

TEST_F(PinchRecognizerTest, FingerLeftBehindStartsALaterPinchWithANewFinger)
{
    touchDown(1, { 100, 100 });
    touchDown(2, { 200, 100 });
    touchUp(2, { 200, 100 });
    touchDown(3, { 100, 300 });
    touchMove(3, { 100, 320 });
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2], (PinchCall { 1, 2, { { 100, 100 }, { 100, 300 } } }));
    EXPECT_EQ(calls[3], (PinchCall { 2, 2, { { 100, 100 }, { 100, 320 } } }));
}

TEST_F(PinchRecognizerTest, FingerThatLandsIntoAPinchNeverReachesTheView)
{
    // The first finger drags and lifts during a pinch; the one left behind and a new finger
    // then pinch again. The new finger is the pinch's from the moment it lands: the view must
    // not see it end without ever having seen it begin.
    touchDown(1, { 100, 100 });
    touchDown(2, { 200, 100 });
    touchUp(1, { 100, 100 });
    touchDown(3, { 200, 300 });
    touchMove(3, { 200, 320 });
    touchUp(3, { 200, 320 });
    touchUp(2, { 200, 100 });
    std::vector<std::string> phases;
    for (auto& e : view->log)
        phases.push_back(e.phase);
    EXPECT_EQ(phases, (std::vector<std::string> { "began", "ended" }));
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[2].state, 1);
}

}
