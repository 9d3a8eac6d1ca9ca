/*
 * Sends synthetic touches to a LineView and checks its two handles, its label, its redraw requests
 * and its pixels. The line starts level, with the left handle at (100, 240) and the right one at
 * (220, 240), the right one selected. A drag shifts the selected handle by the finger's offset,
 * wherever the finger lands, unless it lands on a handle and picks that one. A drag's result is
 * committed when the touch ends or is cancelled, and the next drag counts from there. Tests that
 * read the label draw a frame first, so its text is current.
 */
#include "LineView.h"
#include "support/FrameChecks.h"
#include "support/ToolHarness.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::DeviceScope;
using testing_support::ToolHarness;

namespace {

class LineGestures : public ::testing::Test {
protected:
    // Declared before the harness because members are built in order: the device type has to be in
    // place when the tool is created.
    DeviceScope device { UserInterfaceIdiomPhone };
    ToolHarness<LineView> h;
    Point right() const { return h.tool->rightHandle()->center(); }
    Point left() const { return h.tool->leftHandle()->center(); }
    // Two taps 0.15 s apart count as a pair; the full second afterwards keeps the next touch from
    // being paired with them.
    void doubleTap(Point p)
    {
        h.screen.tap(p);
        h.screen.advance(0.15);
        h.screen.tap(p);
        h.screen.advance(1.0);
    }
};

}

TEST_F(LineGestures, TouchOnLeftHandleThenDragElsewhereMovesOnlyTheLeftHandle)
{
    h.screen.tap(left());
    h.screen.advance(1.0);
    EXPECT_TRUE(h.tool->leftHandle()->isSelected());
    EXPECT_FALSE(h.tool->rightHandle()->isSelected());
    // Offset (30, 40), so the left handle goes from (100, 240) to (130, 280). The line then spans
    // 90 by 40 points: 98.5 points long, which the label gives as 15.35 mm, and atan(40 / 90) =
    // 24.0°.
    h.screen.drag({ 250, 400 }, { 280, 440 });
    EXPECT_EQ(left(), (Point { 130, 280 }));
    EXPECT_EQ(right(), (Point { 220, 240 }));
    h.frame();
    EXPECT_EQ(h.tool->measurementLabel()->text(), "l=15.35mm ∡=24.0°");
}

TEST_F(LineGestures, TouchDownOnAHandleDragsItAtOnce)
{
    // No separate tap comes first: the touch that lands on the left handle both selects it and
    // drags it, by (-40, -40).
    h.screen.drag(left(), { 60, 200 });
    EXPECT_EQ(left(), (Point { 60, 200 }));
    EXPECT_EQ(right(), (Point { 220, 240 }));
}

TEST_F(LineGestures, DoubleTapThenDragMovesBothAndKeepsLengthAndAngle)
{
    h.screen.drag({ 10, 10 }, { 30, -30 }); // tilt the line first
    h.frame();
    std::string text = h.tool->measurementLabel()->text();
    // Selects both handles, so they shift by the same (-50, 70) and the text, read before the
    // move, must come out unchanged.
    doubleTap({ 160, 400 });
    ASSERT_TRUE(h.tool->isLocked());
    Point r0 = right(), l0 = left();
    h.screen.drag({ 300, 50 }, { 250, 120 });
    EXPECT_EQ(right(), (Point { r0.x - 50, r0.y + 70 }));
    EXPECT_EQ(left(), (Point { l0.x - 50, l0.y + 70 }));
    h.frame();
    EXPECT_EQ(h.tool->measurementLabel()->text(), text);
}

