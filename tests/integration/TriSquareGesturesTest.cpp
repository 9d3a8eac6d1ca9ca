/*
 * Drives the triangle and square corner tools with scripted touches on a headless phone screen,
 * then checks which handles are selected, where corners and labels stand and what was painted.
 * Small readers turn the tool's state into vectors indexed by corner, so one assertion compares a
 * whole state. The selection rules that differ between the tools have a fixture per tool, while
 * drag, cancel and drawing behaviour shared by both runs through one typed fixture. A fresh tool
 * starts with its corners all selected and unlocked, and the expected coordinates build on that.
 * One-second pauses between touches keep two separate touches from pairing up as a double tap.
 */
#include "support/CornerTools.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

constexpr unsigned kBackground = 0x00A0FF;
// White at 0.6 and at 0.2 over the background.
constexpr unsigned kSelectedDisc = 0x99D9FF;
// Blending per channel gives these values: at 0.2, red is 0.2 * 255 = 51 = 0x33 and green is 160 +
// 0.2 * 95 = 179 = 0xB3, while blue is already full.
constexpr unsigned kUnselectedDisc = 0x33B3FF;

unsigned red(unsigned p) { return (p >> 16) & 0xFF; }
unsigned green(unsigned p) { return (p >> 8) & 0xFF; }
unsigned blue(unsigned p) { return p & 0xFF; }
// A selected disc does not pass as text, because its red is only 0x99.
bool isWhitish(unsigned p) { return red(p) > 0xC0 && green(p) > 0xC0 && blue(p) > 0xC0; }
// The blue limit keeps out white text, the background and both disc colours, which all have blue
// at 0xFF.
bool isYellowish(unsigned p) { return red(p) > 0xC0 && green(p) > 0xC0 && blue(p) < 0x80; }

template<class Tool>
std::vector<bool> selection(const ToolHarness<Tool>& h)
{
    std::vector<bool> out;
    for (auto& handle : h.tool->handles())
        out.push_back(handle->isSelected());
    return out;
}

template<class Tool>
std::vector<Point> corners(const ToolHarness<Tool>& h)
{
    std::vector<Point> out;
    for (auto& handle : h.tool->handles())
        out.push_back(handle->center());
    return out;
}

template<class Tool>
std::vector<std::string> sideTexts(ToolHarness<Tool>& h)
{
    // The frame comes first so that the texts read belong to the corners as they now stand. Angle
    // labels read after this call profit from the same frame.
    h.frame();
    std::vector<std::string> out;
    for (auto& label : h.tool->sideLabels())
        out.push_back(label->text());
    return out;
}

// Each handle's alpha shows its flag.
template<class Tool>
void expectAlphasMatchSelection(const ToolHarness<Tool>& h)
{
    for (auto& handle : h.tool->handles())
        EXPECT_EQ(handle->backgroundColor()->alpha, handle->isSelected() ? 0.6f : 0.2f) << "handle " << handle->tag();
}

// A pixel that is neither clearly stroke nor exact background, such as a blended dash edge, counts
// in samples alone, so stroked and gaps need not add up to samples.
struct LineSamples {
    int samples { 0 }, stroked { 0 }, gaps { 0 };
};

// Walks the middle of a side and counts the samples on its stroke and in the gaps of its dash.
LineSamples sampleLine(HeadlessScreen& screen, Point p, Point q)
{
    LineSamples out;
    float length = std::hypot(q.x - p.x, q.y - p.y);
    // Only the middle 60 percent is walked, in half-point steps, which keeps clear of the 15-point
    // handle discs at the ends: a 200-point side is read from 40 to 160, about 240 samples. A side
    // of no length gives no samples, and the division by length is never reached.
    for (float s = 0.2f * length; s < 0.8f * length; s += 0.5f, ++out.samples) {
        float t = s / length;
        unsigned pixel = screen.pixelAt({ p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t });
        out.stroked += red(pixel) > 0xC0;
        out.gaps += pixel == kBackground;
    }
    return out;
}

void expectDashedLine(HeadlessScreen& screen, Point p, Point q)
{
    LineSamples line = sampleLine(screen, p, q);
    // Multiplying before the integer division keeps the limits useful: 240 samples need more than
    // 96 on the stroke and more than 36 in gaps. The second limit is what tells a dashed line from
    // a solid one.
    EXPECT_GT(line.stroked, line.samples * 4 / 10) << "from (" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y << ")";
    EXPECT_GT(line.gaps, line.samples * 15 / 100) << "from (" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y << ")";
}