TEST_F(LineGestures, DragWithNeitherSelectedMovesNothingButRedraws)
{
    // The first double tap locks both handles together, the second leaves neither selected.
    doubleTap({ 160, 400 });
    doubleTap({ 160, 400 });
    ASSERT_FALSE(h.tool->rightHandle()->isSelected());
    ASSERT_FALSE(h.tool->leftHandle()->isSelected());
    h.frame();
    h.screen.touchDown(1, { 40, 40 });
    EXPECT_FALSE(h.tool->needsDisplay()) << "a touch that begins asks for no redraw";
    h.screen.touchMove(1, { 90, 90 });
    EXPECT_TRUE(h.tool->needsDisplay());
    // Drawing clears the pending request, so the one seen after the lift comes from the lift
    // itself.
    h.frame();
    h.screen.touchUp(1, { 90, 90 });
    EXPECT_TRUE(h.tool->needsDisplay());
    EXPECT_EQ(right(), (Point { 220, 240 }));
    EXPECT_EQ(left(), (Point { 100, 240 }));
}

TEST_F(LineGestures, TouchEndingAwayFromItsLastMoveCommitsTheEndLocation)
{
    h.screen.touchDown(1, { 200, 100 });
    h.screen.touchMove(1, { 210, 100 });
    // The lift is 20 points past the last move. The shown centre stays at 220 + 10 = 230, but the
    // committed one is 220 + 30 = 250, which the next drag makes visible.
    h.screen.touchUp(1, { 230, 100 });
    EXPECT_EQ(right(), (Point { 230, 240 })) << "the handle stays where the last move put it";
    h.screen.advance(1.0);
    h.screen.touchDown(1, { 50, 50 });
    h.screen.touchMove(1, { 50, 51 });
    EXPECT_EQ(right(), (Point { 250, 241 })) << "the next move starts from the committed end";
    h.screen.touchUp(1, { 50, 51 });
}

TEST_F(LineGestures, CancelledTouchCommitsWhereItWas)
{
    h.screen.touchDown(1, { 200, 100 });
    h.screen.touchMove(1, { 220, 100 });
    // A cancel carries no location, so the last move counts: 220 + 20 = 240. The move by nothing
    // further down would show any other committed value as a jump.
    h.screen.touchCancel(1);
    EXPECT_EQ(right(), (Point { 240, 240 }));
    h.screen.advance(1.0);
    h.screen.touchDown(1, { 50, 50 });
    h.screen.touchMove(1, { 50, 50 });
    EXPECT_EQ(right(), (Point { 240, 240 })) << "the next drag starts where it is shown";
}

TEST_F(LineGestures, SecondFingerDoesNotDrag)
{
    h.screen.touchDown(1, { 40, 40 });
    h.screen.touchDown(2, { 300, 300 });
    // Finger 2 travels 100 points without effect while finger 1 is down; finger 1 then still drags
    // by its own 10 points.
    h.screen.touchMove(2, { 300, 200 });
    h.screen.touchUp(2, { 300, 200 });
    EXPECT_EQ(right(), (Point { 220, 240 }));
    h.screen.touchMove(1, { 50, 40 });
    EXPECT_EQ(right(), (Point { 230, 240 }));
    h.screen.touchUp(1, { 50, 40 });
}