// Text pixels close to where a label is drawn; the side's line is 10 points away.
int whitishNear(HeadlessScreen& screen, Point c)
{
    int count = 0;
    // The 15 by 15 block reaches 7 points from the centre, which leaves 3 points before the side's
    // line.
    for (int dy = -7; dy <= 7; ++dy)
        for (int dx = -7; dx <= 7; ++dx)
            count += isWhitish(screen.pixelAt({ c.x + float(dx), c.y + float(dy) }));
    return count;
}

class TriGestures : public ::testing::Test {
protected:
    // Declared before the harness so that the phone idiom is in force while the tool is built, and
    // until after it is destroyed.
    DeviceScope device { UserInterfaceIdiomPhone };
    ToolHarness<TriView> h;
};

class SquareGestures : public ::testing::Test {
protected:
    DeviceScope device { UserInterfaceIdiomPhone };
    ToolHarness<SquarView> h;
};

}

TEST_F(TriGestures, TouchOnOneHandleThenDragElsewhereMovesOnlyThatCorner)
{
    h.screen.tap(corner(h, 1));
    h.screen.advance(1.0);
    EXPECT_EQ(selection(h), (std::vector<bool> { false, true, false }));
    EXPECT_FALSE(h.tool->isLocked());
    expectAlphasMatchSelection(h);

    // The drag starts away from the handles, so the selection stays and corner 1 moves by the
    // finger's offset of (-30, 30), from (285, 365) to (255, 395).
    h.screen.drag({ 40, 40 }, { 10, 70 });
    EXPECT_EQ(corners(h), (std::vector<Point> { { 35, 365 }, { 255, 395 }, { 160, 115 } }));
    // Side 0 now spans (220, 30), about 222.0 points; at 163 points per inch that is 222.0 / 163 *
    // 25.4 = 34.6 mm, and its slope is atan(30 / 220) = 7.8°.
    EXPECT_EQ(sideTexts(h), (std::vector<std::string> { "l=34.6mm ∡=7.8°", "l=46.1mm ∡=71.3°", "l=43.6mm ∡=-63.4°" }));
    EXPECT_EQ(h.tool->angleLabels()[0]->text(), "∡=71.2°");
    EXPECT_EQ(h.tool->angleLabels()[1]->text(), "∡=63.5°");
    EXPECT_EQ(h.tool->angleLabels()[2]->text(), "∡=45.3°");
    EXPECT_EQ(h.tool->angleLabels()[1]->center(), (Point { 255, 395 })) << "the angle label goes with its corner";

    // A touch that goes down on another handle takes the selection with it and drags that one.
    h.screen.advance(1.0);
    h.screen.drag(corner(h, 2), { 160, 80 });
    EXPECT_EQ(selection(h), (std::vector<bool> { false, false, true }));
    EXPECT_EQ(corners(h), (std::vector<Point> { { 35, 365 }, { 255, 395 }, { 160, 80 } }));
}

TEST_F(TriGestures, DoubleTapsFirstShowsNoChangeSecondDeselectsAll)
{
    h.frame();
    // This point is 6 left of and 10 below corner 0, about 11.7 from its centre, so it lies on the
    // disc but clear of the angle text.
    EXPECT_EQ(h.screen.pixelAt({ 29, 375 }), kSelectedDisc);
    // A double tap flips the lock and sets all handles to match it. They start selected, so
    // locking them changes nothing that can be seen.
    doubleTap(h, { 160, 300 });
    EXPECT_TRUE(h.tool->isLocked());
    EXPECT_EQ(selection(h), (std::vector<bool> { true, true, true }));
    expectAlphasMatchSelection(h);
    EXPECT_EQ(corners(h), (std::vector<Point> { { 35, 365 }, { 285, 365 }, { 160, 115 } }));
    EXPECT_EQ(h.screen.pixelAt({ 29, 375 }), kSelectedDisc);

    doubleTap(h, { 160, 300 });
    EXPECT_FALSE(h.tool->isLocked());
    EXPECT_EQ(selection(h), (std::vector<bool> { false, false, false }));
    expectAlphasMatchSelection(h);
    EXPECT_EQ(h.screen.pixelAt({ 29, 375 }), kUnselectedDisc);
    EXPECT_EQ(h.screen.pixelAt({ 160, 105 }), kUnselectedDisc);

    // A drag now moves nothing, but every move and the end still ask for a redraw.
    h.frame();
    h.screen.touchDown(1, { 100, 100 });
    EXPECT_FALSE(h.tool->needsDisplay());
    h.screen.touchMove(1, { 140, 160 });
    EXPECT_TRUE(h.tool->needsDisplay());
    // Drawing here clears the request left by the move, so the next check can only see the one
    // made by the touch's end.
    h.frame();
    h.screen.touchUp(1, { 140, 160 });
    EXPECT_TRUE(h.tool->needsDisplay());
    EXPECT_EQ(corners(h), (std::vector<Point> { { 35, 365 }, { 285, 365 }, { 160, 115 } }));
}

TEST_F(TriGestures, TouchAfterLockingKeepsLockedSoTheNextDoubleTapDeselects)
{
    doubleTap(h, { 160, 300 });
    // Touching a handle narrows the selection to that corner but leaves the lock on. The next
    // double tap therefore unlocks and clears, even though only one corner is selected.
    h.screen.tap(corner(h, 1));
    h.screen.advance(1.0);
    EXPECT_TRUE(h.tool->isLocked());
    EXPECT_EQ(selection(h), (std::vector<bool> { false, true, false }));
    doubleTap(h, { 160, 300 });
    EXPECT_FALSE(h.tool->isLocked());
    EXPECT_EQ(selection(h), (std::vector<bool> { false, false, false }));
    expectAlphasMatchSelection(h);
}

TEST_F(TriGestures, AllSelectedDragMovesTheWholeTriangle)
{
    auto texts = sideTexts(h);
    // Read after sideTexts has drawn a frame, so the label has been placed for the starting
    // corners.
    Point labelBefore = h.tool->sideLabels()[1]->center();
    h.screen.drag({ 160, 300 }, { 130, 250 });
    EXPECT_EQ(corners(h), (std::vector<Point> { { 5, 315 }, { 255, 315 }, { 130, 65 } }));
    EXPECT_EQ(sideTexts(h), texts);
    Point labelAfter = h.tool->sideLabels()[1]->center();
    EXPECT_NEAR(labelAfter.x, labelBefore.x - 30, 1e-3f);
    EXPECT_NEAR(labelAfter.y, labelBefore.y - 50, 1e-3f);
    // A move as a whole keeps the apex angle: 2 * atan(125 / 250) = 53.1°.
    EXPECT_EQ(h.tool->angleLabels()[2]->text(), "∡=53.1°");
}

TEST_F(SquareGestures, TouchInvertsOnlyTheTouchedHandle)
{
    h.screen.tap(corner(h, 2));
    h.screen.advance(1.0);
    EXPECT_EQ(selection(h), (std::vector<bool> { true, true, false, true }));
    EXPECT_FALSE(h.tool->isLocked());
    expectAlphasMatchSelection(h);
    // 8 points right and 8 below corner 2 is about 11.3 from its centre, inside the 15-point disc.
    EXPECT_EQ(h.screen.pixelAt({ 268, 348 }), kUnselectedDisc);
    EXPECT_EQ(h.screen.pixelAt({ 52, 132 }), kSelectedDisc);

    // The other three corners follow a drag; the deselected one stays.
    h.screen.drag({ 160, 240 }, { 180, 260 });
    EXPECT_EQ(corners(h), (std::vector<Point> { { 80, 160 }, { 280, 160 }, { 260, 340 }, { 80, 360 } }));

    h.screen.advance(1.0);
    h.screen.tap(corner(h, 2));
    h.screen.advance(1.0);
    EXPECT_EQ(selection(h), (std::vector<bool> { true, true, true, true }));
    expectAlphasMatchSelection(h);

    // A drag that starts on a selected handle first deselects it, so the other corners move.
    h.screen.drag(corner(h, 0), { 60, 140 });
    EXPECT_EQ(selection(h), (std::vector<bool> { false, true, true, true }));
    // The offset is (-20, -20). Corner 0 was deselected by the touch and stays at (80, 160), while
    // corner 1 goes from (280, 160) to (260, 140).
    EXPECT_EQ(corners(h), (std::vector<Point> { { 80, 160 }, { 260, 140 }, { 240, 320 }, { 60, 340 } }));
}