TEST_F(LineGestures, FrameAsPixels)
{
    h.frame();
    const unsigned background = 0x00A0FF;
    auto isWhite = [](unsigned p) { return p == 0xFFFFFF; };
    // The dashed line between the handles: both dashes and gaps along it.
    int dashes = 0, gaps = 0;
    // Starts and stops 22 points from the handle centres, clear of the crosshair arms. Blended
    // pixels at the edges of a dash count as neither, so the two totals need not add up to 76.
    for (int x = 122; x < 198; ++x) {
        unsigned p = h.screen.pixelAt({ float(x), 239.5f });
        dashes += isWhite(p);
        gaps += p == background;
    }
    EXPECT_GT(dashes, 40);
    EXPECT_GT(gaps, 15);
    // Yellow crosshair arms beyond the discs, an open centre, and nothing past 18 points.
    for (Point c : { right(), left() }) {
        EXPECT_EQ(h.screen.pixelAt({ c.x + 16, c.y }), 0xFFFF00u);
        EXPECT_EQ(h.screen.pixelAt({ c.x, c.y - 16.5f }), 0xFFFF00u);
        EXPECT_EQ(h.screen.pixelAt({ c.x - 16.5f, c.y - 1 }), 0xFFFF00u);
        EXPECT_EQ(h.screen.pixelAt({ c.x + 20, c.y + 20 }), background);
        EXPECT_NE(h.screen.pixelAt({ c.x + 3, c.y + 3 }), 0xFFFF00u);
    }
    // Handle discs: white at 0.4 over the background for the selected one, 0.1 for the other.
    EXPECT_EQ(h.screen.pixelAt({ right().x + 8, right().y + 8 }), 0x66C6FFu);
    // White at 0.1 over 0x00A0FF gives red 0.1 * 255 = 25.5 and green 160 + 0.1 * 95 = 169.5. Both
    // fall between two whole values, hence the tolerance. The offset (8, 8) keeps the sample off
    // the crosshair arms.
    unsigned leftDisc = h.screen.pixelAt({ left().x + 8, left().y + 8 });
    EXPECT_NEAR(double((leftDisc >> 16) & 0xFF), 25.5, 1.0);
    EXPECT_NEAR(double((leftDisc >> 8) & 0xFF), 169.5, 1.0);
    // The label's white text sits above the line's midpoint, within its 120 x 20 box.
    int textPixels = 0, outside = 0;
    for (int y = 215; y < 235; ++y)
        for (int x = 95; x < 225; ++x) {
            unsigned p = h.screen.pixelAt({ float(x), float(y) });
            bool white = (p >> 16) > 0x80 && (p & 0xFF) > 0xC0; // white text over the blue, not the yellow
            // The line's midpoint is x = 160, so the box runs from 100 to 220. The scan ends at y
            // = 234, before the white dashes at y = 240 could be taken for text.
            bool inBox = x >= 100 && x < 220 && y >= 220;
            textPixels += white && inBox;
            outside += white && !inBox && y < 233;
        }
    EXPECT_GT(textPixels, 80);
    EXPECT_EQ(outside, 0);
}

TEST_F(LineGestures, NothingIsDrawnWhileNothingChanges)
{
    h.frame();
    EXPECT_FALSE(h.window->needsComposite());
    h.screen.advance(10);
    // Ten idle seconds must not produce a frame; the one-point move below is enough to produce
    // one.
    EXPECT_FALSE(h.screen.renderFrame());
    h.screen.touchDown(1, { 40, 40 });
    EXPECT_FALSE(h.window->needsComposite()) << "a touch that moves nothing changes nothing on screen";
    h.screen.touchMove(1, { 41, 40 });
    EXPECT_TRUE(h.screen.renderFrame());
    h.screen.touchUp(1, { 41, 40 });
}

TEST_F(LineGestures, FramesBuiltOnTheLastOneMatchFreshFramesAndReportWhatChanged)
{
    // Each step: the incremental frame equals a frame composited from nothing, and every
    // pixel that changed lies in the reported damage.
    Point moves[] = { { 30, 0 }, { 0, 60 }, { -200, -100 }, { 5, 5 }, { 0, 0 } };
    // The moves add up, each starting from the last committed place: the right handle goes to
    // (250, 240), (250, 300), (50, 200), (55, 205) and stays there. The third carries it past the
    // left handle, and the last covers a drag that changes nothing, which may or may not ask for a
    // frame.
    for (Point m : moves) {
        h.screen.drag({ 160, 400 }, { 160 + m.x, 400 + m.y });
        ASSERT_TRUE(h.window->needsComposite() || (m.x == 0 && m.y == 0));
        long area = testing_support::expectFrameMatchesAFreshOne(*h.window, h.screen.surface());
        EXPECT_LT(area, 320 * 480 / 2) << "a handle move is not a whole new frame";
    }
}