TEST_F(SquareGestures, DoubleTapsFirstShowsNoChangeSecondDeselectsAll)
{
    doubleTap(h, { 160, 240 });
    EXPECT_TRUE(h.tool->isLocked());
    EXPECT_EQ(selection(h), (std::vector<bool> { true, true, true, true }));
    EXPECT_EQ(corners(h), (std::vector<Point> { { 60, 140 }, { 260, 140 }, { 260, 340 }, { 60, 340 } }));

    doubleTap(h, { 160, 240 });
    EXPECT_FALSE(h.tool->isLocked());
    EXPECT_EQ(selection(h), (std::vector<bool> { false, false, false, false }));
    expectAlphasMatchSelection(h);
    for (Point c : corners(h))
        EXPECT_EQ(h.screen.pixelAt({ c.x - 8, c.y - 8 }), kUnselectedDisc);
    // Starts clear of the handles, since a touch on one would select it and let the drag move it.
    h.screen.drag({ 100, 100 }, { 200, 200 });
    EXPECT_EQ(corners(h), (std::vector<Point> { { 60, 140 }, { 260, 140 }, { 260, 340 }, { 60, 340 } }));

    // Touching one handle selects just that one; locked is left alone, so the next double tap
    // selects all four.
    h.screen.advance(1.0);
    h.screen.tap(corner(h, 3));
    EXPECT_EQ(selection(h), (std::vector<bool> { false, false, false, true }));
    doubleTap(h, { 160, 240 });
    EXPECT_TRUE(h.tool->isLocked());
    EXPECT_EQ(selection(h), (std::vector<bool> { true, true, true, true }));
}

TEST_F(SquareGestures, AllSelectedDragMovesTheWholeSquareWithItsLabels)
{
    auto texts = sideTexts(h);
    h.screen.drag({ 160, 240 }, { 100, 300 });
    EXPECT_EQ(corners(h), (std::vector<Point> { { 0, 200 }, { 200, 200 }, { 200, 400 }, { 0, 400 } }));
    EXPECT_EQ(sideTexts(h), texts);
    // Side 2 runs from (200, 400) to (0, 400); its label sits 10 points outside the middle, (100,
    // 400). Side 3's label lands at x = -10 in the same way.
    EXPECT_EQ(h.tool->sideLabels()[2]->center(), (Point { 100, 410 }));
    EXPECT_EQ(h.tool->sideLabels()[3]->center(), (Point { -10, 300 })) << "nothing keeps a label on screen";
    for (auto& angle : h.tool->angleLabels())
        EXPECT_EQ(angle->center(), (Point { 60, 10 }));
}

// Both corner tools ------------------------------------------------------------------------------

namespace {

template<class Tool>
class CornerGestures : public ::testing::Test {
protected:
    DeviceScope device { UserInterfaceIdiomPhone };
    ToolHarness<Tool> harness;

    // Returns a moved copy, so a test can compare several stages against the same starting
    // corners.
    std::vector<Point> shifted(const std::vector<Point>& from, float dx, float dy)
    {
        std::vector<Point> out;
        for (Point p : from)
            out.push_back({ p.x + dx, p.y + dy });
        return out;
    }
};

using CornerTools = ::testing::Types<TriView, SquarView>;
// Instantiates the tests below once per tool. Inside them the fixture's members need `this->`, as
// the base class depends on the type parameter.
TYPED_TEST_SUITE(CornerGestures, CornerTools);

// Corner 1 onto corner 0, leaving every other corner where it was.
void collapseSideZero(ToolHarness<TriView>& h) { moveCorner(h, 1, corner(h, 0)); }
// With all corners selected, touching corner 1 would deselect it and drag the other three.
// Clearing the selection first makes the touch select corner 1 and move it alone.
void collapseSideZero(ToolHarness<SquarView>& h)
{
    deselectAll(h);
    moveCorner(h, 1, corner(h, 0));
}

}

TYPED_TEST(CornerGestures, TouchEndingAwayFromItsLastMoveCommitsTheEndLocation)
{
    auto& h = this->harness;
    auto start = corners(h);
    // Clear of the handles on both tools, so no selection changes and all corners follow.
    h.screen.touchDown(1, { 200, 60 });
    h.screen.touchMove(1, { 210, 60 });
    h.screen.touchUp(1, { 230, 60 });
    EXPECT_EQ(corners(h), this->shifted(start, 10, 0)) << "the corners stay where the last move put them";
    h.screen.advance(1.0);
    h.screen.touchDown(1, { 50, 50 });
    h.screen.touchMove(1, { 50, 51 });
    // The first touch ended 30 right of its start though only 10 was shown. The new touch adds (0,
    // 1) to the committed 30, giving (30, 1).
    EXPECT_EQ(corners(h), this->shifted(start, 30, 1)) << "the next move starts from the committed end";
    h.screen.touchUp(1, { 50, 51 });
}

TYPED_TEST(CornerGestures, CancelledTouchCommitsWhereItWas)
{
    auto& h = this->harness;
    auto start = corners(h);
    h.screen.touchDown(1, { 200, 60 });
    h.screen.touchMove(1, { 220, 80 });
    // A cancel brings no location of its own, so the last move's offset of (20, 20) is what gets
    // committed; the next move adds (1, 0) to it.
    h.screen.touchCancel(1);
    EXPECT_EQ(corners(h), this->shifted(start, 20, 20));
    h.screen.advance(1.0);
    h.screen.touchDown(1, { 50, 50 });
    h.screen.touchMove(1, { 51, 50 });
    EXPECT_EQ(corners(h), this->shifted(start, 21, 20)) << "the next drag starts where they are shown";
    h.screen.touchUp(1, { 51, 50 });
}

TYPED_TEST(CornerGestures, FrameAsPixels)
{
    auto& h = this->harness;
    h.frame();
    auto c = corners(h);
    size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("side " + std::to_string(i));
        // The modulo closes the outline: the last side runs from corner n - 1 back to corner 0.
        expectDashedLine(h.screen, c[i], c[(i + 1) % n]);
        EXPECT_GT(whitishNear(h.screen, h.tool->sideLabels()[i]->center()), 15) << "no text where the label is";
    }
    // The outline is stroked, not filled.
    EXPECT_EQ(h.screen.pixelAt({ 160, 280 }), kBackground);
    int yellow = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            yellow += isYellowish(h.screen.pixelAt({ float(x), float(y) }));
    if constexpr (std::is_same_v<TypeParam, TriView>) {
        // Handle discs clear of the angle texts on them, and those texts.
        EXPECT_EQ(h.screen.pixelAt({ 29, 375 }), kSelectedDisc);
        EXPECT_EQ(h.screen.pixelAt({ 279, 375 }), kSelectedDisc);
        EXPECT_EQ(h.screen.pixelAt({ 160, 105 }), kSelectedDisc);
        // A total over the three angle texts, averaging more than 60 pixels each; it does not
        // prove that each one is drawn.
        EXPECT_GT(yellow, 3 * 60);
    } else {
        for (Point p : c)
            EXPECT_EQ(h.screen.pixelAt({ p.x - 8, p.y - 8 }), kSelectedDisc);
        EXPECT_EQ(yellow, 0) << "the corner labels stay empty";
    }
    for (auto& label : h.tool->sideLabels())
        EXPECT_EQ(label->unknownGlyphsCount(), 0) << label->text();
    for (auto& label : h.tool->angleLabels())
        EXPECT_EQ(label->unknownGlyphsCount(), 0) << label->text();
}

TYPED_TEST(CornerGestures, ZeroLengthSideLeavesTheRestOfTheFrameDrawn)
{
    auto& h = this->harness;
    h.frame();
    const Label& collapsed = *h.tool->sideLabels()[0];
    // Copied before the collapse, as the label reference will go on to show the later state.
    Point before = collapsed.center();
    collapseSideZero(h);
    h.frame();
    // Exact equality matters: the slope has no value only when both differences are zero, and the
    // checks below rest on that.
    ASSERT_EQ(corner(h, 0), corner(h, 1));
    EXPECT_TRUE(isNanText(collapsed.text())) << collapsed.text();
    EXPECT_EQ(collapsed.unknownGlyphsCount(), 0);
    // Its label still shows, where it last stood, and the other sides are drawn and labelled.
    EXPECT_EQ(drawnCenter(collapsed), before);
    EXPECT_GT(whitishNear(h.screen, before), 15);
    auto c = corners(h);
    // Starts at 1 because side 0 has no length: it would give no samples, and 0 > 0 would fail.
    for (size_t i = 1; i < c.size(); ++i) {
        SCOPED_TRACE("side " + std::to_string(i));
        // The triangle's two remaining sides lie on one line, the dashes of one in the other's
        // gaps, so only the stroke is checked.
        LineSamples line = sampleLine(h.screen, c[i], c[(i + 1) % c.size()]);
        EXPECT_GT(line.stroked, line.samples * 4 / 10);
        EXPECT_FALSE(isNanText(h.tool->sideLabels()[i]->text())) << h.tool->sideLabels()[i]->text();
    }
}
